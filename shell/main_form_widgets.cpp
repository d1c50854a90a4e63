// The main window's controls: positions and sizes in pixels, fonts by pixel size so that the fixed
// layout holds at any screen resolution.
#include "shell/gradient_panel.h"
#include "shell/main_form.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace shell {
namespace {

QString fromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The window's fonts where the machine lacks them: metric twins first, then any sans serif.
void addFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
}

QLabel* panelLabel(const QString& name, std::string_view text, const QRect& geometry, QWidget* panel)
{
    auto* label = new QLabel(fromView(text), panel);
    label->setObjectName(name);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);  // 12 points at 96 dots per inch
    font.setBold(true);
    label->setFont(font);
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
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);  // 8 points at 96 dots per inch
    setFont(windowFont);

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
    QFont bold = windowFont;
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);
    Label1->move(8, 72);
    Label1->adjustSize();

    connect(BExportar, &QPushButton::clicked, this, &TMForm::BExportarClick);
    connect(BImportar, &QPushButton::clicked, this, &TMForm::BImportarClick);
    connect(Button1, &QPushButton::clicked, this, &TMForm::Button1Click);
    connect(BClose, &QPushButton::clicked, this, &QWidget::close);
}

}  // namespace shell
