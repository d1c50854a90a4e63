// The window's dialogs as a person meets them, offscreen: help that stays usable above the modal
// time-template dialog, Enter on "Aceptar", one font throughout, and the file dialog in Spanish with
// the result documents kept out of the inbound conversion's list.
#include "modal_driver.h"
#include "shell/application.h"
#include "shell/document_dialog.h"
#include "shell/help_window.h"
#include "shell/qt_person.h"
#include "window_test_support.h"

#include "inbound_fixture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QTreeView>
#include <QtTest>

using shell::TMForm;
using namespace window_test;

namespace {

// Only the family and the two size forms are compared, so weight or style never matter; Qt reports
// -1 for whichever size form was not set, so a font sized in pixels never matches one sized in
// points.
bool sameFont(const QFont& a, const QFont& b)
{
    return a.family() == b.family() && a.pixelSize() == b.pixelSize() && a.pointSizeF() == b.pointSizeF();
}

// A click that goes through the window system, as a person's does: Qt drops it on a blocked window.
void clickThroughWindowSystem(QWidget* widget)
{
    // The widget must already be shown, since a hidden window has no window handle here.
    QWindow* window = widget->window()->windowHandle();
    // The event goes to the top-level window's handle, so the widget's centre is turned into
    // coordinates of that top-level widget.
    const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

// The rows the file dialog's list shows under its current folder, once the model has read it.
QStringList listedNames(QFileDialog* dialog)
{
    // Relies on the name Qt's widget-based file dialog gives its list view; without that child,
    // view is null.
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QAbstractItemModel* model = view->model();
    // QFileSystemModel reads a folder in the background, so the rows are waited for up to 5
    // seconds; on timeout an empty list makes the caller's comparison fail instead of reading a
    // half-filled model.
    if (!QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) > 0; }, 5000))
        return {};
    QTest::qWait(200);  // the rest of the folder
    const QModelIndex root = view->rootIndex();
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row)
        names << model->index(row, 0, root).data().toString();
    // QStringList::sort is case-sensitive by default, so upper case comes first:
    // "ResultadoHorvanescuela.xml" sorts before "carpeta" in the expected lists below.
    names.sort();
    return names;
}

}  // namespace

// QTest runs the private slots in declaration order, calls initTestCase once before them, and runs
// each slot once per row of its _data slot.
class WindowEdgesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void helpStaysUsableAboveTheTemplateDialog();
    void placeBesideAvoidsTheDialog_data();
    void placeBesideAvoidsTheDialog();
    void enterOnAFocusedAceptarAnswers();
    void messagesAndFileDialogUseTheWindowFont();
    void fileDialogSpeaksSpanishAndHidesResultDocumentsFromExportar();
    void resultDocumentNames();
};

void WindowEdgesTest::initTestCase()
{
    // Installed once for the whole run; every test below expects the Spanish texts, such as
    // "Aceptar", "Archivo XML" and "Nombre de archivo:".
    QVERIFY(shell::installSpanishTranslations(*qobject_cast<QApplication*>(QCoreApplication::instance())));
}

