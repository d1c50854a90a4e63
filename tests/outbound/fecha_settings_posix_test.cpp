// "fecha" from the LC_TIME locale of the environment: the POSIX side, where the locale comes from
// environment variables and localedef.
#include "outbound/fecha_text.h"

#include "test_tools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <unistd.h>

namespace {

const text::AnsiCodePage& cp1252()
{
    static const text::AnsiCodePage cp(1252);
    return cp;
}

TEST(Fecha, WithoutRegionalSettingsIsDayMonthYearAnd24HourClock)
{
    for (const char* locale : {"C", "POSIX", "C.UTF-8", "xx_NOTINSTALLED.UTF-8"}) {
        SCOPED_TRACE(locale);
        ::setenv("LC_ALL", locale, 1);
        const std::string fecha = outbound::currentFecha(cp1252());
        EXPECT_TRUE(std::regex_match(fecha, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)"))) << fecha;
    }
    ::unsetenv("LC_ALL");
}

// A Spanish locale compiled into a private folder: its date representation has a two-digit year.
TEST(Fecha, SpanishSettingsGiveDayMonthFourDigitYear)
{
    const std::string folder = ::testing::TempDir() + "outbound-locales-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    if (std::system(("localedef -i es_ES -f UTF-8 '" + folder + "/es_ES.UTF-8' >/dev/null 2>&1").c_str()) != 0)
        SKIP_OR_FAIL("localedef cannot build es_ES (the locales package)");
    ::setenv("LOCPATH", folder.c_str(), 1);
    ::setenv("LC_ALL", "es_ES.UTF-8", 1);
    const std::time_t now = std::time(nullptr);
    const std::string fecha = outbound::currentFecha(cp1252());
    ::unsetenv("LC_ALL");
    ::unsetenv("LOCPATH");
    std::filesystem::remove_all(folder);

    std::tm local{};
    localtime_r(&now, &local);
    char today[16];
    std::strftime(today, sizeof today, "%d/%m/%Y ", &local);
    EXPECT_EQ(fecha.rfind(today, 0), 0u) << fecha;
    EXPECT_TRUE(std::regex_match(fecha, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)"))) << fecha;
}

}  // namespace
