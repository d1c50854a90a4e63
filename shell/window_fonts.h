// The fonts of the window and its dialogs: the families the layout was drawn with, sized in pixels so
// the fixed layout holds at any screen resolution.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace shell {

// A font of `family` at `pixelSize` pixels (8 points at 96 dots per inch are 11 pixels).
QFont windowFont(const QString& family, int pixelSize, bool bold = false);

// Metric twins for "MS Sans Serif" and "Arial" where the machine lacks them, then any sans serif.
void addFontSubstitutes();

}  // namespace shell
