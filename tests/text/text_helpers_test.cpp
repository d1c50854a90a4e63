// ASCII letter case, which must not touch accented letters whatever the locale, and paths as UTF-8.
#include "text/ascii_case.h"
#include "text/path_text.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(AsciiCase, FoldsOnlyAsciiLetters)
{
    EXPECT_EQ(lowerAscii("ProFesOr \xC3\x91" "A1"), "profesor \xC3\x91" "a1");
    EXPECT_EQ(upperAscii("dbf\xE9z"), "DBF\xE9Z");
    EXPECT_TRUE(equalIgnoringAsciiCase("ALUMNOS.DBF", "alumnos.dbf"));
    EXPECT_FALSE(equalIgnoringAsciiCase("\xC9", "\xE9"));
    EXPECT_FALSE(equalIgnoringAsciiCase("ab", "abc"));
}

TEST(PathText, KeepsUtf8NamesWhole)
{
    const std::filesystem::path path(u8"/tmp/Año académico/horario.xml");
    // With the system's separators: what a person on Windows reads.
    const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
    EXPECT_EQ(utf8Path(path), separator + "tmp" + separator + "A\xC3\xB1o acad\xC3\xA9mico" + separator + "horario.xml");
    // Back again, and to the file system as the same name (UTF-16 on Windows, not the ANSI code page).
    EXPECT_EQ(pathFromUtf8(utf8Path(path)), path);
    EXPECT_EQ(pathFromUtf8("/tmp/\xD0\x96\xE2\x82\xAC.xml"), std::filesystem::path(u8"/tmp/Ж€.xml"));
}

}  // namespace
}  // namespace text
