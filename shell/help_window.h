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

    // The file name of the page shown, such as "indice.html".
    QString currentPage() const;
    HelpBrowser* browser() const { return browser_; }

    static QString contentsPage();
    static QString pageForContext(int context);

private:
    void showPage(const QString& page);

    HelpBrowser* browser_;
};

}  // namespace shell