// F1 in "Plantillas Horarias": the help can be clicked while the dialog is open, stands beside it, and
// is still there, a window of its own, when the dialog has gone.
void WindowEdgesTest::helpStaysUsableAboveTheTemplateDialog()
{
    ProgramFolder folder;
    const app::Places places = folder.places(profiles::rayuela());
    std::filesystem::create_directories(places.workingDirectory);
    inbound_test::writeLevelTable(places.levelTable, {{1, "ESO", "Secundaria"}});
    const QString school = folder.file("escuela.xml");
    // Two school days, each with its own time slot, so the export asks for a template and opens
    // "Plantillas Horarias", the dialog F1 is pressed in.
    inbound_test::writeFile(school.toStdString(),
                            inbound_test::exchangeXml({
                                {"MATERIAS", {{"1", "M1", "Lengua"}}},
                                {"JORNADAS_ESCOLARES",
                                 {{"J1", "Jornada de mañana", "01/09/2024", "30/06/2025"},
                                  {"J2", "Jornada de tarde", "16/09/2024", "20/06/2025"}}},
                                {"TRAMOS_HORARIOS", {{"T1", "1ª", "510", "565", "J1"}, {"T2", "1ª", "960", "1015", "J2"}}},
                            }));
    TMForm form(profiles::rayuela(), places);
    form.FormCreate({});
    form.show();

    QPointer<shell::HelpWindow> help;
    QString pageAfterClick;
    bool besideTheDialog = false, helpIsTheDialogsWindow = false;
    // Its steps answer, in order, the file dialog, the template dialog and the end of the run; the
    // click below returns only when all three have been shown.
    ModalDriver driver;
    driver.then([&](QWidget* w) {
              auto* dialog = qobject_cast<QFileDialog*>(w);
              dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(school);
              dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
          })
        .then([&](QWidget* dialog) {
            QTest::keyClick(dialog, Qt::Key_F1);
            // F1 creates the help without handing the test a pointer, so it is found among all
            // widgets; QPointer becomes null if the window is destroyed, which the check after the
            // run relies on.
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* window = qobject_cast<shell::HelpWindow*>(widget))
                    help = window;
            if (!help)
                return;  // the watchdog closes the dialog and the test fails below
            QVERIFY(QTest::qWaitForWindowExposed(help));
            // While the dialog is open the help is a separate window parented to it; after the run
            // it must have no parent at all.
            helpIsTheDialogsWindow = help->parentWidget() == dialog && help->isWindow();
            // frameGeometry includes the window frames, so the two must not overlap even at their
            // borders.
            besideTheDialog = !help->frameGeometry().intersects(dialog->frameGeometry());
            // The help's first direct push button, which the check below expects to be
            // "Contenido"; sent through the window system, it would be dropped if the modal dialog
            // blocked the help.
            clickThroughWindowSystem(help->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly));
            QTest::qWait(50);
            pageAfterClick = help->currentPage();
            // Continuing closes the template dialog, so the run goes on to its end dialog,
            // answered by the last step.
            dialog->findChild<QPushButton*>(QStringLiteral("BitBtnContinuar"))->click();
        })
        .then([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("Accept"))->click(); });  // the end of the run
    buttonOf(form, "BExportar")->click();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.problems().join(", ")));

    QCOMPARE(pageAfterClick, QStringLiteral("indice.html"));  // "Contenido" took the click
    QVERIFY(helpIsTheDialogsWindow);
    QVERIFY(besideTheDialog);
    QVERIFY2(help, "the help window outlives the dialog");
    QVERIFY(help->isVisible());
    QVERIFY(!help->parentWidget());
    // 1 is the flag of a completed run, so having the help open did not stop the export.
    QCOMPARE(form.resultFlag(), 1);
    form.close();
}

void WindowEdgesTest::placeBesideAvoidsTheDialog_data()
{
    QTest::addColumn<QRect>("dialog");
    QTest::addColumn<QRect>("screen");
    // The dialog where it opens on the small virtual screens of the tests and on a laptop.
    QTest::newRow("800x600") << QRect(368, 228, 369, 193) << QRect(0, 0, 800, 600);
    QTest::newRow("1024x768") << QRect(368, 228, 369, 193) << QRect(0, 0, 1024, 768);
    QTest::newRow("1920x1080") << QRect(775, 443, 369, 193) << QRect(0, 0, 1920, 1080);
    // With the dialog in the top-left corner nothing fits above or to its left, so the help must
    // go to its right or below it.
    QTest::newRow("dialog at the left edge") << QRect(0, 0, 369, 193) << QRect(0, 0, 1024, 768);
}

void WindowEdgesTest::placeBesideAvoidsTheDialog()
{
    QFETCH(QRect, dialog);
    QFETCH(QRect, screen);
    const QSize preferred(680, 560);
    // In the 800x600 row the dialog spans x 368 to 736, leaving 63 pixels to its right; the
    // preferred 680x560 fits on no side, so the result must shrink while staying at least 300x150.
    const QRect placed = shell::HelpWindow::placeBeside(dialog, screen, preferred);
    QVERIFY2(!placed.intersects(dialog), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y())
                                                        .arg(placed.width()).arg(placed.height())));
    // The placement is also bounded by the screen and by the preferred size, so shrinking is the
    // only way out when there is too little room.
    QVERIFY(screen.contains(placed));
    QVERIFY(placed.width() <= preferred.width() && placed.height() <= preferred.height());
    QVERIFY2(placed.width() >= 300 && placed.height() >= 150, "still big enough to read");
}

