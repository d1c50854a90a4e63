// Texts as Qt's labels show them. No words of its own: every text comes from app.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace shell {

inline QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A zero-width space after every path separator, so that a long path wraps between folder names
// instead of inside one.
inline QString wrappableAtSeparators(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        out += c;
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            out += QChar(0x200B);
    }
    return out;
}

}  // namespace shell
