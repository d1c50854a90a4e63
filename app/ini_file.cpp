// The INI updater for bytes and for UTF-16 files, and its safe write.
#include "app/ini_file.h"

#include "app/detail/ini_lines.h"
#include "text/conversion_error.h"
#include "text/path_text.h"

#include <chrono>
#include <fstream>
#include <iterator>

namespace app {

std::string setIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value)
{
    // A UTF-8 byte order mark belongs to no line's name; it is carried over untouched.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    const std::size_t prefix = text.substr(0, 3) == bom ? 3 : 0;
    return std::string(text.substr(0, prefix)) +
           detail::IniLines<char>::set(text.substr(prefix), section, key, value);
}

std::optional<std::string> setIniFileValue(std::string_view bytes, std::string_view section, std::string_view key,
                                           std::string_view value)
{
    const bool little = bytes.substr(0, 2) == "\xFF\xFE";
    const bool big = bytes.substr(0, 2) == "\xFE\xFF";
    if (!little && !big)
        return setIniValue(bytes, section, key, value);
    if (bytes.size() % 2 != 0)
        return std::nullopt;

    // Units are taken and put back as they are, so a unit that is no valid UTF-16 stays too.
    const int low = little ? 0 : 1;
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i + low]) |
                                       static_cast<unsigned char>(bytes[i + 1 - low]) << 8);
    const std::u16string updated = detail::IniLines<char16_t>::set(units, section, key, value);
    std::string out(bytes.substr(0, 2));
    out.reserve(2 + updated.size() * 2);
    for (const char16_t unit : updated) {
        const char pair[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        out += pair[low];
        out += pair[1 - low];
    }
    return out;
}

namespace {

bool writeWhole(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// The file a chain of symbolic links ends at (which may not exist yet), so the new content replaces the
// target and the links stay links. Nothing for a loop.
std::optional<std::filesystem::path> finalTarget(const std::filesystem::path& file)
{
    std::filesystem::path current = file;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, ec)))
            return current;
        const std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec)
            return std::nullopt;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return std::nullopt;
}

// Read-only for the person: no write permission for anyone (what a read-only attribute is on Windows,
// and what root would otherwise override), or an open for writing that the system refuses.
bool readOnly(const std::filesystem::path& file, std::filesystem::perms permissions)
{
    using std::filesystem::perms;
    if ((permissions & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none)
        return true;
    std::fstream probe(file, std::ios::binary | std::ios::in | std::ios::out);
    return !probe.is_open();
}

}  // namespace

void writeIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   std::string_view value)
{
    const std::string cannotWrite = "No se pudo escribir el resultado en " + text::utf8Path(file);
    const std::string cannotRead = "No se pudo leer " + text::utf8Path(file);
    const std::optional<std::filesystem::path> target = finalTarget(file);
    if (!target)
        throw text::ConversionError(cannotRead);

    std::error_code ec;
    const auto status = std::filesystem::status(*target, ec);
    const bool existed = std::filesystem::exists(status);
    std::string old;
    if (existed) {
        // Never rewrite a file we could not read whole: its other sections would be lost.
        std::ifstream in(*target, std::ios::binary);
        if (!std::filesystem::is_regular_file(status) || !in)
            throw text::ConversionError(cannotRead);
        old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad())
            throw text::ConversionError(cannotRead);
    }
    const std::optional<std::string> updated = setIniFileValue(old, section, key, value);
    if (!updated)
        throw text::ConversionError(cannotRead);
    if (existed && *updated == old)
        return;
    // The rename would replace a read-only file that the person or Horvane meant to keep as it is.
    if (existed && readOnly(*target, status.permissions()))
        throw text::ConversionError(cannotWrite);

    // A name of our own beside the file, so the rename stays on one file system.
    std::filesystem::path temporary = *target;
    temporary += ".tmp" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    bool written = writeWhole(temporary, *updated);
    if (written) {
        if (existed)
            std::filesystem::permissions(temporary, status.permissions(), ec);
        std::filesystem::rename(temporary, *target, ec);
        written = !ec;
    }
    if (!written) {
        std::filesystem::remove(temporary, ec);
        throw text::ConversionError(cannotWrite);
    }
}

}  // namespace app
