// Any bytes as Horvane.ini: setting the result flag changes that one key and keeps every other line.
#include "app/ini_file.h"
#include "fuzz_support.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// The lines of a text, each without its line end ("\n" or "\r\n"; a lone CR is part of its line, as
// Windows' profile functions read it).
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        else if (end > start && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string value = size % 3 == 0 ? "-1" : size % 3 == 1 ? "0" : "1";
    const std::string once = app::setIniValue(text, "Transformadores", "Transformado", value);
    const std::string twice = app::setIniValue(once, "Transformadores", "Transformado", value);
    if (once != twice)
        fuzz::broken("setting the value it already has changes nothing");

    // Between the lines that stay at the start and at the end, at most one line was replaced and at
    // most a section and a key were added.
    const auto before = linesOf(text);
    const auto after = linesOf(once);
    std::size_t head = 0, tail = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    while (tail < before.size() - head && tail < after.size() - head
           && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    if (before.size() - head - tail > 1 || after.size() - head - tail > 3)
        fuzz::broken("every line but the key's stays as it was, in its order");
    // The key's line, whatever its spelling and blanks around "=", now holds the value.
    bool written = false;
    for (std::string_view line : after) {
        std::string bare;
        for (char c : line)
            if (c != ' ' && c != '\t')
                bare += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        written = written || bare == "transformado=" + value;
    }
    if (!written)
        fuzz::broken("the value is written");

    // Other sections and keys, as a test of the updater's reach; any bytes in, no throw.
    if (size > 2) {
        const std::size_t a = data[0] % size, b = data[1] % size;
        app::setIniValue(text, text.substr(0, a), text.substr(a, b), text.substr(b));
    }
    return 0;
}
