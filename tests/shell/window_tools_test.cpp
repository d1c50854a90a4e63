// The window's own tools, driven as a person drives them with the real dialogs: the end of a run with
// its losses, the report window, undo from "Deshacer" and from "Copias anteriores", the question before
// replacing tables, and errors that say what to do next.
#include "modal_driver.h"
#include "shell/application.h"
#include "shell/help_window.h"
#include "shell/report_window.h"
#include "shell/run_end_dialog.h"
#include "shell/window_settings.h"
#include "window_test_support.h"

#include "cli/cli_run.h"
#include "dbf/native_file.h"
#include "inbound_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

#include <fstream>
#include <map>
#include <sstream>

using shell::TMForm;
using namespace window_test;

namespace {

QString plain(QString text) { return text.remove(QChar(0x200B)).remove(QChar(0x2060)); }

template <class W = QPushButton>
W* child(QWidget* w, const char* name)
{
    return w ? w->findChild<W*>(QLatin1String(name)) : nullptr;
}

// Every file under a folder, kept copies included, with its bytes.
std::map<std::string, std::string> everyFile(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).string()] = inbound_test::readFile(entry.path());
    return files;
}

// The working tables themselves: the folder's own .DBF files.
std::map<std::string, std::string> liveTables(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> tables;
    for (const auto& [name, bytes] : inbound_test::snapshot(folder))
        if (name.ends_with(".DBF"))
            tables[name] = bytes;
    return tables;
}

ModalDriver::Step typeFileName(const QString& name)
{
    return [=](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog)
            return;
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

ModalDriver::Step click(const char* button, QString* seen = nullptr)
{
    return [=](QWidget* w) {
        if (seen) {
            if (auto* box = qobject_cast<QMessageBox*>(w))
                *seen = plain(box->text());
        }
        if (auto* b = child(w, button))
            b->click();
        else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            for (QAbstractButton* any : box->buttons())
                if (any->text() == QLatin1String(button))
                    any->click();
        }
    };
}

// A small school: two teachers, one template, so no template dialog.
std::string school(bool withSecondTeacher, bool twoTemplates = false)
{
    std::vector<inbound_test::Values> teachers{{"E1", "2001", "", "Ana", "Bel", "Cruz"}};
    if (withSecondTeacher)
        teachers.push_back({"E2", "2002", "", "Luis", "Gil", "Paz"});
    if (twoTemplates)
        return inbound_test::exchangeXml({
            {"EMPLEADOS", teachers},
            {"JORNADAS_ESCOLARES",
             {{"J1", "Jornada de mañana", "01/09/2024", "30/06/2025"}, {"J2", "Jornada de tarde", "16/09/2024", "20/06/2025"}}},
            {"TRAMOS_HORARIOS", {{"T1", "1ª", "510", "565", "J1"}, {"T2", "1ª tarde", "960", "1015", "J2"}}},
        });
    return inbound_test::exchangeXml({
        {"MATERIAS", {{"1", "M1", "Lengua"}, {"1", "M2", "Matemáticas"}}},
        {"EMPLEADOS", teachers},
        {"DEPENDENCIAS", {{"A1", "Aula 1"}}},
        {"CURSOS_DEL_CENTRO", {{"1", "1 ESO"}}},
        {"UNIDADES", {{"U1", "1 ESO A", "1"}}},
        {"JORNADAS_ESCOLARES", {{"J1", "Jornada de mañana", "01/09/2024", "30/06/2025"}}},
        {"TRAMOS_HORARIOS", {{"T1", "1ª", "510", "565", "J1"}}},
    });
}

// The program folder with its level table and a Wine prefix whose C:\HTEMP holds the working tables.
struct Installed {
    ProgramFolder folder;
    app::Places places;
    Installed()
    {
        const std::filesystem::path root = folder.dir.path().toStdString();
        places = {root, root / "wine" / "drive_c" / "HTEMP", root / "NIVELEX.DBF", root / "Horvane.ini"};
        std::filesystem::create_directories(places.workingDirectory);
        inbound_test::writeLevelTable(places.levelTable, {{1, "ESO", "Secundaria"}});
    }
    QString document(const char* name, const std::string& xml) const
    {
        const QString path = folder.file(QLatin1String(name));
        inbound_test::writeFile(path.toStdString(), xml);
        return path;
    }
};

