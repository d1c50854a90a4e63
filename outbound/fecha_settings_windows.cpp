// "fecha" from the user's regional settings on Windows: the short date format and the long time format.
#include "outbound/fecha_text.h"

#include <windows.h>

namespace outbound {

std::string currentFecha(const text::AnsiCodePage& codePage)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t date[128] = {};
    wchar_t time[128] = {};
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, 128, nullptr);
    GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, time, 128);
    const std::wstring wide = std::wstring(date) + L" " + time;
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(length > 0 ? length - 1 : 0, '\0');
    if (length > 1)
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, utf8.data(), length, nullptr, nullptr);
    return codePage.fromUtf8(utf8);
}

}  // namespace outbound
