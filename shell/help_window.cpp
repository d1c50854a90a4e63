// The help window: the pages come from the ":/help" resources, links are followed inside the window.
#include "shell/help_window.h"

#include "shell/help_topics.h"

#include "app/help_pages.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace shell {
namespace {

// This is the base of every page URL. showPage() prefixes it to the page name, and loadResource()
// recognises its "qrc" scheme.
const QString helpRoot = QStringLiteral("qrc:/help/");

// The length is passed explicitly, so the view does not need to end in a NUL character.
QString fromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The profile is kept by reference and must outlive the browser. With external links off, clicked
// links go through setSource() and so through loadResource() below.
HelpBrowser::HelpBrowser(const profiles::Profile& profile, QWidget* parent)
    : QTextBrowser(parent), profile_(profile)
{
    setObjectName(QStringLiteral("HelpBrowser"));
    setOpenExternalLinks(false);
}

// If the resource cannot be opened, the result is an empty page. Otherwise the raw bytes go to
// app::finishedHelpPage() together with the profile and the platform.
QString HelpBrowser::pageHtml(const QString& page) const
{
    QFile file(QStringLiteral(":/help/") + page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The same pages the Windows packages install beside the program.
    const QByteArray html = file.readAll();
    return QString::fromStdString(app::finishedHelpPage(std::string_view(html.constData(), html.size()), profile_,
                                                        app::thisHelpPlatform()));
}

// Only the file name of the URL's path is used. For example, "qrc:/help/ventana.html" gives
// pageHtml("ventana.html"), and any folder in the path is dropped. Other resource types, and HTML
// from other schemes, are left to QTextBrowser.
QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::HtmlResource && name.scheme() == QLatin1String("qrc"))
        return pageHtml(QFileInfo(name.path()).fileName());
    return QTextBrowser::loadResource(type, name);
}

HelpWindow::HelpWindow(const profiles::Profile& profile, QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new HelpBrowser(profile, this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Ayuda de ") + fromView(profile.applicationTitle));
    resize(680, 560);

    auto* contents = new QPushButton(QStringLiteral("Contenido"), this);
    auto* back = new QPushButton(QStringLiteral("Atrás"), this);
    auto* forward = new QPushButton(QStringLiteral("Adelante"), this);
    // These stay disabled until the browser reports history through backwardAvailable and
    // forwardAvailable.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
}

QString HelpWindow::contentsPage() { return QStringLiteral("indice.html"); }

// Any context other than the two known ones falls back to the contents page.
QString HelpWindow::pageForContext(int context)
{
    if (context == windowHelpContext)
        return QStringLiteral("ventana.html");
    if (context == templateHelpContext)
        return QStringLiteral("plantillas.html");
    return contentsPage();
}

// Each band keeps an 8-pixel gap from `avoid`. Example: screen 1920×1080, avoid x 600–1199 and y
// 200–699, preferred size 680×560. The left band is 592 wide, giving 592×560. The right band, from
// x 1208, gives 680×560. The band above is 192 high and the one below 372 high. The right band
// wins, and the window is placed at (1208, 200).
QRect HelpWindow::placeBeside(const QRect& avoid, const QRect& screen, const QSize& preferred)
{
    constexpr int gap = 8;
    const QRect bands[] = {
        QRect(QPoint(screen.left(), screen.top()), QPoint(avoid.left() - gap - 1, screen.bottom())),
        QRect(QPoint(avoid.right() + gap + 1, screen.top()), QPoint(screen.right(), screen.bottom())),
        QRect(QPoint(screen.left(), screen.top()), QPoint(screen.right(), avoid.top() - gap - 1)),
        QRect(QPoint(screen.left(), avoid.bottom() + gap + 1), QPoint(screen.right(), screen.bottom())),
    };
    const auto fitted = [&](const QRect& band) { return preferred.boundedTo(band.size()); };
    const QRect* best = &bands[0];
    for (const QRect& band : bands) {
        const QSize a = fitted(band), b = fitted(*best);
        // A band replaces the best one only if it is valid and has a strictly larger fitted area.
        // Ties therefore go to the earlier band: left, right, above, below.
        if (band.isValid() && (!best->isValid() || a.width() * a.height() > b.width() * b.height()))
            best = &band;
    }
    // When no band is valid, `avoid` leaves no room on any side, and the window goes to the
    // screen's top-left corner.
    if (!best->isValid())
        return QRect(screen.topLeft(), preferred.boundedTo(screen.size()));
    // Against the dialog's side of the band, so the two read as a pair.
    const QSize size = fitted(*best);
    QRect placed(best->topLeft(), size);
    // The left band starts at the screen's edge, so its window is moved right against `avoid`. The
    // band above is handled the same way downward. The right and lower bands already start next to
    // `avoid`.
    if (best == &bands[0])
        placed.moveRight(best->right());
    if (best == &bands[2])
        placed.moveBottom(best->bottom());
    // The window is lined up with the dialog's top or left edge, clamped so that it stays on the
    // screen.
    if (best == &bands[0] || best == &bands[1])
        placed.moveTop(std::clamp(avoid.top(), screen.top(), screen.bottom() - size.height() + 1));
    else
        placed.moveLeft(std::clamp(avoid.left(), screen.left(), screen.right() - size.width() + 1));
    return placed;
}

void HelpWindow::stayUsableWith(QWidget* modal)
{
    auto* dialog = qobject_cast<QDialog*>(modal);
    // If the dialog is already the parent, the window has been reparented for this dialog before,
    // so nothing is done.
    if (!dialog || dialog == parentWidget())
        return;
    // Qt blocks every window but the modal dialog and its own windows; the help window is one of them
    // until the dialog ends, then it is a window of its own again (and is not deleted with the dialog).
    setParent(dialog, Qt::Window);
    const QScreen* screen = dialog->screen();
    if (screen)
        setGeometry(placeBeside(dialog->frameGeometry(), screen->availableGeometry(), size()));
    // This runs once per dialog. setParent() hides a widget, so the window is shown again only if
    // it was visible.
    connect(dialog, &QDialog::finished, this, [this] {
        const bool shown = isVisible();
        setParent(nullptr, Qt::Window);
        if (shown)
            show();
    }, Qt::SingleShotConnection);
}

void HelpWindow::showContents() { showPage(contentsPage()); }

void HelpWindow::showTopic(int context) { showPage(pageForContext(context)); }

// The "#section" part is not part of the URL path. For example, "mensajes.html#en-uso" gives
// "mensajes.html".
QString HelpWindow::currentPage() const { return QFileInfo(browser_->source().path()).fileName(); }

// A "#section" in `page` becomes the URL fragment, and the browser scrolls to it. Raising and
// activating the window bring it to the front when it is already open.
void HelpWindow::showPage(const QString& page)
{
    browser_->setSource(QUrl(helpRoot + page));
    show();
    raise();
    activateWindow();
}

}  // namespace shell
