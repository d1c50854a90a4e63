// Where Horvane.ini goes, checked as a user who cannot write everywhere: root writes into any folder,
// so CTest runs this test as "nobody" when it runs as root.
#include "shell/ini_file.h"
#include "shell/places.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace {

struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "places_test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path / "programa", std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
};

std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(HorvaneIni, BesideTheProgramWhenItsFolderIsWritableElseInTheWorkingFolder)
{
    ASSERT_NE(::geteuid(), 0u) << "run as a user without root's rights";
    TempDir dir;
    const auto program = dir.path / "programa";
    const auto htemp = dir.path / "wine" / "drive_c" / "HTEMP";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(htemp);
    EXPECT_EQ(shell::horvaneIniFor(program, htemp), program / "Horvane.ini");

    // An installed program's folder: readable, not writable.
    std::filesystem::permissions(program, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto ini = shell::horvaneIniFor(program, htemp);
    EXPECT_EQ(ini, htemp / "Horvane.ini");
    // And the window's writer can really put the flag there.
    shell::writeIniValue(ini, "Transformadores", "Transformado", "1");
    EXPECT_EQ(contents(ini), "[Transformadores]\r\nTransformado=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(program / "Horvane.ini"));
}

TEST(HorvaneIni, PlacesOfThisTestProgramFollowTheRule)
{
    // The build folder belongs to another user here, so the flag goes to the Wine prefix.
    TempDir dir;
    ::setenv("WINEPREFIX", (dir.path / "wine").c_str(), 1);
    const shell::Places places = shell::placesFor(profiles::rayuela());
    const bool writable = ::access(places.executableDirectory.c_str(), W_OK) == 0;
    EXPECT_EQ(places.horvaneIni, writable ? places.executableDirectory / "Horvane.ini"
                                          : dir.path / "wine" / "drive_c" / "HTEMP" / "Horvane.ini");
    EXPECT_EQ(places.levelTable, places.executableDirectory / "NIVELEX.DBF");
}

}  // namespace
