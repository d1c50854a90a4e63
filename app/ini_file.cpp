// The line-based INI updater and its safe write.
#include "app/ini_file.h"

#include "text/conversion_error.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

namespace app {
namespace {

struct Line {
    std::string_view content;  // without its terminator; a lone CR stays in here
    std::string_view end;      // "\r\n", "\n" or empty for a last line without one
};

std::vector<Line> splitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back({text.substr(start), {}});
            break;
        }
        const bool crlf = lf > start && text[lf - 1] == '\r';
        const std::size_t contentEnd = crlf ? lf - 1 : lf;
        lines.push_back({text.substr(start, contentEnd - start), text.substr(contentEnd, lf + 1 - contentEnd)});
        start = lf + 1;
    }
    return lines;
}

std::string_view trimBlanks(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The section named by a header line such as " [ Name ] ", or nothing for any other line.
bool sectionHeader(std::string_view content, std::string_view& name)
{
    const std::string_view t = trimBlanks(content);
    if (t.empty() || t.front() != '[')
        return false;
    const std::string_view inner = t.substr(1);
    name = trimBlanks(inner.substr(0, inner.find(']')));
    return true;
}

// What ends a last line that had no end before something is added after it. A lone CR at its end is
// part of its content, so it gets a whole CRLF: "\n" alone would turn that CR into the line's end and
// change what the line says (a section header "[x\r" would become "[x").
std::string_view endAddedAfter(const Line& line, std::string_view newline)
{
    if (!line.end.empty())
        return line.end;
    return !line.content.empty() && line.content.back() == '\r' ? std::string_view("\r\n") : newline;
}

}  // namespace

std::string setIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value)
{
    // A UTF-8 byte order mark belongs to no line's name; it is carried over untouched.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    const std::string_view prefix = text.substr(0, text.substr(0, 3) == bom ? 3 : 0);
    const std::vector<Line> lines = splitLines(text.substr(prefix.size()));

    std::string_view newline = "\r\n";
    for (const Line& line : lines)
        if (!line.end.empty()) {
            newline = line.end;
            break;
        }

    std::ptrdiff_t sectionLast = -1;  // last non-blank line of the first matching section
    std::ptrdiff_t keyLine = -1;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size() && keyLine < 0; ++i) {
        std::string_view name;
        if (sectionHeader(lines[i].content, name)) {
            if (inSection)
                break;  // the first matching section is the one that counts
            inSection = equalsIgnoringAsciiCase(name, section);
            if (inSection)
                sectionLast = static_cast<std::ptrdiff_t>(i);
            continue;
        }
        if (!inSection)
            continue;
        if (!trimBlanks(lines[i].content).empty())
            sectionLast = static_cast<std::ptrdiff_t>(i);
        const std::size_t eq = lines[i].content.find('=');
        if (eq != std::string_view::npos && equalsIgnoringAsciiCase(trimBlanks(lines[i].content.substr(0, eq)), key))
            keyLine = static_cast<std::ptrdiff_t>(i);
    }

    std::string out(prefix);
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    const std::string newEntry = std::string(key) + "=" + std::string(value);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (static_cast<std::ptrdiff_t>(i) == keyLine) {
            const std::size_t eq = line.content.find('=');
            std::size_t valueStart = eq + 1;
            while (valueStart < line.content.size() && (line.content[valueStart] == ' ' || line.content[valueStart] == '\t'))
                ++valueStart;
            out.append(line.content.substr(0, valueStart)).append(value).append(line.end);
            continue;
        }
        out.append(line.content);
        if (keyLine < 0 && static_cast<std::ptrdiff_t>(i) == sectionLast) {
            out.append(endAddedAfter(line, newline)).append(newEntry).append(newline);
            continue;
        }
        out.append(line.end);
    }
    if (sectionLast < 0) {
        if (!lines.empty() && lines.back().end.empty())
            out.append(endAddedAfter(lines.back(), newline));
        out.append("[").append(section).append("]").append(newline).append(newEntry).append(newline);
    }
    return out;
}

namespace {

std::string utf8Path(const std::filesystem::path& file)
{
    const std::u8string u8 = file.u8string();
    return std::string(reinterpret_cast<const char*>(u8.data()), u8.size());
}

bool writeWhole(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

void writeIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   std::string_view value)
{
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    const bool existed = std::filesystem::exists(status);
    std::string old;
    if (existed) {
        // Never rewrite a file we could not read whole: its other sections would be lost.
        std::ifstream in(file, std::ios::binary);
        if (!std::filesystem::is_regular_file(status) || !in)
            throw text::ConversionError("No se pudo leer " + utf8Path(file));
        old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad())
            throw text::ConversionError("No se pudo leer " + utf8Path(file));
    }
    const std::string updated = setIniValue(old, section, key, value);
    if (existed && updated == old)
        return;

    // A name of our own beside the file, so the rename stays on one file system.
    std::filesystem::path temporary = file;
    temporary += ".tmp" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    bool written = writeWhole(temporary, updated);
    if (written) {
        if (existed)
            std::filesystem::permissions(temporary, status.permissions(), ec);
        std::filesystem::rename(temporary, file, ec);
        written = !ec;
    }
    if (!written) {
        std::filesystem::remove(temporary, ec);
        throw text::ConversionError("No se pudo escribir el resultado en " + utf8Path(file));
    }
}

}  // namespace app
