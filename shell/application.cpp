// The start-up sequence: title, translations, the main window, the message loop.
#include "shell/application.h"

#include "app/command_line.h"
#include "app/places.h"
#include "shell/main_form.h"
#include "shell/qt_paths.h"
#include "shell/window_settings.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace shell {

bool installSpanishTranslations(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    // Beside the program first, then inside it (the Windows build carries Qt's file), then Qt's own folder.
    for (const QString& folder : {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                  QStringLiteral(":/translations"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

int runApplication(QApplication& app, const profiles::Profile& profile, const std::vector<std::string>& arguments)
{
    const QString title = QString::fromUtf8(profile.applicationTitle.data(),
                                            static_cast<qsizetype>(profile.applicationTitle.size()));
    QApplication::setApplicationName(title);
    installSpanishTranslations(app);
    // The program ends when the main window closes, not when its last top-level window does: embedded,
    // the main window is no top-level window, and an open help window must not keep the program alive.
    QApplication::setQuitOnLastWindowClosed(false);

    const app::CommandLine commandLine = app::parseCommandLine(arguments);
    app::Places places = app::placesFor(profile);
#ifndef _WIN32
    // The Wine prefix the person chose in the stand-alone window; inside Horvane the tables are always
    // those of the Horvane that started us, C:\HTEMP of its prefix.
    if (const QString prefix = WindowSettings().winePrefix(); !prefix.isEmpty() && !commandLine.embedded())
        places.workingDirectory = toPath(prefix) / "drive_c" / "HTEMP";
#endif
    TMForm form(profile, places);
    QObject::connect(&form, &TMForm::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.FormCreate(commandLine);
    form.show();
    return QApplication::exec();
}

}  // namespace shell
