// The help window: the pages come from the ":/help" resources, links are followed inside the window.
#include "shell/help_window.h"

#include "shell/help_topics.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {
namespace {

const QString helpRoot = QStringLiteral("qrc:/help/");

QString fromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

HelpBrowser::HelpBrowser(const profiles::Profile& profile, QWidget* parent)
    : QTextBrowser(parent), profile_(profile)
{
    setObjectName(QStringLiteral("HelpBrowser"));
    setOpenExternalLinks(false);
}

QString HelpBrowser::pageHtml(const QString& page) const
{
    QFile file(QStringLiteral(":/help/") + page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString html = QString::fromUtf8(file.readAll());
    const std::pair<const char*, std::string_view> values[] = {
        {"{{TITULO}}", profile_.applicationTitle},
        {"{{REGION}}", profile_.regionName},
        {"{{VERSION}}", profile_.versionLabel},
        {"{{CAPTION}}", profile_.windowCaption},
        {"{{ETIQUETA_ENTRADA}}", profile_.inboundLabel},
        {"{{ETIQUETA_SALIDA}}", profile_.outboundLabel},
        {"{{NIVEL}}", profile_.levelTableFile},
        {"{{MENSAJE_NIVEL}}", profile_.levelTableMessage},
        {"{{MENSAJE_PERIODOS}}", profile_.reimportMessage},
    };
    for (const auto& [placeholder, value] : values)
        html.replace(QLatin1String(placeholder), fromView(value).trimmed().toHtmlEscaped());
    return html;
}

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

QString HelpWindow::pageForContext(int context)
{
    return context == windowHelpContext ? QStringLiteral("ventana.html") : contentsPage();
}

void HelpWindow::showContents() { showPage(contentsPage()); }

void HelpWindow::showTopic(int context) { showPage(pageForContext(context)); }

QString HelpWindow::currentPage() const { return QFileInfo(browser_->source().path()).fileName(); }

void HelpWindow::showPage(const QString& page)
{
    browser_->setSource(QUrl(helpRoot + page));
    show();
    raise();
    activateWindow();
}

}  // namespace shell
