// The fonts shared by the window and the time-template dialog.
#include "shell/window_fonts.h"

namespace shell {

// The family is only requested; when the machine lacks it, Qt resolves the font through the
// substitutes that addFontSubstitutes registers.
QFont windowFont(const QString& family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void addFontSubstitutes()
{
    // The substitutes must be registered before these fonts are resolved, or the first family the
    // machine finds is used instead of the listed ones.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
}

}  // namespace shell