// Presses `button` of the window with `driver` answering its dialogs; the driver ends with the press, so
// the next one sees only its own dialogs.
void pressWith(TMForm& form, const char* button, ModalDriver* driver)
{
    std::unique_ptr<ModalDriver> owned(driver);
    buttonOf(form, button)->click();
    QVERIFY2(driver->allAnswered(), qPrintable(driver->problems().join(", ")));
}

}  // namespace

class WindowToolsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void sampleRunShowsLossAndSavesTheCommandLineReport();
    void undoFromTheRunEndAndFromKeptCopies();
    void changesAreAskedBeforeReplacing();
    void templateIsChosenOnceWithTheQuestion();
    void errorsSayWhatToDo_data();
    void errorsSayWhatToDo();
    void errorHelpOpensItsTopic();
    void outboundRunNamesTheResultDocument();
    void cancelledChangesInEmbeddedModeWriteTheFlagOfNoRun();
    void workingFolderIsShownAndChosen();
    void fileDialogOpensInTheLastFolderUsed();
};

void WindowToolsTest::initTestCase()
{
    QVERIFY(shell::installSpanishTranslations(*qobject_cast<QApplication*>(QCoreApplication::instance())));
}

void WindowToolsTest::init()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tessaro"), QStringLiteral("ventana")).clear();
}

// The sample school through the window: 2 subject lines of a course without groups did not arrive. The
// end says so with a warning and the count; the report window opens at them, resizes, and saves the
// same report as the command line's --informe.
void WindowToolsTest::sampleRunShowsLossAndSavesTheCommandLineReport()
{
    Installed installed;
    std::filesystem::copy_file(LEVEL_TABLE, installed.places.levelTable, std::filesystem::copy_options::overwrite_existing);
    const QString document = installed.folder.file(QStringLiteral("centro.xml"));
    std::filesystem::copy_file(SAMPLE_DIR "/centro.xml", document.toStdString());
    const QString saved = installed.folder.file(QStringLiteral("informe-ventana.txt"));

    TMForm form(profiles::rayuela(), installed.places);
    form.FormCreate({});
    form.show();
    QString loss, reportText, status;
    bool warningIcon = false, undoOffered = true;
    QSize reportSize;
    pressWith(form, "BExportar", &(new ModalDriver)->then(typeFileName(document))
        .then([](QWidget* w) {
            auto* combo = child<QComboBox>(w, "ComboBoxPlantilla");
            combo->setCurrentIndex(combo->findText(QStringLiteral("4711")));
            child(w, "BitBtnContinuar")->click();
        })
        .then([&](QWidget* w) {
            loss = plain(child<QLabel>(w, "RunEndLoss") ? child<QLabel>(w, "RunEndLoss")->text() : QString());
            for (auto* label : w->findChildren<QLabel*>())
                warningIcon |= !label->pixmap().isNull();
            undoOffered = child(w, "Undo") != nullptr;  // a first import kept no copy
            child(w, "ShowReport")->click();             // the report window's steps run meanwhile
            child(w, "Accept")->click();
        })
        .then([&](QWidget* w) {
            auto* report = qobject_cast<shell::ReportWindow*>(w);
            QVERIFY(report);
            report->resize(900, 640);
            reportText = report->view()->toPlainText();
            child(w, "SaveReport")->click();
            status = plain(child<QLabel>(w, "ReportStatus")->text());
            reportSize = report->size();
            report->reject();
        })
        .then(typeFileName(saved)));

    const QString expectedLoss =
        QStringLiteral("2 datos no han llegado a Horvane: materias cuyo curso no tiene grupos (sin oferta en ASIGT).");
    QCOMPARE(loss, expectedLoss);
    QVERIFY(warningIcon);
    QVERIFY(!undoOffered);
    // What did not arrive first and marked, then the notices, then the rows per table.
    QVERIFY2(reportText.startsWith(QStringLiteral("⚠ ") + expectedLoss.chopped(1)), qPrintable(reportText.left(200)));
    const qsizetype lostRecord = reportText.indexOf(QStringLiteral("MATERIAS, registro 94, «Ámbito Lingüístico y Social»"));
    const qsizetype notice = reportText.indexOf(QStringLiteral("Materias con el mismo nombre que una anterior (comparten su fila) (42)"));
    const qsizetype rows = reportText.indexOf(QStringLiteral("Filas escritas por tabla:"));
    QVERIFY2(0 < lostRecord && lostRecord < notice && notice < rows, qPrintable(reportText.left(600)));
    QCOMPARE(status, QStringLiteral("Informe guardado en ") + saved);
    QCOMPARE(form.resultFlag(), 1);
    QCOMPARE(reportSize, QSize(900, 640));
    QCOMPARE(shell::WindowSettings().reportSize(), QSize(900, 640));

    // The command line on the same document and level table, into a working folder of its own.
    const std::filesystem::path prefix = installed.folder.dir.path().toStdString() + "/cli-wine";
    std::filesystem::create_directories(prefix / "drive_c" / "HTEMP");
    qputenv("WINEPREFIX", QByteArray::fromStdString(prefix.string()));
    const std::string cliReport = installed.folder.file(QStringLiteral("informe-cli.txt")).toStdString();
    std::ostringstream out, err;
    const int status3 = cli::runCli({"exportar", document.toStdString(), "--plantilla", "4711", "--niveles",
                                     installed.places.levelTable.string(), "--informe", cliReport},
                                    profiles::rayuela(), out, err, false);
    qunsetenv("WINEPREFIX");
    QCOMPARE(status3, 3);
    QCOMPARE(inbound_test::readFile(saved.toStdString()), inbound_test::readFile(cliReport));
}

