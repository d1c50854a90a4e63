// The line-based INI edit, once for every code unit: bytes (ANSI, UTF-8) and UTF-16 code units, so a
// file keeps its encoding and every unit the edit does not own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app::detail {

template <typename Unit>
class IniLines {
public:
    using Text = std::basic_string_view<Unit>;

    // Sets key of section to value (ASCII names and value, widened to Unit); see app::setIniValue.
    static std::basic_string<Unit> set(Text text, std::string_view section, std::string_view key,
                                       std::string_view value)
    {
        const std::vector<Line> lines = split(text);

        Text newline = crlf();
        for (const Line& line : lines)
            if (!line.end.empty()) {
                newline = line.end;
                break;
            }

        std::ptrdiff_t sectionLast = -1;  // last non-blank line of the first matching section
        std::ptrdiff_t keyLine = -1;
        bool inSection = false;
        for (std::size_t i = 0; i < lines.size() && keyLine < 0; ++i) {
            Text name;
            if (sectionHeader(lines[i].content, name)) {
                if (inSection)
                    break;  // the first matching section is the one that counts
                inSection = sameName(name, section);
                if (inSection)
                    sectionLast = static_cast<std::ptrdiff_t>(i);
                continue;
            }
            if (!inSection)
                continue;
            if (!trimBlanks(lines[i].content).empty())
                sectionLast = static_cast<std::ptrdiff_t>(i);
            const std::size_t eq = lines[i].content.find(Unit('='));
            if (eq != Text::npos && sameName(trimBlanks(lines[i].content.substr(0, eq)), key))
                keyLine = static_cast<std::ptrdiff_t>(i);
        }

        std::basic_string<Unit> out;
        out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
        const std::basic_string<Unit> newEntry = widen(key) + Unit('=') + widen(value);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (static_cast<std::ptrdiff_t>(i) == keyLine) {
                std::size_t valueStart = line.content.find(Unit('=')) + 1;
                while (valueStart < line.content.size() && isBlank(line.content[valueStart]))
                    ++valueStart;
                out.append(line.content.substr(0, valueStart)).append(widen(value)).append(line.end);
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
            out.append(1, Unit('[')).append(widen(section)).append(1, Unit(']')).append(newline);
            out.append(newEntry).append(newline);
        }
        return out;
    }

private:
    struct Line {
        Text content;  // without its terminator; a lone CR stays in here
        Text end;      // CR LF, LF, or empty for a last line without one
    };

    static Text crlf()
    {
        static constexpr Unit units[] = {Unit('\r'), Unit('\n')};
        return Text(units, 2);
    }

    static std::vector<Line> split(Text text)
    {
        std::vector<Line> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t lf = text.find(Unit('\n'), start);
            if (lf == Text::npos) {
                lines.push_back({text.substr(start), {}});
                break;
            }
            const bool withCr = lf > start && text[lf - 1] == Unit('\r');
            const std::size_t contentEnd = withCr ? lf - 1 : lf;
            lines.push_back({text.substr(start, contentEnd - start), text.substr(contentEnd, lf + 1 - contentEnd)});
            start = lf + 1;
        }
        return lines;
    }

    static bool isBlank(Unit u) { return u == Unit(' ') || u == Unit('\t'); }

    static Text trimBlanks(Text s)
    {
        std::size_t first = 0, last = s.size();
        while (first < last && isBlank(s[first]))
            ++first;
        while (last > first && isBlank(s[last - 1]))
            --last;
        return s.substr(first, last - first);
    }

    // Names compare without regard to the case of ASCII letters; a byte of the name is a unit 0-255.
    static bool sameName(Text a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        auto lower = [](unsigned u) { return u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u; };
        for (std::size_t i = 0; i < a.size(); ++i)
            if (lower(unit(a[i])) != lower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }

    static unsigned unit(Unit u)
    {
        if constexpr (sizeof(Unit) == 1)
            return static_cast<unsigned char>(u);
        else
            return static_cast<unsigned>(u);
    }

    static std::basic_string<Unit> widen(std::string_view s)
    {
        std::basic_string<Unit> wide;
        wide.reserve(s.size());
        for (char c : s)
            wide += static_cast<Unit>(static_cast<unsigned char>(c));
        return wide;
    }

    // The section named by a header line such as " [ Name ] ", or nothing for any other line.
    static bool sectionHeader(Text content, Text& name)
    {
        const Text t = trimBlanks(content);
        if (t.empty() || t.front() != Unit('['))
            return false;
        const Text inner = t.substr(1);
        name = trimBlanks(inner.substr(0, inner.find(Unit(']'))));
        return true;
    }

    // What ends a last line that had no end before something is added after it. A lone CR at its end is
    // part of its content, so it gets a whole CR LF: LF alone would turn that CR into the line's end and
    // change what the line says (a section header "[x\r" would become "[x").
    static Text endAddedAfter(const Line& line, Text newline)
    {
        if (!line.end.empty())
            return line.end;
        return !line.content.empty() && line.content.back() == Unit('\r') ? crlf() : newline;
    }
};

}  // namespace app::detail