// Windows users press Enter; the window's buttons and the message's "Aceptar" take it when focused.
void WindowEdgesTest::enterOnAFocusedAceptarAnswers()
{
    ProgramFolder folder;
    TMForm form(profiles::rayuela(), folder.places(profiles::rayuela()));
    form.FormCreate({});
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Each button opens the file dialog titled "Archivo XML"; rejecting it brings up a message,
    // which its default button answers.
    for (const char* name : {"BExportar", "BImportar"}) {
        QPushButton* aceptar = buttonOf(form, name);
        aceptar->setFocus();
        QString opened;
        ModalDriver driver(3000);
        driver.then([&](QWidget* w) {
                  opened = w->windowTitle();
                  qobject_cast<QFileDialog*>(w)->reject();
              })
            .then([](QWidget* w) { qobject_cast<QMessageBox*>(w)->defaultButton()->click(); });
        // Sent to the window handle, the key goes where a person's would: to the button that holds
        // focus.
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
        // Polled rather than checked once, so the modal sequence may finish after keyClick
        // returns.
        QTRY_VERIFY2(driver.allAnswered(), qPrintable(QLatin1String(name) + driver.problems().join(", ")));
        QCOMPARE(opened, QStringLiteral("Archivo XML"));
    }
    form.close();

    // Both the main Return key and the keypad's Enter must answer the message.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QWidget owner;
        owner.show();
        // tell opens a modal message box over owner and returns only when it has been answered.
        shell::QtPerson person(&owner, QStringLiteral("Tessaro"));
        bool focused = false;
        ModalDriver driver(3000);
        driver.then([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            box->activateWindow();
            // Only the active window receives the key, so the box is activated and waited for
            // first.
            if (!QTest::qWaitForWindowActive(box))
                return;  // not answered: the watchdog closes it and the test fails
            box->defaultButton()->setFocus();
            // Recorded before the key is pressed, so a failure shows whether focus or the key
            // itself went wrong.
            focused = box->focusWidget() == box->defaultButton();
            QTest::keyClick(box->windowHandle(), key);
        });
        person.tell("Proceso finalizado", "ASIGNOMT: 1 fila");
        QVERIFY2(driver.allAnswered(), qPrintable(driver.problems().join(", ")));
        QVERIFY(focused);
    }
}

void WindowEdgesTest::messagesAndFileDialogUseTheWindowFont()
{
    ProgramFolder folder;
    TMForm form(profiles::yedra(), folder.places(profiles::yedra()));
    form.FormCreate({});
    form.show();
    QFont messageFont, fileDialogFont, fileListFont;
    ModalDriver driver;
    driver.then([&](QWidget* w) {
              // Both fonts are read while the dialog is open, then rejected; the cancelled import
              // then shows a message.
              fileDialogFont = w->font();
              fileListFont = w->findChild<QTreeView*>(QStringLiteral("treeView"))->font();
              qobject_cast<QFileDialog*>(w)->reject();
          })
        .then([&](QWidget* w) {
            // qt_msgbox_label is the name QMessageBox gives its text label.
            messageFont = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font();
            qobject_cast<QMessageBox*>(w)->defaultButton()->click();
        });
    buttonOf(form, "BImportar")->click();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.problems().join(", ")));
    QVERIFY2(sameFont(messageFont, form.font()), qPrintable(messageFont.toString() + " / " + form.font().toString()));
    QVERIFY(sameFont(fileDialogFont, form.font()));
    QVERIFY(sameFont(fileListFont, form.font()));
}

