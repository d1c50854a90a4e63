// Texts as Qt's labels show them. No words of its own: every text comes from app.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace shell {

inline QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A zero-width space after the path separators that follow a folder name, so that a long path wraps
// between folder names instead of inside one; a word joiner after a path's first separator ("/tmp",
// "C:\Users"), where the line breaker would otherwise leave the separator alone at the end of a line.
inline QString wrappableAtSeparators(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    QChar previous = QLatin1Char(' ');
    for (const QChar c : text) {
        out += c;
        const bool separator = c == QLatin1Char('/') || c == QLatin1Char('\\');
        if (separator) {
            const bool first = previous.isSpace() || previous == QLatin1Char(':') || previous == QLatin1Char('/')
                            || previous == QLatin1Char('\\') || previous == QLatin1Char('(');
            out += QChar(first ? 0x2060 : 0x200B);
        }
        previous = c;
    }
    return out;
}

}  // namespace shell
