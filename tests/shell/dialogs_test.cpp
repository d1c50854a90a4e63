// Qt's own dialogs as the window shows them, offscreen: the file dialog, messages and the error
// dialog, driven the way a person answers them, and the flag written when the window closes.
#include "modal_driver.h"
#include "shell/application.h"
#include "shell/qt_person.h"
#include "shell/run_end_dialog.h"
#include "window_test_support.h"

#include "inbound_fixture.h"
#include "dbf/dbf_table.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

#include <set>

using shell::TMForm;
using namespace window_test;

namespace {

// What a modal window looked like at the moment it appeared, captured before a step answers it.
struct SeenDialog {
    QString kind, title, text, detailed;
    QStringList buttons;  // the answers; a details toggle is not one
    QString detailsToggle;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool busyCursor = false;
};

SeenDialog look(QWidget* w)
{
    SeenDialog seen;
    // The class name tells a QMessageBox apart from a RunEndDialog or any other window.
    seen.kind = QString::fromLatin1(w->metaObject()->className());
    seen.title = w->windowTitle();
    seen.busyCursor = QApplication::overrideCursor() != nullptr;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        // Stripping the zero-width space (U+200B) and the word joiner (U+2060) lets the tests
        // compare against plain path strings.
        seen.text = box->text().remove(QChar(0x200B)).remove(QChar(0x2060));  // break marks of long paths
        seen.detailed = box->detailedText();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) {
            // The details toggle is the button with ActionRole, so it is kept out of the answers
            // list.
            if (box->buttonRole(b) == QMessageBox::ActionRole)
                seen.detailsToggle = b->text();
            else
                seen.buttons << b->text();
        }
    }
    // The labels are read in a fixed order and any that are absent are skipped. The buttons are
    // read in findChildren order, which the test compares as the dialog's order.
    if (qobject_cast<shell::RunEndDialog*>(w)) {
        // The end of a run: its lines, and its buttons in order.
        QStringList lines;
        for (const char* name : {"RunEndMessage", "RunEndLoss", "RunEndPlace"})
            if (auto* label = w->findChild<QLabel*>(QLatin1String(name)))
                lines << label->text().remove(QChar(0x200B)).remove(QChar(0x2060));
        seen.text = lines.join(QLatin1Char('\n'));
        for (QPushButton* b : w->findChildren<QPushButton*>())
            seen.buttons << b->text();
    }
    return seen;
}

// The step copies the window into seen, which is captured by reference and so must outlive the
// driver. A message box is answered with its default button and any other window with its child
// named "Accept". A window with neither stays open.
ModalDriver::Step acceptMessage(SeenDialog& seen)
{
    return [&seen](QWidget* w) {
        seen = look(w);
        if (auto* box = qobject_cast<QMessageBox*>(w))
            box->defaultButton()->click();
        else if (auto* accept = w->findChild<QPushButton*>(QStringLiteral("Accept")))
            accept->click();
    };
}

// name is captured by value. The step types the name into the line edit of Qt's own (non-native)
// dialog and presses Open. Any window that is not a QFileDialog is left untouched.
ModalDriver::Step typeFileName(const QString& name)
{
    return [=](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog)
            return;
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    };
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cancelledDialogInEmbeddedMode();
    void typedNameOfMissingFile();
    void secondClickReusesEarlierPath();
    void errorDialog();
    void unwritableIniIsShownAndWindowCloses();
    void messageDetails();
    void realInboundRun();
    void inboundRunWithTwoTemplates();
};

void DialogsTest::initTestCase()
{
    // Translations are installed once for all tests; the Spanish button texts checked below, such
    // as "Aceptar", depend on them.
    QVERIFY(shell::installSpanishTranslations(*qobject_cast<QApplication*>(QCoreApplication::instance())));
}