void WindowEdgesTest::fileDialogSpeaksSpanishAndHidesResultDocumentsFromExportar()
{
    ProgramFolder folder;
    const app::Places places = folder.places(profiles::rayuela());
    QDir(folder.dir.path()).mkdir(QStringLiteral("carpeta"));
    // Empty files: an exchange document and two result documents whose names differ in case,
    // including an upper-case extension, which the Exportar dialog must still hide.
    for (const char* name : {"escuela.xml", "ResultadoHorvanescuela.xml", "resultadohorvanotra.XML"}) {
        QFile file(folder.file(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TMForm form(profiles::rayuela(), places);
    // A larger font than the window's own, as a desktop's may be: Qt's default column widths then cut
    // the Spanish headers.
    QFont large(QStringLiteral("DejaVu Sans"));
    large.setPixelSize(16);
    form.setFont(large);
    form.FormCreate({});
    form.show();

    struct Seen {
        QStringList names, types, cutHeaders;
        QString fileNameLabel;
    };
    const QString where = folder.dir.path();
    // seen is captured by reference, so exportar and importar must outlive the driver; typed is
    // copied into each step.
    const auto lookAt = [&](Seen& seen, QString typed) {
        return [&seen, typed, where](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            dialog->setDirectory(where);
            // Detail view shows the size, type and date columns, whose headers are measured below.
            dialog->setViewMode(QFileDialog::Detail);
            seen.names = listedNames(dialog);
            seen.fileNameLabel = dialog->labelText(QFileDialog::FileName);
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                seen.types << view->model()->index(row, 2, view->rootIndex()).data().toString();
            QTest::qWait(50);  // the columns are fitted once the dialog is on screen
            QHeaderView* header = view->header();
            // Column 0, the name, is skipped; only the columns that follow it are checked for cut
            // titles.
            for (int column = 1; column < header->count(); ++column) {
                const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
                // The title and the margins the style draws on both sides of it.
                const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin);
                if (header->sectionSize(column) < header->fontMetrics().horizontalAdvance(title) + margins)
                    seen.cutHeaders << title + " " + QString::number(header->sectionSize(column));
            }
            // A hidden name can still be typed and opened, which the exportar case relies on.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
        };
    };
    Seen exportar, importar;
    ModalDriver driver;
    // The message after the first dialog rejects the result document, which holds no exchange
    // data.
    driver.then(lookAt(exportar, folder.file("ResultadoHorvanescuela.xml")))
        .then([](QWidget* w) { qobject_cast<QMessageBox*>(w)->defaultButton()->click(); })  // not an exchange document
        .then(lookAt(importar, folder.file("escuela.xml")))
        .then([](QWidget* w) { qobject_cast<QMessageBox*>(w)->defaultButton()->click(); });
    buttonOf(form, "BExportar")->click();
    // Typed, a result document is still taken: it was the person's choice.
    QCOMPARE(QString::fromStdString(form.archivoXML().string()), folder.file("ResultadoHorvanescuela.xml"));
    buttonOf(form, "BImportar")->click();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.problems().join(", ")));

    // Exportar hides both result documents, whatever their case; Importar lists all four.
    QCOMPARE(exportar.names, (QStringList{"carpeta", "escuela.xml"}));
    QCOMPARE(importar.names, (QStringList{"ResultadoHorvanescuela.xml", "carpeta", "escuela.xml", "resultadohorvanotra.XML"}));
    QVERIFY2(exportar.types.contains(QStringLiteral("Carpeta")), qPrintable(exportar.types.join(", ")));
    QVERIFY2(exportar.types.contains(QStringLiteral("Documento XML")), qPrintable(exportar.types.join(", ")));
    QVERIFY2(exportar.cutHeaders.isEmpty(), qPrintable(exportar.cutHeaders.join(", ")));
    QCOMPARE(exportar.fileNameLabel, QStringLiteral("Nombre de archivo:"));  // one word for a file
    form.close();
}

void WindowEdgesTest::resultDocumentNames()
{
    // Matching ignores case in both the prefix and the extension; another extension, or a name
    // with only part of the prefix, is not a result document.
    QVERIFY(shell::isResultDocumentName(QStringLiteral("ResultadoHorvancentro.xml")));
    QVERIFY(shell::isResultDocumentName(QStringLiteral("RESULTADOHORVANcentro.XML")));
    QVERIFY(!shell::isResultDocumentName(QStringLiteral("centro.xml")));
    QVERIFY(!shell::isResultDocumentName(QStringLiteral("ResultadoHorvancentro.dbf")));
    QVERIFY(!shell::isResultDocumentName(QStringLiteral("Resultado.xml")));
}

QTEST_MAIN(WindowEdgesTest)
#include "window_edges_test.moc"