// An import that replaced tables offers "Deshacer": one confirmation and the earlier tables are back,
// byte for byte. "Copias anteriores" then lists the tables the undo set aside and restores them.
void WindowToolsTest::undoFromTheRunEndAndFromKeptCopies()
{
    Installed installed;
    const std::filesystem::path& htemp = installed.places.workingDirectory;
    const QString first = installed.document("primero.xml", school(true));
    const QString second = installed.document("segundo.xml", school(false));
    shell::WindowSettings().setAskBeforeReplacing(false);

    TMForm form(profiles::rayuela(), installed.places);
    form.FormCreate({});
    form.show();
    pressWith(form, "BExportar", &(new ModalDriver)->then(typeFileName(first)).then(click("Accept")));
    const auto before = liveTables(htemp);
    QVERIFY(before.contains("PROFT.DBF"));

    QString undoQuestion;
    pressWith(form, "BExportar", &(new ModalDriver)->then(typeFileName(second))
        .then(click("Undo"))
        .then(click("Deshacer", &undoQuestion))
        .then(click("CloseReport")));
    QVERIFY2(undoQuestion.contains(QStringLiteral("Las tablas actuales se guardan como una copia más; podrá volver a ellas")),
             qPrintable(undoQuestion));
    QVERIFY(liveTables(htemp) == before);
    QCOMPARE(inbound_test::readRows(htemp / "PROFT.DBF", {"X_EMPLEADO"}).size(), std::size_t{2});

    // An older copy that lost a table on the way: listed, marked, not offered for restoring.
    const std::filesystem::path damaged = htemp / "Tablas anteriores" / "2020-01-01_08-00-00";
    std::filesystem::create_directories(damaged);
    std::filesystem::copy_file(htemp / "PROFT.DBF", damaged / "PROFT.DBF");

    // The undo kept the second run's tables as the newest copy: restore it from "Copias anteriores".
    QStringList listed;
    bool restoreEnabled = false, incompleteRestorable = true;
    pressWith(form, "BCopias", &(new ModalDriver)->then([&](QWidget* w) {
            auto* list = child<QTreeWidget>(w, "KeptCopyList");
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                listed << list->topLevelItem(i)->text(0) + QStringLiteral(" | ") + list->topLevelItem(i)->text(1);
            list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
            incompleteRestorable = child(w, "Restore")->isEnabled();
            list->setCurrentItem(list->topLevelItem(0));
            restoreEnabled = child(w, "Restore")->isEnabled();
            child(w, "Restore")->click();
        })
        .then(click("Restaurar"))
        .then(click("CloseReport")));
    // The first run's empty folder kept nothing: the second run's tables, the undo's, the damaged one.
    QCOMPARE(listed.size(), 3);
    QCOMPARE(listed[2], QStringLiteral("01/01/2020 08:00:00 | 1 tabla — incompleta"));
    QVERIFY(!incompleteRestorable);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d \\| 9 tablas$")).match(listed[0]).hasMatch(),
             qPrintable(listed.join("; ")));
    QVERIFY(restoreEnabled);
    QCOMPARE(inbound_test::readRows(htemp / "PROFT.DBF", {"X_EMPLEADO"}).size(), std::size_t{1});
}