// "exportar 1A2B" sets embedded mode with an automatic inbound run after show. Cancelling the file
// dialog leads to "No existe archivo", and the window closes with -1 written to the ini.
void DialogsTest::cancelledDialogInEmbeddedMode()
{
    ProgramFolder folder;
    TMForm form(profiles::rayuela(), folder.places(profiles::rayuela()));
    QSignalSpy closed(&form, &TMForm::closed);
    form.FormCreate(app::parseCommandLine({"exportar", "1A2B"}));

    QString title, filters, suffix, openText;
    // busy starts true, so the later check passes only if the dialog step actually ran and saw no
    // override cursor.
    bool anyFile = false, qtDialog = false, busy = true;
    SeenDialog message;
    ModalDriver driver;
    driver
        .then([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            filters = dialog->nameFilters().join(QLatin1Char('|'));
            suffix = dialog->defaultSuffix();
            anyFile = dialog->fileMode() == QFileDialog::AnyFile;
            qtDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
            openText = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->text();
            busy = QApplication::overrideCursor() != nullptr;
            dialog->reject();
        })
        .then(acceptMessage(message));
    form.show();
    // The automatic run starts from the event loop, so the test waits up to 20 seconds for closed.
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 20000);
    QVERIFY2(driver.allAnswered(), qPrintable(driver.problems().join(", ")));

    QCOMPARE(title, QStringLiteral("Archivo XML"));
    QCOMPARE(filters, QStringLiteral("*.xml"));
    QCOMPARE(suffix, QStringLiteral("xml"));
    QVERIFY(anyFile);
    QVERIFY(qtDialog);
    QVERIFY2(openText.contains(QLatin1String("Abrir")), qPrintable(openText));  // Qt's dialogs speak Spanish
    QVERIFY(!busy);
    QCOMPARE(message.kind, QStringLiteral("QMessageBox"));
    QCOMPARE(message.title, QStringLiteral("Tessaro"));
    QCOMPARE(message.text, QStringLiteral("No existe archivo"));
    QCOMPARE(message.buttons, QStringList{"Aceptar"});
    QVERIFY(message.detailsToggle.isEmpty());
    QCOMPARE(message.icon, QMessageBox::NoIcon);
    QVERIFY(form.archivoXML().empty());
    QCOMPARE(form.resultFlag(), -1);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!form.isVisible());
    QCOMPARE(folder.ini(), iniWith(-1));
}

// The yedra profile stands alone, with no command line: the outbound button asks for a file, and
// the missing file only brings up a message.
void DialogsTest::typedNameOfMissingFile()
{
    ProgramFolder folder;
    TMForm form(profiles::yedra(), folder.places(profiles::yedra()));
    form.FormCreate({});
    form.show();
    SeenDialog message;
    ModalDriver driver;
    driver.then(typeFileName(folder.file("no-existe"))).then(acceptMessage(message));
    buttonOf(form, "BImportar")->click();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.problems().join(", ")));

    QCOMPARE(message.title, QStringLiteral("Tessane"));
    // The path that was looked for, so a mistyped name shows.
    QCOMPARE(message.text, QStringLiteral("No existe archivo: ") + folder.file("no-existe.xml"));
    // The default extension is added to a typed name without one.
    QCOMPARE(QString::fromStdString(form.archivoXML().string()), folder.file("no-existe.xml"));
    // Stand-alone, the flag stays 0 and the window stays open after the message.
    QCOMPARE(form.resultFlag(), 0);
    QVERIFY(form.isVisible());
}

void DialogsTest::secondClickReusesEarlierPath()
{
    ProgramFolder folder;
    const QString school = folder.file("escuela.xml");
    // An empty file is enough: the run stops at the missing level table before using the document.
    QFile(school).open(QIODevice::WriteOnly);
    TMForm form(profiles::rayuela(), folder.places(profiles::rayuela()));  // the real runs
    form.FormCreate({});
    form.show();

    SeenDialog first, second;
    QString secondDirectory, secondName;
    ModalDriver driver;
    // Four steps for two clicks: file dialog, message, then the second file dialog (inspected and
    // cancelled) and its message.
    driver.then(typeFileName(school))
        .then(acceptMessage(first))
        .then([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            secondDirectory = dialog->directory().absolutePath();
            secondName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            dialog->reject();
        })
        .then(acceptMessage(second));
    buttonOf(form, "BExportar")->click();
    buttonOf(form, "BExportar")->click();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.problems().join(", ")));

    // The level table is missing beside this program: the run got as far as that check both times,
    // so the second run found the document chosen in the first.
    const QString levelMessage = qs(profiles::rayuela().levelTableMessage);
    QCOMPARE(first.text, levelMessage);
    QCOMPARE(second.text, levelMessage);
    // Even though the second dialog was cancelled, the second run used the earlier path, as its
    // level-table message shows.
    QCOMPARE(secondDirectory, folder.dir.path());
    QCOMPARE(secondName, QStringLiteral("escuela.xml"));
    QCOMPARE(QString::fromStdString(form.archivoXML().string()), school);
    QCOMPARE(form.resultFlag(), 0);
    QVERIFY(form.isVisible());
}

