// The ANSI code page Windows gives each language, and the user's code page as the system tells it.
#include "text/ansi_code_page.h"

#include "text/ascii_case.h"
#include "text/detail/user_code_page.h"

#include <string>

namespace text {
namespace {

struct LanguageCodePage {
    std::string_view language;  // ISO 639 code, with the script modifier where it decides
    int codePage;
};

// "sr" maps to 1251 and "sr@latin" to 1250, and "uz" to 1254 and "uz@cyrillic" to 1251, so the
// modifier entry is tried first; a language missing here gets 1252.
constexpr LanguageCodePage kLanguages[] = {
    {"cs", 1250}, {"pl", 1250}, {"sk", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250},
    {"ro", 1250}, {"sq", 1250}, {"bs", 1250}, {"sr@latin", 1250}, {"hsb", 1250}, {"dsb", 1250},
    {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251}, {"sr", 1251}, {"kk", 1251},
    {"ky", 1251}, {"tt", 1251}, {"mn", 1251}, {"tg", 1251}, {"ba", 1251}, {"uz@cyrillic", 1251},
    {"el", 1253},
    {"tr", 1254}, {"az", 1254}, {"uz", 1254},
    {"he", 1255}, {"iw", 1255}, {"yi", 1255},
    {"ar", 1256}, {"fa", 1256}, {"ur", 1256}, {"ps", 1256},
    {"lt", 1257}, {"lv", 1257}, {"et", 1257},
    {"vi", 1258},
};

}  // namespace

int ansiCodePageForLocale(std::string_view locale)
{
    const std::string lower = lowerAscii(locale);
    // The language is the text before the first of "_", ".", "@" or "-": "sr_RS.UTF-8@latin" gives
    // "sr", and with its modifier "sr@latin", which yields 1250.
    const std::string language = lower.substr(0, lower.find_first_of("_.@-"));
    const std::size_t at = lower.find('@');
    if (at != std::string::npos) {
        const std::string withModifier = language + lower.substr(at);
        for (const auto& entry : kLanguages)
            if (entry.language == withModifier)
                return entry.codePage;
    }
    // A modifier without its own entry falls back to the plain language, so "ru_RU@x" still gives
    // 1251.
    for (const auto& entry : kLanguages)
        if (entry.language == language)
            return entry.codePage;
    return 1252;
}

const AnsiCodePage& AnsiCodePage::user()
{
    // Read once per process on the first call; later changes to the user's setting are not seen.
    static const AnsiCodePage page(detail::userCodePage());
    return page;
}

}  // namespace text