// A document that removes a teacher is shown before anything is replaced; "Cancelar" leaves every
// file as it was. A first import, and a run after "No volver a preguntar", go on without asking.
void WindowToolsTest::changesAreAskedBeforeReplacing()
{
    Installed installed;
    const std::filesystem::path& htemp = installed.places.workingDirectory;
    const QString first = installed.document("primero.xml", school(true));
    const QString second = installed.document("segundo.xml", school(false));
    TMForm form(profiles::rayuela(), installed.places);
    form.FormCreate({});
    form.show();

    pressWith(form, "BExportar", &(new ModalDriver)->then(typeFileName(first)).then(click("Accept")));

    const auto before = everyFile(htemp);
    QString counts, details;
    pressWith(form, "BExportar", &(new ModalDriver)->then(typeFileName(second)).then([&](QWidget* w) {
        counts = child<QLabel>(w, "ChangesCounts")->text();
        child(w, "ShowChanges")->click();
        details = w->findChild<QPlainTextEdit*>(QStringLiteral("ChangesDetails"))->toPlainText();
        child(w, "Cancel")->click();
    }));
    QVERIFY2(counts.contains(QLatin1String("Profesores: 0 nuevos, 1 quitado, 0 cambiados")), qPrintable(counts));
    QVERIFY2(details.contains(QLatin1String("baja")), qPrintable(details));
    QVERIFY(everyFile(htemp) == before);

    pressWith(form, "BExportar", &(new ModalDriver)->then(typeFileName(second))
        .then([](QWidget* w) {
            child<QCheckBox>(w, "DontAskAgain")->setChecked(true);
            child(w, "Proceed")->click();
        })
        .then(click("Accept")));
    QCOMPARE(inbound_test::readRows(htemp / "PROFT.DBF", {"X_EMPLEADO"}).size(), std::size_t{1});
    QVERIFY(!shell::WindowSettings().askBeforeReplacing());

    pressWith(form, "BExportar", &(new ModalDriver)->then(typeFileName(first)).then(click("Accept")));
    QCOMPARE(inbound_test::readRows(htemp / "PROFT.DBF", {"X_EMPLEADO"}).size(), std::size_t{2});
}

// With two templates the person chooses once: the preview asks, the run takes the same choice.
void WindowToolsTest::templateIsChosenOnceWithTheQuestion()
{
    Installed installed;
    const QString first = installed.document("primero.xml", school(true, true));
    const QString second = installed.document("segundo.xml", school(false, true));
    TMForm form(profiles::rayuela(), installed.places);
    form.FormCreate({});
    form.show();
    const auto chooseAfternoon = [](QWidget* w) {
        w->findChild<QComboBox*>(QStringLiteral("ComboBoxPlantilla"))->setCurrentIndex(1);
        child(w, "BitBtnContinuar")->click();
    };
    pressWith(form, "BExportar", &(new ModalDriver)->then(typeFileName(first)).then(chooseAfternoon).then(click("Accept")));
    // A second template dialog after "Continuar" would come unasked and fail the driver.
    pressWith(form, "BExportar",
              &(new ModalDriver)->then(typeFileName(second)).then(chooseAfternoon).then(click("Proceed")).then(click("Accept")));
    QCOMPARE(form.plantillaElegida(), std::string("J2"));
    const auto periodos = inbound_test::readRows(installed.places.workingDirectory / "PERIODOS.DBF", {"CJORNADA"});
    QCOMPARE(periodos.size(), std::size_t{1});
    QCOMPARE(qs(periodos[0][0]), QStringLiteral("J2"));
    QCOMPARE(inbound_test::readRows(installed.places.workingDirectory / "PROFT.DBF", {"X_EMPLEADO"}).size(), std::size_t{1});
}

void WindowToolsTest::errorsSayWhatToDo_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("helpPage");
    QTest::newRow("held table") << "held" << "BExportar" << "La tabla PROFT.DBF está en uso por otro programa."
                                << "Cierre las tablas en Horvane" << "mensajes.html#en-uso";
    QTest::newRow("no SOLUC") << "nosoluc" << "BImportar"
                              << "No existe la tabla SOLUC.DBF en la carpeta C:\\HTEMP."
                              << "Resuelva primero el horario en Horvane" << "mensajes.html#soluc";
    QTest::newRow("result document chosen to import")
        << "result" << "BExportar" << "El documento no contiene datos del centro para Horvane."
        << "elija el documento que exportó del sistema de gestión" << "mensajes.html#resultado";
}