// The fake run's "conversionerror" answer fails with a conversion message. "sincronizar" sets
// embedded mode without starting a run.
void DialogsTest::errorDialog()
{
    ProgramFolder folder;
    FakeRuns runs;
    runs.answer = QStringLiteral("conversionerror");
    TMForm form(profiles::rayuela(), folder.places(profiles::rayuela()), runs.conversions());
    form.FormCreate(app::parseCommandLine({"sincronizar", "1a2b"}));
    form.show();
    SeenDialog error;
    ModalDriver driver;
    driver.then(typeFileName(folder.file("escuela.xml"))).then(acceptMessage(error));
    buttonOf(form, "BExportar")->click();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.problems().join(", ")));

    // The error text is followed by a blank line and the statement that no table changed. It comes
    // with a critical icon, an "Ayuda" button beside "Aceptar", and the normal cursor.
    QCOMPARE(error.text, QStringLiteral("'12:3x' no es un valor entero válido.\n\nNo se ha cambiado ninguna tabla."));
    QCOMPARE(error.title, QStringLiteral("Tessaro"));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.buttons, (QStringList{"Aceptar", "Ayuda"}));
    QVERIFY2(!error.busyCursor, "the cursor is back to the default when the error shows");
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(form.resultFlag(), 0);
    QVERIFY(form.isVisible());
    // Closing in embedded mode writes the current flag, 0, to the ini.
    form.close();
    QCOMPARE(folder.ini(), iniWith(0));
}

void DialogsTest::unwritableIniIsShownAndWindowCloses()
{
    ProgramFolder folder;
    app::Places places = folder.places(profiles::rayuela());
    // The ini path points into a folder that does not exist, so writing the flag on close cannot
    // succeed.
    places.horvaneIni = places.executableDirectory / "no-existe" / "Horvane.ini";
    TMForm form(profiles::rayuela(), places);
    QSignalSpy closed(&form, &TMForm::closed);
    form.FormCreate(app::parseCommandLine({"sincronizar", "1A2B"}));
    form.show();
    // processEvents lets anything queued behind show run before BClose is clicked.
    QCoreApplication::processEvents();
    SeenDialog error;
    ModalDriver driver;
    driver.then(acceptMessage(error));
    buttonOf(form, "BClose")->click();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.problems().join(", ")));

    // Nothing ran here: the person reads that nothing changed, that Horvane was not told, and what to do.
    QCOMPARE(error.text, QStringLiteral("No se ha cambiado nada, pero no se pudo avisar a Horvane: no se pudo "
                                        "escribir el resultado en %1. Pida a quien administre el equipo permiso "
                                        "para modificar ese archivo.")
                             .arg(QString::fromStdString(places.horvaneIni.string())));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!form.isVisible());
}

// tell takes a short text and a detail: the detail goes into detailedText behind a toggle whose
// text starts with "Mostrar".
void DialogsTest::messageDetails()
{
    QWidget owner;
    shell::QtPerson person(&owner, QStringLiteral("Tessane"));
    SeenDialog seen;
    ModalDriver driver;
    driver.then(acceptMessage(seen));
    person.tell("Proceso finalizado", "ASIGNOMT: 12 filas");
    QVERIFY2(driver.allAnswered(), qPrintable(driver.problems().join(", ")));
    QCOMPARE(seen.text, QStringLiteral("Proceso finalizado"));
    QCOMPARE(seen.detailed, QStringLiteral("ASIGNOMT: 12 filas"));
    QCOMPARE(seen.buttons, QStringList{"Aceptar"});
    QVERIFY2(seen.detailsToggle.startsWith(QLatin1String("Mostrar")), qPrintable(seen.detailsToggle));
}

