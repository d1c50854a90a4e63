// The main window's controls: positions and sizes in pixels, fonts by pixel size so that the fixed
// layout holds at any screen resolution.
#include "app/person_paths.h"
#include "app/window_texts.h"
#include "shell/gradient_panel.h"
#include "shell/main_form.h"
#include "shell/text_for_display.h"
#include "shell/window_fonts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace shell {
namespace {

QString fromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QLabel* panelLabel(const QString& name, std::string_view text, const QRect& geometry, QWidget* panel)
{
    auto* label = new QLabel(fromView(text), panel);
    label->setObjectName(name);
    label->setFont(windowFont(QStringLiteral("Arial"), 16, true));  // 12 points at 96 dots per inch
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

QPushButton* button(const QString& name, const QString& caption, QStyle::StandardPixmap glyph, const QRect& geometry,
                    QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (glyph != QStyle::SP_CustomBase)
        b->setIcon(b->style()->standardIcon(glyph));
    b->setGeometry(geometry);
    // Enter presses a focused button, as on Windows; outside a dialog Qt's buttons take only Space.
    b->setAutoDefault(true);
    return b;
}

}  // namespace

void TMForm::buildWidgets()
{
    addFontSubstitutes();
    setObjectName(QStringLiteral("MForm"));
    setWindowTitle(fromView(profile_.windowCaption));
    // A fixed dialog-style frame: a caption and a close box, nothing to resize, minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(632, 266);
    setFont(windowFont(QStringLiteral("MS Sans Serif"), 11));  // 8 points at 96 dots per inch

    const QColor amber(0xF9, 0xD3, 0x7D), white(Qt::white), peach(0xFF, 0xEE, 0xDD);
    Draw3D2 = new GradientPanel(amber, white, peach, this);
    Draw3D2->setObjectName(QStringLiteral("Draw3D2"));
    Draw3D2->setGeometry(1, 0, 315, 169);
    Label3 = panelLabel(QStringLiteral("Label3"), profile_.inboundLabel, QRect(24, 24, 265, 57), Draw3D2);
    BExportar = button(QStringLiteral("BExportar"), QStringLiteral("Aceptar"), QStyle::SP_DialogOkButton,
                       QRect(96, 120, 89, 25), Draw3D2);

    Draw3D3 = new GradientPanel(amber, white, peach, this);
    Draw3D3->setObjectName(QStringLiteral("Draw3D3"));
    Draw3D3->setGeometry(316, 0, 317, 169);
    Label4 = panelLabel(QStringLiteral("Label4"), profile_.outboundLabel, QRect(8, 24, 305, 57), Draw3D3);
    // The panel runs one pixel past the window's edge; the text keeps clear of it as the left one does.
    Label4->setContentsMargins(0, 0, 12, 0);
    BImportar = button(QStringLiteral("BImportar"), QStringLiteral("Aceptar"), QStyle::SP_DialogOkButton,
                       QRect(96, 120, 89, 25), Draw3D3);

    Draw3D1 = new GradientPanel(QColor(0xC2, 0xCD, 0xFE), QColor(0xCF, 0xF2, 0xFE), QColor(0xCC, 0xD8, 0xE6), this);
    Draw3D1->setObjectName(QStringLiteral("Draw3D1"));
    Draw3D1->setGeometry(0, 168, 633, 97);
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("F1 Ayuda"), QStyle::SP_CustomBase,
                     QRect(48, 40, 75, 25), Draw3D1);
    BClose = button(QStringLiteral("BClose"), QStringLiteral("&Salir"), QStyle::SP_DialogCloseButton,
                    QRect(256, 32, 89, 25), Draw3D1);

    Label1 = new QLabel(fromView(profile_.versionLabel), Draw3D1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(windowFont(QStringLiteral("MS Sans Serif"), 11, true));
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);
    Label1->move(8, 72);
    Label1->adjustSize();

    // Beside "F1 Ayuda" and right of "Salir", where the band is empty: the fixed controls stay where they are.
    BCopias = button(QStringLiteral("BCopias"), fromUtf8(app::texts::keptCopies), QStyle::SP_CustomBase,
                     QRect(130, 40, 118, 25), Draw3D1);
    LabelTablas = new QLabel(Draw3D1);
    LabelTablas->setObjectName(QStringLiteral("LabelTablas"));
    LabelTablas->setWordWrap(true);
    LabelTablas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelTablas->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelTablas->setGeometry(360, 6, 264, 52);
    BCarpeta = button(QStringLiteral("BCarpeta"), fromUtf8(app::texts::chooseWorkingFolder), QStyle::SP_CustomBase,
                      QRect(535, 62, 89, 25), Draw3D1);
#ifdef _WIN32
    // On Windows the working tables are always C:\HTEMP, where Horvane keeps them.
    BCarpeta->hide();
#endif
    showWorkingFolder();

    connect(BCopias, &QPushButton::clicked, this, &TMForm::BCopiasClick);
    connect(BCarpeta, &QPushButton::clicked, this, &TMForm::BCarpetaClick);
    connect(BExportar, &QPushButton::clicked, this, &TMForm::BExportarClick);
    connect(BImportar, &QPushButton::clicked, this, &TMForm::BImportarClick);
    connect(Button1, &QPushButton::clicked, this, &TMForm::Button1Click);
    connect(BClose, &QPushButton::clicked, this, &QWidget::close);
}

void TMForm::showWorkingFolder()
{
    const QString line = fromUtf8(app::workingFolderLine(places_, !BCarpeta->isHidden()));
    LabelTablas->setText(wrappableAtSeparators(line));
    LabelTablas->setToolTip(line);
    std::error_code ec;
    QPalette palette = LabelTablas->palette();
    palette.setColor(QPalette::WindowText, std::filesystem::is_directory(places_.workingDirectory, ec) ? Qt::black : Qt::darkRed);
    LabelTablas->setPalette(palette);
}

}  // namespace shell
