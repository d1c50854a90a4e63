// "fecha" from the LC_TIME locale of the environment (POSIX): its date and time representations.
#include "outbound/fecha_text.h"

#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <time.h>

namespace outbound {
namespace {

// The locale name setlocale(LC_TIME, "") would take: LC_ALL, then LC_TIME, then LANG.
std::string environmentTimeLocale()
{
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return {};
}

bool namesNoRegionalSettings(const std::string& name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

bool isAscii(const std::string& text)
{
    for (const unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

}  // namespace

std::string currentFecha(const text::AnsiCodePage& codePage)
{
    const std::time_t now = std::time(nullptr);
    std::tm moment{};
    localtime_r(&now, &moment);

    const std::string name = environmentTimeLocale();
    locale_t locale = namesNoRegionalSettings(name) ? nullptr : newlocale(LC_TIME_MASK, name.c_str(), nullptr);
    if (!locale)
        return formatFecha(moment, fallbackDateFormat, fallbackTimeFormat);

    const std::string pattern = withFourDigitYear(nl_langinfo_l(D_FMT, locale)) + " " + nl_langinfo_l(T_FMT, locale);
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    char buffer[256];
    const std::size_t length = strftime_l(buffer, sizeof buffer, pattern.c_str(), &moment, locale);
    freelocale(locale);
    std::string text(buffer, length);
    // Month or era names of a UTF-8 locale become the code page's text; single-byte locales pass as they are.
    return utf8 && !isAscii(text) ? codePage.fromUtf8(text) : text;
}

}  // namespace outbound