// The real inbound run behind the button: the document typed into Qt's file dialog becomes the
// working tables, and the end of the run counts what did not arrive, with the whole report behind it.
void DialogsTest::realInboundRun()
{
    ProgramFolder folder;
    const app::Places places = folder.places(profiles::rayuela());
    std::filesystem::create_directories(places.workingDirectory);
    // Even an empty level table lets this run go past the level check.
    inbound_test::writeLevelTable(places.levelTable, {});
    const QString school = folder.file("escuela.xml");
    // 22 subjects of a course without groups and a record too short to convert.
    std::vector<inbound_test::Values> subjects{{"1", "M1", "Lengua"}, {"1"}};
    for (int i = 3; i <= 23; ++i)
        subjects.push_back({"1", "M" + std::to_string(i), "Materia " + std::to_string(i)});
    inbound_test::writeFile(school.toStdString(),
                            inbound_test::exchangeXml({{"MATERIAS", subjects},
                                                       {"JORNADAS_ESCOLARES", {{"J1", "Jornada", "01/09/2024", "30/06/2025"}}}}));

    TMForm form(profiles::rayuela(), places);
    form.FormCreate({});
    form.show();
    SeenDialog message;
    QString report;
    ModalDriver driver;
    driver.then(typeFileName(school))
        .then([&](QWidget* w) {
            message = look(w);
            // ShowReport brings up the report window, which the next step reads and closes; Accept
            // then ends the run's dialog.
            w->findChild<QPushButton*>(QStringLiteral("ShowReport"))->click();
            w->findChild<QPushButton*>(QStringLiteral("Accept"))->click();
        })
        .then([&](QWidget* w) {
            report = w->findChild<QTextBrowser*>(QStringLiteral("ReportText"))->toPlainText();
            qobject_cast<QDialog*>(w)->reject();
        });
    buttonOf(form, "BExportar")->click();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.problems().join(", ")));

    // 29 is the total of the three causes: 22 subjects and 1 short record, as counted in the
    // report below, which leaves 6 for missing groups.
    QCOMPARE(message.text, QStringLiteral("Proceso finalizado\n29 datos no han llegado a Horvane: grupos de datos que el "
                                          "documento no trae; registros con datos pero con menos de 2 valores, no convertidos; materias cuyo curso no tiene "
                                          "grupos (sin oferta en ASIGT)."));
    QCOMPARE(message.title, QStringLiteral("Tessaro"));
    QCOMPARE(message.buttons, (QStringList{QStringLiteral("Ver lo que no ha llegado…"), "Aceptar"}));
    // The report is longer than these lines, so each one is checked as a fragment.
    for (const char* line : {"Proceso finalizado\nFilas escritas por tabla:\n  ASIGNOMT: 22 filas\n",
                             "Datos que no han llegado a Horvane:\n",
                             "  Registros con datos pero con menos de 2 valores, no convertidos: 1\n",
                             "  Materias cuyo curso no tiene grupos (sin oferta en ASIGT): 22\n",
                             "MATERIAS, registro 2, «1»: tiene menos de 2 datos y no se convierte\n",
                             "MATERIAS, registro 23, «Materia 23»: el curso «1» no tiene grupos\n"})
        QVERIFY2(report.contains(QString::fromUtf8(line)), line);
    // A finished run sets the flag to 1.
    QCOMPARE(form.resultFlag(), 1);
    auto asignomt = tables::DbfTable::open(places.workingDirectory / "ASIGNOMT.DBF", tables::OpenMode::Shared);
    QCOMPARE(asignomt.count(), std::size_t{22});
    asignomt.first();
    // The first row is Lengua's, and its COD field holds "Leng".
    QCOMPARE(QString::fromStdString(asignomt.text(asignomt.fieldIndex("COD"))), QStringLiteral("Leng"));
    // The table is closed so it is not held open when the temporary folder is removed.
    asignomt.close();
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(form.isVisible());
}

