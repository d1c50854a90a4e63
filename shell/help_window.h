// The program's help: Spanish HTML pages built into the program, shown in a window of its own.
#pragma once

#include "profiles/profile.h"

#include <QTextBrowser>
#include <QWidget>

namespace shell {

// Reads the help pages from the program's resources and puts the profile's names into them.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(const profiles::Profile& profile, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;

    // A page's HTML with the profile's values filled in; empty for a page that does not exist.
    QString pageHtml(const QString& page) const;

private:
    const profiles::Profile& profile_;
};

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const profiles::Profile& profile, QWidget* parent = nullptr);

    // The contents page, as the "F1 Ayuda" button asks for it.
    void showContents();
    // The page of a help context, as F1 asks for it; the contents for a context without a page.
    void showTopic(int context);

    // Help asked for while `modal` (a dialog, or null) blocks the other windows: the help window becomes
    // the dialog's own window for as long as the dialog is open, so it can be read, clicked and closed,
    // and it stands beside the dialog instead of over it.
    void stayUsableWith(QWidget* modal);

    // Where a window of `preferred` size goes on `screen` without covering `avoid`: the largest free
    // band left, right, above or below it, the size cut to fit that band.
    static QRect placeBeside(const QRect& avoid, const QRect& screen, const QSize& preferred);

    // A page by its file name, with a section after "#" when given ("mensajes.html#en-uso").
    void showPage(const QString& page);

    // The file name of the page shown, such as "indice.html".
    QString currentPage() const;
    HelpBrowser* browser() const { return browser_; }

    static QString contentsPage();
    static QString pageForContext(int context);

private:
    HelpBrowser* browser_;
};

}  // namespace shell
