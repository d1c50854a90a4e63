// The Horvane.ini updater: one key changes, every other byte stays; the file write is all or nothing.
#include "app/ini_file.h"

#include "text/conversion_error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <random>

namespace {

struct Case {
    const char* name;
    std::string before;
    std::string value;
    std::string after;
};

class IniTable : public testing::TestWithParam<Case> {};

TEST_P(IniTable, ChangesOnlyTheKey)
{
    const Case& c = GetParam();
    EXPECT_EQ(app::setIniValue(c.before, "Transformadores", "Transformado", c.value), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, IniTable,
    testing::Values(
        Case{"Empty", "", "-1", "[Transformadores]\r\nTransformado=-1\r\n"},
        Case{"OtherSectionsLf", "[Otro]\nA=1\n\n[Transformadores]\nTransformado=0\nB=2\n", "1",
             "[Otro]\nA=1\n\n[Transformadores]\nTransformado=1\nB=2\n"},
        Case{"NewKeyAfterLastLineOfSection", "[Transformadores]\r\nX=1\r\n\r\n[Z]\r\nY=2\r\n", "1",
             "[Transformadores]\r\nX=1\r\nTransformado=1\r\n\r\n[Z]\r\nY=2\r\n"},
        Case{"NamesInAnyCaseKeepSpellingAndBlanks", "[TRANSFORMADORES]\nTRANSFORMADO = 5\n", "0",
             "[TRANSFORMADORES]\nTRANSFORMADO = 0\n"},
        Case{"BlanksAroundNamesAndTabs", "  [ transformadores ]  \n  Transformado\t=\t0\n", "1",
             "  [ transformadores ]  \n  Transformado\t=\t1\n"},
        Case{"CommentsStay", "; cabecera\r\n[Transformadores]\r\n;Transformado=9\r\nTransformado=0 ; nota\r\n; fin", "-1",
             "; cabecera\r\n[Transformadores]\r\n;Transformado=9\r\nTransformado=-1\r\n; fin"},
        Case{"NoFinalNewlineReplace", "[Transformadores]\nTransformado=0", "1", "[Transformadores]\nTransformado=1"},
        Case{"NoFinalNewlineNewSection", "[Otro]\nA=1", "1", "[Otro]\nA=1\n[Transformadores]\nTransformado=1\n"},
        Case{"NoFinalNewlineNewKey", "[Transformadores]", "1", "[Transformadores]\r\nTransformado=1\r\n"},
        Case{"FirstOfTwoSectionsWins", "[Transformadores]\nA=1\n[Otro]\n[transformadores]\nTransformado=0\n", "1",
             "[Transformadores]\nA=1\nTransformado=1\n[Otro]\n[transformadores]\nTransformado=0\n"},
        Case{"FirstOfTwoKeysWins", "[Transformadores]\nTransformado=0\nTransformado=0\n", "1",
             "[Transformadores]\nTransformado=1\nTransformado=0\n"},
        Case{"KeyOutsideAnySectionIsNotOurs", "Transformado=7\n[Transformadores]\n", "1",
             "Transformado=7\n[Transformadores]\nTransformado=1\n"},
        Case{"SimilarNamesAreOtherKeys", "[Transformadores]\nTransformados=0\nTransformado2=0\n", "1",
             "[Transformadores]\nTransformados=0\nTransformado2=0\nTransformado=1\n"},
        // Found by fuzzing: a final lone CR stays part of its line, so a second write changes nothing.
        Case{"NoFinalNewlineLoneCrNewSection", "[[\n\n[transformadores\r", "1",
             "[[\n\n[transformadores\r\r\n[Transformadores]\nTransformado=1\n"},
        Case{"NoFinalNewlineLoneCrNewKey", "[Transformadores]\nA=1\r", "1", "[Transformadores]\nA=1\r\r\nTransformado=1\n"},
        Case{"ByteOrderMarkAndLatin1", "\xEF\xBB\xBF[Transformadores]\r\nRuta=C:\\HTEMP\\a\xF1o.dbf\r\nTransformado=0\r\n",
             "1", "\xEF\xBB\xBF[Transformadores]\r\nRuta=C:\\HTEMP\\a\xF1o.dbf\r\nTransformado=1\r\n"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The same text in the encodings Windows' profile functions read: UTF-16 (by its byte order mark) gets
// the key in UTF-16 code units, anything else stays bytes.
std::string utf16(std::string_view ascii, bool bigEndian = false)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii)
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

TEST(IniEncoding, KeyIsWrittenInTheFilesOwnEncoding)
{
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"Utf16LittleEndianReplace", utf16("[General]\r\nA=1\r\n[Transformadores]\r\nTransformado=0\r\n"),
         utf16("[General]\r\nA=1\r\n[Transformadores]\r\nTransformado=1\r\n")},
        {"Utf16LittleEndianNewSection", utf16("[General]\r\nA=1\r\n"),
         utf16("[General]\r\nA=1\r\n[Transformadores]\r\nTransformado=1\r\n")},
        {"Utf16BigEndian", utf16("[transformadores]\nTransformado = 0\n", true),
         utf16("[transformadores]\nTransformado = 1\n", true)},
        {"Utf16BomOnly", utf16(""), utf16("[Transformadores]\r\nTransformado=1\r\n")},
        // "Año" with a lone surrogate after it: units are kept as they are, valid UTF-16 or not.
        {"Utf16OtherUnitsKept", "\xFF\xFE" "A\0\xF1\0o\0\x00\xD8\r\0\n\0"s,
         "\xFF\xFE" "A\0\xF1\0o\0\x00\xD8\r\0\n\0"s + utf16("[Transformadores]\r\nTransformado=1\r\n").substr(2)},
        {"Utf8WithBom", "\xEF\xBB\xBF[Transformadores]\r\nRuta=A\xC3\xB1o\r\n",
         "\xEF\xBB\xBF[Transformadores]\r\nRuta=A\xC3\xB1o\r\nTransformado=1\r\n"},
        {"Ansi", "[Transformadores]\nRuta=A\xF1o\n", "[Transformadores]\nRuta=A\xF1o\nTransformado=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::setIniFileValue(c.before, "Transformadores", "Transformado", "1"), c.after);
    }
    // Half a unit at the end: no edit keeps it whole, so none is made.
    EXPECT_EQ(app::setIniFileValue(utf16("[A]\r\n") + "x", "Transformadores", "Transformado", "1"), std::nullopt);
}

// No input, however odd, makes the updater lose a byte it does not own or fail to find the key again.
TEST(IniUpdater, KeepsEveryByteOfRandomText)
{
    std::mt19937 random(4);
    const std::string alphabet = "[]=; \t\r\nTtransformadoesA\xF1";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        const std::string once = app::setIniValue(text, "Transformadores", "Transformado", "1");
        EXPECT_EQ(app::setIniValue(once, "Transformadores", "Transformado", "1"), once) << testing::PrintToString(text);
    }
}

class TemporaryFolder {
public:
    TemporaryFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("shell_ini_" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

std::size_t entries(const std::filesystem::path& folder)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(IniFile, CreatedWhenMissingAndUpdatedInPlace)
{
    TemporaryFolder folder;
    const auto ini = folder.path() / "Horvane.ini";
    app::writeIniValue(ini, "Transformadores", "Transformado", "-1");
    EXPECT_EQ(readAll(ini), "[Transformadores]\r\nTransformado=-1\r\n");

    writeAll(ini, "; Horvane\r\n[Rutas]\r\nTablas=C:\\HTEMP\r\n[transformadores]\r\nTransformado=0\r\n");
    app::writeIniValue(ini, "Transformadores", "Transformado", "1");
    EXPECT_EQ(readAll(ini), "; Horvane\r\n[Rutas]\r\nTablas=C:\\HTEMP\r\n[transformadores]\r\nTransformado=1\r\n");
    EXPECT_EQ(entries(folder.path()), 1u) << "no temporary file is left behind";
}

TEST(IniFile, FailuresAreReportedAndChangeNothing)
{
    TemporaryFolder folder;
    const auto missingFolder = folder.path() / "no-existe" / "Horvane.ini";
    try {
        app::writeIniValue(missingFolder, "Transformadores", "Transformado", "1");
        FAIL() << "a file in a missing folder cannot be written";
    } catch (const text::ConversionError& error) {
        EXPECT_EQ(std::string(error.what()), "No se pudo escribir el resultado en " + missingFolder.string());
    }

    // A folder where the file should be: not readable as a file, and never replaced.
    const auto folderInstead = folder.path() / "Horvane.ini";
    std::filesystem::create_directory(folderInstead);
    writeAll(folderInstead / "dentro.txt", "x");
    try {
        app::writeIniValue(folderInstead, "Transformadores", "Transformado", "1");
        FAIL() << "a folder is no INI file";
    } catch (const text::ConversionError& error) {
        EXPECT_EQ(std::string(error.what()), "No se pudo leer " + folderInstead.string());
    }
    EXPECT_TRUE(std::filesystem::is_directory(folderInstead));
    EXPECT_EQ(entries(folder.path()), 1u);
}

TEST(IniFile, ReadOnlyFolderKeepsTheOldFile)
{
    TemporaryFolder folder;
    const auto ini = folder.path() / "Horvane.ini";
    writeAll(ini, "[Transformadores]\nTransformado=0\n");
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (std::ofstream(folder.path() / "probe"))
        GTEST_SKIP() << "this user writes into read-only folders (root)";
    EXPECT_THROW(app::writeIniValue(ini, "Transformadores", "Transformado", "1"), text::ConversionError);
    EXPECT_EQ(readAll(ini), "[Transformadores]\nTransformado=0\n");
}

TEST(IniFile, Utf16FileGetsTheKeyInUtf16)
{
    TemporaryFolder folder;
    const auto ini = folder.path() / "Horvane.ini";
    writeAll(ini, utf16("[Transformadores]\r\nTransformado=0\r\n"));
    app::writeIniValue(ini, "Transformadores", "Transformado", "-1");
    EXPECT_EQ(readAll(ini), utf16("[Transformadores]\r\nTransformado=-1\r\n"));

    // Odd bytes after a UTF-16 mark: left as they are and reported.
    const std::string damaged = utf16("[Transformadores]\r\n") + "x";
    writeAll(ini, damaged);
    EXPECT_THROW(app::writeIniValue(ini, "Transformadores", "Transformado", "1"), text::ConversionError);
    EXPECT_EQ(readAll(ini), damaged);
}

// POSIX only: the Windows build's C++ library neither makes nor reads symbolic links.
#ifndef _WIN32
TEST(IniFile, SymbolicLinkIsUpdatedAtItsTargetAndStaysALink)
{
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.path() / "datos");
    std::filesystem::create_directories(folder.path() / "programa");
    const auto target = folder.path() / "datos" / "Horvane.ini";
    writeAll(target, "[Otro]\r\nA=1\r\n");
    // A relative link through a second link, as a person may set them up.
    const auto middle = folder.path() / "datos" / "enlace.ini";
    std::filesystem::create_symlink("Horvane.ini", middle);
    const auto ini = folder.path() / "programa" / "Horvane.ini";
    std::filesystem::create_symlink("../datos/enlace.ini", ini);

    app::writeIniValue(ini, "Transformadores", "Transformado", "1");
    EXPECT_TRUE(std::filesystem::is_symlink(ini));
    EXPECT_TRUE(std::filesystem::is_symlink(middle));
    EXPECT_EQ(readAll(target), "[Otro]\r\nA=1\r\n[Transformadores]\r\nTransformado=1\r\n");
    EXPECT_EQ(entries(folder.path() / "programa"), 1u);
    EXPECT_EQ(entries(folder.path() / "datos"), 2u) << "no temporary file is left behind";

    // A link whose target does not exist yet: the target is made, the link stays.
    std::filesystem::remove(target);
    app::writeIniValue(ini, "Transformadores", "Transformado", "-1");
    EXPECT_TRUE(std::filesystem::is_symlink(ini));
    EXPECT_EQ(readAll(target), "[Transformadores]\r\nTransformado=-1\r\n");

    // A loop of links is no file to write.
    std::filesystem::remove(target);
    std::filesystem::create_symlink("enlace.ini", target);
    EXPECT_THROW(app::writeIniValue(ini, "Transformadores", "Transformado", "1"), text::ConversionError);
}
#endif

// Horvane or the person made the file read-only: it stays as it is, even for root (whose write the
// folder would allow), and the person is told as for a folder that cannot be written.
TEST(IniFile, ReadOnlyFileIsNotReplaced)
{
    TemporaryFolder folder;
    const auto ini = folder.path() / "Horvane.ini";
    writeAll(ini, "[Transformadores]\r\nTransformado=0\r\n");
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    try {
        app::writeIniValue(ini, "Transformadores", "Transformado", "1");
        FAIL() << "a read-only file is not replaced";
    } catch (const text::ConversionError& error) {
        EXPECT_EQ(std::string(error.what()), "No se pudo escribir el resultado en " + ini.string());
    }
    EXPECT_EQ(readAll(ini), "[Transformadores]\r\nTransformado=0\r\n");
    EXPECT_EQ(std::filesystem::status(ini).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
    // The value it already holds needs no write, so that is no failure.
    EXPECT_NO_THROW(app::writeIniValue(ini, "Transformadores", "Transformado", "0"));
}

}  // namespace