// The whole inbound run through the window with every real dialog: the file dialog, "Plantillas
// Horarias" where the second template is picked, and the closing message; all nine tables follow.
void DialogsTest::inboundRunWithTwoTemplates()
{
    ProgramFolder folder;
    const app::Places places = folder.places(profiles::rayuela());
    std::filesystem::create_directories(places.workingDirectory);
    inbound_test::writeLevelTable(places.levelTable, {{1, "ESO", "Secundaria"}});
    const QString school = folder.file("escuela.xml");
    inbound_test::writeFile(school.toStdString(),
                            inbound_test::exchangeXml({
                                {"MATERIAS", {{"1", "M1", "Lengua"}, {"1", "M2", "Matemáticas"}}},
                                {"EMPLEADOS", {{"E1", "2001", "", "Ana", "Bel", "Cruz"}}},
                                {"DEPENDENCIAS", {{"A1", "Aula 1"}}},
                                {"CURSOS_DEL_CENTRO", {{"1", "1 ESO"}}},
                                {"UNIDADES", {{"U1", "1 ESO A", "1"}}},
                                {"JORNADAS_ESCOLARES",
                                 {{"J1", "Jornada de mañana", "01/09/2024", "30/06/2025"},
                                  {"J2", "Jornada de tarde", "16/09/2024", "20/06/2025"}}},
                                {"TRAMOS_HORARIOS",
                                 {{"T1", "1ª", "510", "565", "J1"},
                                  {"T3", "2ª tarde", "1015", "1070", "J2"},
                                  {"T2", "1ª tarde", "960", "1015", "J2"}}},
                            }));

    TMForm form(profiles::rayuela(), places);
    form.FormCreate({});
    form.show();
    QString title;
    QStringList offered;
    SeenDialog message;
    ModalDriver driver;
    driver.then(typeFileName(school))
        .then([&](QWidget* w) {
            title = w->windowTitle();
            auto* combo = w->findChild<QComboBox*>(QStringLiteral("ComboBoxPlantilla"));
            auto* continuar = w->findChild<QPushButton*>(QStringLiteral("BitBtnContinuar"));
            if (!combo || !continuar)
                return;  // the watchdog closes it and the test fails below
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
            // Index 1 is J2, the afternoon template.
            combo->setCurrentIndex(1);
            continuar->click();
        })
        .then(acceptMessage(message));
    buttonOf(form, "BExportar")->click();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.problems().join(", ")));

    QCOMPARE(title, QStringLiteral("Plantillas Horarias"));
    QCOMPARE(offered, (QStringList{"J1", "J2"}));
    QVERIFY2(message.text.startsWith(QLatin1String("Proceso finalizado\n")), qPrintable(message.text));
    QCOMPARE(form.resultFlag(), 1);
    for (const char* table : {"ASIGNOMT", "PROFT", "AULAT", "CURSOST", "GRUPOST", "ASIGT", "DIASHORAST",
                              "DIASHORAST2", "PERIODOS"})
        QVERIFY2(std::filesystem::exists(places.workingDirectory / (std::string(table) + ".DBF")), table);

    // Only the second template's slots, in start order, and its dates.
    std::set<inbound_test::Values> afternoon;
    for (const auto& row : inbound_test::readRows(places.workingDirectory / "DIASHORAST.DBF",
                                                  {"CODDIHO", "HORADESDE", "HORAHASTA"}))
        afternoon.insert(row);
    // A set comparison ignores row order. The times are minutes from midnight: 960 is 16:00, 1015
    // is 16:55 and 1070 is 17:50. J1's slot T1 must be absent.
    QVERIFY(afternoon == (std::set<inbound_test::Values>{{"T2", "16:00", "16:55"}, {"T3", "16:55", "17:50"}}));
    const auto periodos =
        inbound_test::readRows(places.workingDirectory / "PERIODOS.DBF", {"CJORNADA", "JORNADA", "FECINI", "FECFIN"});
    // PERIODOS holds a single row: J2 with its own start and end dates, not J1's.
    QCOMPARE(periodos.size(), std::size_t{1});
    QCOMPARE(qs(periodos[0][0]), QStringLiteral("J2"));
    QCOMPARE(qs(periodos[0][1]), QStringLiteral("Jornada de tarde"));
    QCOMPARE(qs(periodos[0][2]), QStringLiteral("16/09/2024"));
    QCOMPARE(qs(periodos[0][3]), QStringLiteral("20/06/2025"));
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
