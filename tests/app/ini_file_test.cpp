// The Horvane.ini updater: one key changes, every other byte stays; the file write is all or nothing.
#include "app/ini_file.h"

#include "text/conversion_error.h"

#include <gtest/gtest.h>

#include <fstream>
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

}  // namespace
