// The user's ANSI code page elsewhere: the one Windows gives the language of the locale named by
// LC_ALL, LC_CTYPE or LANG (the first one set), 1252 when none is.
#include "text/detail/user_code_page.h"

#include "text/ansi_code_page.h"

#include <cstdlib>

namespace text::detail {

int userCodePage()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return ansiCodePageForLocale(value);
    }
    return 1252;
}

}  // namespace text::detail
