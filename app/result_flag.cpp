// The result flag's way to Horvane: the file beside the program, and the VirtualStore copy on Windows.
#include "app/result_flag.h"

#include "app/ini_file.h"
#include "app/messages.h"
#include "app/places.h"
#include "text/conversion_error.h"

#include <optional>
#include <string>

namespace app {

void recordResultFlag(const std::filesystem::path& ini, std::int32_t flag, Command ranConversion,
                      const IniWriter& write)
{
    const std::string value = std::to_string(flag);
    const std::optional<std::filesystem::path> copy = virtualStoreCopyOf(ini);
    bool written = true;
    try {
        write(ini, "Transformadores", "Transformado", value);
    } catch (const text::ConversionError&) {
        if (!copy)
            throw text::ConversionError(messages::horvaneNotTold(ini, flag, ranConversion));
        written = false;
    }
    std::error_code ec;
    if (!copy || (written && !std::filesystem::exists(*copy, ec)))
        return;

    // Horvane, an old 32-bit program, reads the copy whenever it exists, so the copy must hold the flag.
    // A new copy starts from the real file, so Horvane keeps seeing its other sections and keys.
    try {
        if (!std::filesystem::exists(*copy, ec)) {
            std::filesystem::create_directories(copy->parent_path(), ec);
            // The copy is the person's own file: a read-only mark copied with it would refuse the flag.
            if (std::filesystem::exists(ini, ec) && std::filesystem::copy_file(ini, *copy, ec))
                std::filesystem::permissions(*copy, std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add, ec);
        }
        write(*copy, "Transformadores", "Transformado", value);
    } catch (const text::ConversionError&) {
        throw text::ConversionError(messages::horvaneNotTold(written ? *copy : ini, flag, ranConversion));
    }
}

void recordResultFlag(const std::filesystem::path& ini, std::int32_t flag, Command ranConversion)
{
    recordResultFlag(ini, flag, ranConversion, writeIniValue);
}

}  // namespace app
