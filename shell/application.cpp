// The start-up sequence: title, translations, the main window, the message loop.
#include "shell/application.h"

#include "app/command_line.h"
#include "app/places.h"
#include "shell/main_form.h"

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

    TMForm form(profile, app::placesFor(profile));
    QObject::connect(&form, &TMForm::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.FormCreate(app::parseCommandLine(arguments));
    form.show();
    return QApplication::exec();
}

}  // namespace shell