// Each error keeps its own first sentence, names paths as Horvane does (C:\HTEMP) and adds the next
// step and that no table changed. The held table is reported before any template dialog.
void WindowToolsTest::errorsSayWhatToDo()
{
    QFETCH(QString, situation);
    QFETCH(QString, button);
    QFETCH(QString, first);
    QFETCH(QString, next);
    QFETCH(QString, helpPage);

    Installed installed;
    const std::filesystem::path& htemp = installed.places.workingDirectory;
    ScriptedPerson person;
    TMForm form(profiles::rayuela(), installed.places, {}, &person);
    form.FormCreate({});
    person.answers.push_back(installed.document("primero.xml", school(true)).toStdString());
    buttonOf(form, "BExportar")->click();
    QCOMPARE(person.told, QStringList{"Proceso finalizado"});

    std::optional<tables::NativeFile> holder;
    QString document = installed.folder.file(QStringLiteral("primero.xml"));
    if (situation == QLatin1String("held")) {
        holder.emplace(htemp / "PROFT.DBF", tables::NativeFile::Mode::Read);
        QVERIFY(holder->tryLock(false));  // as Horvane holds an open table
    } else if (situation == QLatin1String("result")) {
        document = installed.document("ResultadoHorvanprimero.xml",
                                      inbound_test::exchangeXml({{"HORARIOS_REGULARES", {{"E1", "1", "T1"}}}}));
    }
    const auto before = everyFile(htemp);
    person.answers.push_back(document.toStdString());
    buttonOf(form, button.toUtf8().constData())->click();

    QCOMPARE(person.errors.size(), 1);
    const QString shown = person.errors.constFirst();
    QVERIFY2(shown.startsWith(first + QStringLiteral("\n\n")), qPrintable(shown));
    QVERIFY2(shown.contains(next), qPrintable(shown));
    QVERIFY2(shown.endsWith(QLatin1String("No se ha cambiado ninguna tabla.")), qPrintable(shown));
    QCOMPARE(person.helpPages, QStringList{helpPage});
    QCOMPARE(person.changesAsked, 0);
    QVERIFY(everyFile(htemp) == before);
}

// "Ayuda" on an error opens the page that explains it, at its section.
void WindowToolsTest::errorHelpOpensItsTopic()
{
    Installed installed;
    TMForm form(profiles::yedra(), installed.places);
    form.FormCreate({});
    form.show();
    QStringList buttons;
    pressWith(form, "BImportar", &(new ModalDriver)->then(typeFileName(installed.document("vacio.xml", inbound_test::exchangeXml({}))))
        .then([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QLatin1String("Ayuda"))
                    b->click();
        }));
    QCOMPARE(buttons, (QStringList{"Aceptar", "Ayuda"}));
    QVERIFY(form.helpWindow()->isVisible());
    QCOMPARE(form.helpWindow()->currentPage(), QStringLiteral("mensajes.html"));
    form.close();
}

// The outbound run's end names the result document and its folder as the person knows them.
void WindowToolsTest::outboundRunNamesTheResultDocument()
{
    ScriptedPerson person;
    FakeRuns runs;
    runs.answer = QStringLiteral("finished");
    Installed installed;
    shell::Conversions conversions = runs.conversions();
    const std::filesystem::path result = installed.places.workingDirectory.parent_path() / "Escuela" / "ResultadoHorvanx.xml";
    conversions.outbound = [&](const outbound::OutboundRequest&) {
        outbound::OutboundResult done{outbound::OutboundOutcome::Finished, {}};
        done.report.resultFile = result;
        return done;
    };
    TMForm form(profiles::rayuela(), installed.places, conversions, &person);
    form.FormCreate({});
    person.answers.push_back(installed.folder.file(QStringLiteral("x.xml")).toStdString());
    buttonOf(form, "BImportar")->click();
    QCOMPARE(person.ends.size(), std::size_t{1});
    QCOMPARE(qs(person.ends[0].placeLine),
             QStringLiteral("El documento de resultado ResultadoHorvanx.xml está en la carpeta C:\\Escuela"));
    QCOMPARE(person.ends[0].report.folder, result.parent_path());
    QVERIFY(!person.ends[0].offerUndo);
}

