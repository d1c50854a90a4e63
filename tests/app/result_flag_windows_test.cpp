// The flag's way to Horvane under Program Files on Windows: the VirtualStore copy that an old 32-bit
// Horvane reads. The refusal that UAC gives is simulated through the writer (Wine has no UAC).
#include "app/ini_file.h"
#include "app/places.h"
#include "app/result_flag.h"

#include "text/conversion_error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace {

// Returns an empty path when LOCALAPPDATA is unset. _wgetenv belongs to the Microsoft C runtime,
// so this file builds only on Windows.
std::filesystem::path localAppData()
{
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    return local ? std::filesystem::path(local) : std::filesystem::path();
}

// An unopenable file gives an empty string, so a missing copy reads as "".
std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& file, const std::string& bytes)
{
    // The temporary stream truncates the file and is flushed when it is destroyed at the end of
    // the statement.
    std::ofstream(file, std::ios::binary) << bytes;
}

// A Horvane folder of its own under Program Files (x86), with its VirtualStore counterpart, both removed.
class ProgramFilesHorvane : public testing::Test {
protected:
    // A random suffix keeps runs apart. The same name appears in both the real folder and the
    // VirtualStore copy.
    const std::wstring name = L"Horvane prueba " + std::to_wstring(std::random_device{}());
    const std::filesystem::path folder = std::filesystem::path(L"C:\\Program Files (x86)") / name;
    const std::filesystem::path ini = folder / L"Horvane.ini";
    // The expected copy: LOCALAPPDATA\VirtualStore, followed by the file's path without its drive.
    const std::filesystem::path copy = localAppData() / L"VirtualStore" / L"Program Files (x86)" / name / L"Horvane.ini";

    // create_directories throws if the folder cannot be made, which stops the test before it runs.
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        // Removes the test's own folder under VirtualStore. The error_code keeps a missing copy
        // from throwing during teardown.
        std::filesystem::remove_all(copy.parent_path(), ec);
    }

    // Windows' answer to a program without administrator rights: the real file cannot be written.
    app::IniWriter refusingTheRealFile(int& refusals) const
    {
        // Refuses any file whose folder is equivalent to the real folder, and so counts one
        // refusal per attempt there. Every other file is written with writeIniValue. The counter
        // is held by reference, so it must outlive the writer.
        return [this, &refusals](const std::filesystem::path& file, std::string_view section, std::string_view key,
                                 std::string_view value) {
            if (std::filesystem::equivalent(file.parent_path(), folder)) {
                ++refusals;
                throw text::ConversionError("No se pudo escribir el resultado en Horvane.ini");
            }
            app::writeIniValue(file, section, key, value);
        };
    }
};

TEST_F(ProgramFilesHorvane, VirtualStorePathIsTheFilesPathUnderThePersonsLocalData)
{
    // ASSERT stops here if LOCALAPPDATA is unset, since every expected path would then be wrong.
    ASSERT_FALSE(localAppData().empty());
    EXPECT_EQ(app::virtualStoreCopyOf(ini), copy);
    // Matching ignores case but keeps the spelling given. "Program Files Horvane" is not a Program
    // Files folder, although its name begins the same way.
    EXPECT_EQ(app::virtualStoreCopyOf(L"c:\\program files\\Horvane\\Horvane.ini"),
              localAppData() / L"VirtualStore" / L"program files" / L"Horvane" / L"Horvane.ini");
    EXPECT_EQ(app::virtualStoreCopyOf(L"C:\\Horvane\\Horvane.ini"), std::nullopt);
    EXPECT_EQ(app::virtualStoreCopyOf(L"C:\\Program Files Horvane\\Horvane.ini"), std::nullopt);
}

TEST_F(ProgramFilesHorvane, RefusedWriteGoesToANewCopyMadeFromTheRealFile)
{
    writeAll(ini, "; Horvane\r\n[Rutas]\r\nTablas=C:\\HTEMP\r\n");
    int refusals = 0;
    // The real file is refused once. The copy is then made from the real file's bytes plus the new
    // section, and the real file stays untouched.
    app::recordResultFlag(ini, 1, app::Command::Exportar, refusingTheRealFile(refusals));
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(readAll(copy), "; Horvane\r\n[Rutas]\r\nTablas=C:\\HTEMP\r\n[Transformadores]\r\nTransformado=1\r\n");
    EXPECT_EQ(readAll(ini), "; Horvane\r\n[Rutas]\r\nTablas=C:\\HTEMP\r\n");

    // The next run: the copy exists and is the one Horvane reads; it follows.
    app::recordResultFlag(ini, -1, app::Command::Exportar, refusingTheRealFile(refusals));
    // On the second run the copy already exists and takes the new value. The rest of the copy,
    // taken from the real file, is kept.
    EXPECT_EQ(readAll(copy), "; Horvane\r\n[Rutas]\r\nTablas=C:\\HTEMP\r\n[Transformadores]\r\nTransformado=-1\r\n");
}

TEST_F(ProgramFilesHorvane, ExistingCopyIsKeptInStepWhenTheRealFileIsWritten)
{
    writeAll(ini, "[Transformadores]\r\nTransformado=0\r\n");
    // Without a writer argument, the real file is written. No copy is made while that succeeds.
    app::recordResultFlag(ini, 1, app::Command::Importar);
    EXPECT_EQ(readAll(ini), "[Transformadores]\r\nTransformado=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(copy)) << "no copy is made while the real file takes the flag";

    std::filesystem::create_directories(copy.parent_path());
    writeAll(copy, "[Transformadores]\nTransformado=0\n[Vista]\nZoom=2\n");
    app::recordResultFlag(ini, -1, app::Command::Importar);
    EXPECT_EQ(readAll(ini), "[Transformadores]\r\nTransformado=-1\r\n");
    // An existing copy is updated too, keeping its LF line endings and its own other section.
    EXPECT_EQ(readAll(copy), "[Transformadores]\nTransformado=-1\n[Vista]\nZoom=2\n");
}

TEST_F(ProgramFilesHorvane, NeitherWritableIsReportedWithTheRealFile)
{
    int attempts = 0;
    const app::IniWriter refused = [&](const std::filesystem::path&, std::string_view, std::string_view,
                                       std::string_view) {
        ++attempts;
        throw text::ConversionError("No se pudo escribir");
    };
    try {
        // Every write is refused: first the real file, then the copy.
        app::recordResultFlag(ini, 1, app::Command::Exportar, refused);
        FAIL() << "Horvane cannot be told";
    } catch (const text::ConversionError& error) {
        // The message names the real file, not the copy. The name is widened one character per
        // char, which the letters, blanks and digits of name allow.
        EXPECT_EQ(std::string(error.what()),
                  "Las tablas de trabajo están escritas, pero no se pudo avisar a Horvane: no se pudo escribir el "
                  "resultado en C:\\Program Files (x86)\\" + std::string(name.begin(), name.end()) +
                      "\\Horvane.ini. Pida a quien administre el equipo permiso para modificar ese archivo y repita "
                      "la conversión");
    }
    EXPECT_EQ(attempts, 2) << "the real file, then the copy";
}

}  // namespace
