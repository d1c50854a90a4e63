// One INI file for both programs (tessaro/ventana.ini under the configuration folder): the choices
// are the person's, not the profile's.
#include "shell/window_settings.h"

namespace shell {

// Organization "tessaro" and application "ventana" in IniFormat with UserScope fix the file's
// place, and every accessor below reads and writes through this one QSettings object, which writes
// changes to the file itself, not at each set call.
WindowSettings::WindowSettings()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tessaro"), QStringLiteral("ventana"))
{
}

// With no stored value the report opens at 720 by 520 pixels; a stored value that is not a size
// converts to an invalid QSize.
QSize WindowSettings::reportSize() const { return settings_.value(QStringLiteral("informe/tamano"), QSize(720, 520)).toSize(); }

void WindowSettings::setReportSize(const QSize& size) { settings_.setValue(QStringLiteral("informe/tamano"), size); }

bool WindowSettings::askBeforeReplacing() const
{
    // Defaults to true, so until the person turns it off every replacement asks first.
    return settings_.value(QStringLiteral("importar/preguntarAntesDeSustituir"), true).toBool();
}

void WindowSettings::setAskBeforeReplacing(bool ask)
{
    settings_.setValue(QStringLiteral("importar/preguntarAntesDeSustituir"), ask);
}

// With no default, an absent key gives an empty QString through toString.
QString WindowSettings::winePrefix() const { return settings_.value(QStringLiteral("tablas/prefijoWine")).toString(); }

void WindowSettings::setWinePrefix(const QString& prefix) { settings_.setValue(QStringLiteral("tablas/prefijoWine"), prefix); }

QString WindowSettings::lastDocumentFolder() const
{
    // Empty until a folder has been stored, as for the Wine prefix.
    return settings_.value(QStringLiteral("documento/ultimaCarpeta")).toString();
}

void WindowSettings::setLastDocumentFolder(const QString& folder)
{
    settings_.setValue(QStringLiteral("documento/ultimaCarpeta"), folder);
}

}  // namespace shell