// Inside Horvane, "Cancelar" ends the run as one that did not complete: flag 0, the window closes, the
// tables stay; and the end of a completed run there offers no undo.
void WindowToolsTest::cancelledChangesInEmbeddedModeWriteTheFlagOfNoRun()
{
    Installed installed;
    const QString first = installed.document("primero.xml", school(true));
    const QString second = installed.document("segundo.xml", school(false));
    const auto run = [&](const QString& document, bool embedded, shell::ChangesAnswer answer) {
        ScriptedPerson person;
        person.changesAnswer = answer;
        person.answers.push_back(document.toStdString());
        TMForm form(profiles::rayuela(), installed.places, {}, &person);
        // Embedded without an automatic run: a command word that names none.
        form.FormCreate(app::parseCommandLine(embedded ? std::vector<std::string>{"sincronizar", "1A2B"}
                                                       : std::vector<std::string>{}));
        form.show();
        buttonOf(form, "BExportar")->click();
        form.close();
        return person;
    };
    run(first, false, {});
    const auto before = everyFile(installed.places.workingDirectory);

    const ScriptedPerson cancelled = run(second, true, {false, true});
    QCOMPARE(cancelled.changesAsked, 1);
    QVERIFY(cancelled.ends.empty());
    QCOMPARE(installed.folder.ini(), iniWith(0));
    QVERIFY(everyFile(installed.places.workingDirectory) == before);

    const ScriptedPerson completed = run(second, true, {true, true});
    QCOMPARE(completed.ends.size(), std::size_t{1});
    QVERIFY2(!completed.ends[0].offerUndo, "Horvane has been told the run completed");
    QCOMPARE(installed.folder.ini(), iniWith(1));
}

// The lower band names the working-table folder as Horvane does; "Cambiar…" takes a Wine prefix,
// remembers it, and refuses a folder that is none.
void WindowToolsTest::workingFolderIsShownAndChosen()
{
    Installed installed;
    ScriptedPerson person;
    TMForm form(profiles::rayuela(), installed.places, {}, &person);
    form.FormCreate({});
    auto* label = form.findChild<QLabel*>(QStringLiteral("LabelTablas"));
    const QString wine = installed.folder.file(QStringLiteral("wine"));
    QCOMPARE(plain(label->text()), QStringLiteral("Tablas de trabajo: C:\\HTEMP (Wine: %1)").arg(wine));

    const std::filesystem::path other = installed.folder.file(QStringLiteral("horvane-wine")).toStdString();
    std::filesystem::create_directories(other / "drive_c");
    person.prefixAnswer = other;
    buttonOf(form, "BCarpeta")->click();
    QCOMPARE(form.places().workingDirectory, other / "drive_c" / "HTEMP");
    QCOMPARE(shell::WindowSettings().winePrefix(), qs(other.string()));
    QVERIFY2(plain(label->text()).contains(QStringLiteral("No existe: elija con «Cambiar…» la carpeta de Wine")),
             qPrintable(label->text()));

    person.prefixAnswer = installed.folder.dir.path().toStdString() + "/Escuela";
    buttonOf(form, "BCarpeta")->click();
    QCOMPARE(person.errors.size(), 1);
    QVERIFY2(person.errors[0].contains(QLatin1String("no es una carpeta de Wine")), qPrintable(person.errors[0]));
    QCOMPARE(form.places().workingDirectory, other / "drive_c" / "HTEMP");
}

// The folder of the last document is remembered across starts: the next window's file dialog opens there.
void WindowToolsTest::fileDialogOpensInTheLastFolderUsed()
{
    Installed installed;
    const QString school = installed.folder.file(QStringLiteral("Escuela"));
    QDir().mkpath(school);
    {
        TMForm form(profiles::rayuela(), installed.places);
        form.FormCreate({});
        form.show();
        pressWith(form, "BImportar",
                  &(new ModalDriver)->then(typeFileName(school + QStringLiteral("/centro.xml"))).then(click("Aceptar")));
    }
    TMForm next(profiles::rayuela(), installed.places);
    next.FormCreate({});
    next.show();
    QString opened;
    pressWith(next, "BImportar", &(new ModalDriver)->then([&](QWidget* w) {
                                     auto* dialog = qobject_cast<QFileDialog*>(w);
                                     opened = dialog->directory().absolutePath();
                                     dialog->reject();
                                 }).then(click("Aceptar")));
    QCOMPARE(opened, school);
}

QTEST_MAIN(WindowToolsTest)
#include "window_tools_test.moc"
