// The portable half of "fecha": pattern handling and formatting; the user's settings come from
// fecha_settings_posix.cpp or fecha_settings_windows.cpp.
#include "outbound/fecha_text.h"

namespace outbound {

std::string withFourDigitYear(std::string_view dateFormat)
{
    std::string out;
    out.reserve(dateFormat.size());
    for (std::size_t i = 0; i < dateFormat.size(); ++i) {
        out += dateFormat[i];
        if (dateFormat[i] == '%' && i + 1 < dateFormat.size()) {
            const char conversion = dateFormat[++i];
            out += conversion == 'y' ? 'Y' : conversion;
        }
    }
    return out;
}

namespace {

// "%T" (a POSIX locale's time) spelled out: Windows' C library does not know it.
std::string withTimeSpelledOut(std::string_view pattern)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char conversion = pattern[++i];
            out += conversion == 'T' ? std::string("%H:%M:%S") : std::string{'%', conversion};
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

std::string formatFecha(const std::tm& moment, std::string_view dateFormat, std::string_view timeFormat)
{
    const std::string pattern = withTimeSpelledOut(std::string(dateFormat) + " " + std::string(timeFormat));
    char buffer[256];
    const std::size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &moment);
    return std::string(buffer, length);
}

}  // namespace outbound
