// The main window offscreen with a scripted person: its contents for both profiles, the command line,
// what the handlers make of each outcome of a run, the busy cursor, the result flag and help.
#include "shell/help_window.h"
#include "window_test_support.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

using shell::TMForm;
using namespace window_test;

namespace {

// Allows up to 4 per channel, so small rounding in the rendered gradients does not fail a sample.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4 && std::abs(a.blue() - b.blue()) <= 4;
}

}  // namespace

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void windowContents_data();
    void windowContents();
    void commandLine_data();
    void commandLine();
    void outcomes_data();
    void outcomes();
    void errorLeavesEarlierFlag();
    void templateChoiceWithNormalCursor();
    void startUpPutsBackTablesOfAStoppedRun();
    void help();
    void helpPagesAreWhole_data();
    void helpPagesAreWhole();
};

void MainFormTest::windowContents_data()
{
    QTest::addColumn<QString>("profile");
    // One row per profile; helpPagesAreWhole reuses these rows through windowContents_data.
    QTest::newRow("Tessaro") << QStringLiteral("rayuela");
    QTest::newRow("Tessane") << QStringLiteral("yedra");
}

void MainFormTest::windowContents()
{
    QFETCH(QString, profile);
    const profiles::Profile& p = profileNamed(profile);
    ProgramFolder folder;
    ScriptedPerson person;
    TMForm form(p, folder.places(p), {}, &person);

    QCOMPARE(form.objectName(), QStringLiteral("MForm"));
    QCOMPARE(form.windowTitle(), qs(p.windowCaption));
    // Equal minimum and maximum sizes fix the window at 632 by 266; together with the missing
    // maximize hint it cannot be resized.
    QCOMPARE(form.minimumSize(), QSize(632, 266));
    QCOMPARE(form.maximumSize(), QSize(632, 266));
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));

    struct Control {
        const char* name;
        const char* parent;
        QRect geometry;
        QString text;
    };
    // Geometries are relative to each control's parent. Draw3D3 starts at x 316, where Draw3D2 (1
    // + 315) ends. Draw3D1 starts at y 168, inside the last row of the 169-high panels.
    const Control controls[] = {
        {"Draw3D2", "MForm", {1, 0, 315, 169}, {}},
        {"Label3", "Draw3D2", {24, 24, 265, 57}, qs(p.inboundLabel)},
        {"BExportar", "Draw3D2", {96, 120, 89, 25}, QStringLiteral("Aceptar")},
        {"Draw3D3", "MForm", {316, 0, 317, 169}, {}},
        {"Label4", "Draw3D3", {8, 24, 305, 57}, qs(p.outboundLabel)},
        {"BImportar", "Draw3D3", {96, 120, 89, 25}, QStringLiteral("Aceptar")},
        {"Draw3D1", "MForm", {0, 168, 633, 97}, {}},
        {"Button1", "Draw3D1", {48, 40, 75, 25}, QStringLiteral("F1 Ayuda")},
        {"BClose", "Draw3D1", {256, 32, 89, 25}, QStringLiteral("&Salir")},
    };
    for (const Control& c : controls) {
        auto* w = form.findChild<QWidget*>(QLatin1String(c.name));
        QVERIFY2(w, c.name);
        QCOMPARE(w->parentWidget()->objectName(), QLatin1String(c.parent));
        QCOMPARE(w->geometry(), c.geometry);
        // Both captions are bold 16-pixel Arial with word wrap.
        if (auto* label = qobject_cast<QLabel*>(w)) {
            QCOMPARE(label->text(), c.text);
            QVERIFY(label->wordWrap());
            QCOMPARE(label->font().family(), QStringLiteral("Arial"));
            QCOMPARE(label->font().pixelSize(), 16);
            QVERIFY(label->font().bold());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            QCOMPARE(button->text(), c.text);
        }
    }
    // The inbound caption must end in that word followed by a space.
    QVERIFY(qs(p.inboundLabel).endsWith(QLatin1String("Horvane ")));

    // The standard glyphs: OK on both run buttons, close on "&Salir", none on "F1 Ayuda".
    const auto glyph = [&](QStyle::StandardPixmap which) { return form.style()->standardIcon(which).pixmap(16).toImage(); };
    QCOMPARE(buttonOf(form, "BExportar")->icon().pixmap(16).toImage(), glyph(QStyle::SP_DialogOkButton));
    QCOMPARE(buttonOf(form, "BImportar")->icon().pixmap(16).toImage(), glyph(QStyle::SP_DialogOkButton));
    QCOMPARE(buttonOf(form, "BClose")->icon().pixmap(16).toImage(), glyph(QStyle::SP_DialogCloseButton));
    QVERIFY(buttonOf(form, "Button1")->icon().isNull());

    auto* version = form.findChild<QLabel*>(QStringLiteral("Label1"));
    QCOMPARE(version->text(), qs(p.versionLabel));
    QCOMPARE(version->pos(), QPoint(8, 72));
    QVERIFY(version->font().bold());
    QCOMPARE(version->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Being at least as wide as its size hint means the version text is not clipped.
    QVERIFY(version->width() >= version->sizeHint().width());

    // The gradients run from top to bottom through their middle colour.
    const QImage image = form.grab().toImage();
    struct Sample {
        QPoint at;
        QColor colour;
    };
    // The top panels are sampled at x 5 and x 620 on rows 0, 84 and 167 (top, middle, bottom). The
    // bottom panel is sampled at x 600 on rows 168, 216 and 264; 216 is 168 + 48, the middle of
    // its 97 rows.
    const Sample samples[] = {
        {{5, 0}, QColor(0xF9D37D)},     {{5, 84}, QColor(Qt::white)},    {{5, 167}, QColor(0xFFEEDD)},
        {{620, 0}, QColor(0xF9D37D)},   {{620, 84}, QColor(Qt::white)},  {{620, 167}, QColor(0xFFEEDD)},
        {{600, 168}, QColor(0xC2CDFE)}, {{600, 216}, QColor(0xCFF2FE)}, {{600, 264}, QColor(0xCCD8E6)},
    };
    for (const Sample& s : samples)
        QVERIFY2(near(image.pixelColor(s.at), s.colour),
                 qPrintable(QStringLiteral("%1,%2 is %3").arg(s.at.x()).arg(s.at.y()).arg(image.pixelColor(s.at).name())));

    // The right caption's letters keep clear of the window's right edge.
    for (int x = image.width() - 8; x < image.width(); ++x)
        for (int y = 24; y < 81; ++y)
            QVERIFY2(image.pixelColor(x, y).lightness() > 128, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
}

void MainFormTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("run");
    QTest::addColumn<bool>("closesItself");
    // ini is the expected ini content on close, empty when none is expected.
    QTest::addColumn<QByteArray>("ini");

    // Anything but exactly two arguments gives stand-alone mode with no run, no message and no
    // ini.
    QTest::newRow("none") << QStringList{} << false << "" << "" << false << QByteArray();
    QTest::newRow("one") << QStringList{"exportar"} << false << "" << "" << false << QByteArray();
    QTest::newRow("three") << QStringList{"exportar", "1A2B", "extra"} << false << "" << "" << false << QByteArray();
    // The command word is matched without regard to case: EXPORTAR starts inbound and importar
    // starts outbound. The key is hexadecimal, so FFFFFFFF is accepted.
    QTest::newRow("EXPORTAR 1A2B") << QStringList{"EXPORTAR", "1A2B"} << true << "" << "inbound" << true << iniWith(-1);
    QTest::newRow("importar FFFFFFFF") << QStringList{"importar", "FFFFFFFF"} << true << "" << "outbound" << true
                                       << iniWith(-1);
    // A key that does not parse shows an error and leaves the window stand-alone, yet the named
    // run still starts.
    QTest::newRow("Importar 0x1A2B") << QStringList{"Importar", "0x1A2B"} << false
                                     << "'$0x1A2B' no es un valor entero válido." << "outbound" << false << QByteArray();
    QTest::newRow("exportar -1") << QStringList{"exportar", "-1"} << false << "'$-1' no es un valor entero válido."
                                 << "inbound" << false << QByteArray();
    QTest::newRow("sincronizar 1A2B") << QStringList{"sincronizar", "1A2B"} << true << "" << "" << false << iniWith(0);
}

void MainFormTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, embedded);
    QFETCH(QString, error);
    QFETCH(QString, run);
    QFETCH(bool, closesItself);
    QFETCH(QByteArray, ini);

    ProgramFolder folder;
    ScriptedPerson person;  // cancels the file dialog
    FakeRuns runs;
    TMForm form(profiles::rayuela(), folder.places(profiles::rayuela()), runs.conversions(), &person);
    QSignalSpy closed(&form, &TMForm::closed);
    form.FormCreate(app::parseCommandLine(toStd(arguments)));
    QCOMPARE(person.errors, error.isEmpty() ? QStringList{} : QStringList{error});
    form.show();
    QCoreApplication::processEvents();  // the automatic start is queued behind the show

    QCOMPARE(form.embeddedMode(), embedded);
    QVERIFY(!form.insideHost());  // offscreen has no foreign windows: an ordinary window instead
    QCOMPARE(runs.calls, run.isEmpty() ? QStringList{} : QStringList{run});
    // The automatic run's cancelled file dialog gives exactly one "No existe archivo".
    QCOMPARE(person.told, run.isEmpty() ? QStringList{} : QStringList{QStringLiteral("No existe archivo")});
    QCOMPARE(closed.count(), closesItself ? 1 : 0);
    QCOMPARE(form.isVisible(), !closesItself);
    // Windows that did not close themselves are closed here, so every row ends with exactly one
    // closed signal.
    if (!closesItself)
        form.close();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(folder.ini(), ini);
}

void MainFormTest::startUpPutsBackTablesOfAStoppedRun()
{
    // A run killed after it moved the old ASIGNOMT aside and its new one in, before it was final.
    ProgramFolder folder;
    const std::filesystem::path htemp = folder.places(profiles::rayuela()).workingDirectory;
    const std::filesystem::path aside = htemp / "Tablas anteriores" / "2025-03-14_10-22-05";
    std::filesystem::create_directories(aside);
    const auto write = [](const std::filesystem::path& file, const QByteArray& bytes) {
        QFile f(QString::fromStdString(file.string()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(aside / "ASIGNOMT.DBF", "old subjects");
    write(htemp / "ASIGNOMT.DBF", "new subjects");
    // The journal records the aside folder and two tab-separated moves up to "end". At start-up
    // the old ASIGNOMT must be back in place, and both the aside folder and the staging folder
    // must be gone.
    write(htemp / ".tessaro-replacement.journal",
          "tessaro replacement journal 1\naside\tTablas anteriores/2025-03-14_10-22-05\n"
          "move\tASIGNOMT.DBF\tTablas anteriores/2025-03-14_10-22-05/ASIGNOMT.DBF\n"
          "move\t.tessaro-staging-99/ASIGNOMT.DBF\tASIGNOMT.DBF\nend\n");

    ScriptedPerson person;
    TMForm form(profiles::rayuela(), folder.places(profiles::rayuela()), {}, &person);
    form.FormCreate(app::parseCommandLine({}));
    QCOMPARE(person.told, QStringList{QStringLiteral("Una conversión anterior se interrumpió mientras reemplazaba las tablas de "
                                                     "trabajo; se han devuelto a su sitio las tablas que había antes de ella.")});
    QFile live(QString::fromStdString((htemp / "ASIGNOMT.DBF").string()));
    QVERIFY(live.open(QIODevice::ReadOnly));
    QCOMPARE(live.readAll(), QByteArray("old subjects"));
    QVERIFY(!std::filesystem::exists(htemp / "Tablas anteriores"));
    QVERIFY(!std::filesystem::exists(htemp / ".tessaro-staging-99"));
}

void MainFormTest::outcomes_data()
{
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("closesItself");

    const QString levelMessage = qs(profiles::rayuela().levelTableMessage);
    const QString reimport = qs(profiles::rayuela().reimportMessage);
    // Only two rows close the window themselves: a finished embedded run and an embedded outbound
    // run with no document. The flag is 1 for finished, -1 for that missing outbound document, and
    // 0 otherwise.
    QTest::newRow("inbound finished, embedded") << true << "BExportar" << "finished" << "Proceso finalizado" << "" << 1 << true;
    QTest::newRow("inbound finished, stand-alone") << false << "BExportar" << "finished" << "Proceso finalizado" << "" << 1 << false;
    // {documento} is replaced in outcomes() by the path the person chose.
    QTest::newRow("inbound no document, stand-alone") << false << "BExportar" << "nodocument" << "No existe archivo: {documento}" << "" << 0 << false;
    QTest::newRow("inbound no level table, embedded") << true << "BExportar" << "nolevel" << levelMessage << "" << 0 << false;
    QTest::newRow("outbound finished, embedded") << true << "BImportar" << "finished" << "Proceso finalizado" << "" << 1 << true;
    QTest::newRow("outbound no document, embedded") << true << "BImportar" << "nodocument" << "No existe archivo: {documento}" << "" << -1 << true;
    QTest::newRow("outbound no PERIODOS, embedded") << true << "BImportar" << "noperiodos" << reimport << "" << 0 << false;
    QTest::newRow("inbound error, embedded") << true << "BExportar" << "conversionerror" << ""
                                             << "'12:3x' no es un valor entero válido.\n\nNo se ha cambiado ninguna tabla." << 0 << false;
    QTest::newRow("outbound unexpected error, embedded") << true << "BImportar" << "stdexception" << ""
                                                         << "Error inesperado: disco.\n\nNo se ha cambiado ninguna tabla." << 0 << false;
}

void MainFormTest::outcomes()
{
    QFETCH(bool, embedded);
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(QString, told);
    QFETCH(QString, error);
    QFETCH(int, flag);
    QFETCH(bool, closesItself);

    ProgramFolder folder;
    ScriptedPerson person;
    // The scripted person answers the file dialog with this path.
    person.answers.push_back(std::filesystem::path(folder.file("escuela.xml").toStdString()));
    FakeRuns runs;
    // Giving the fake run the person lets it record whether the cursor was busy while it ran.
    runs.person = &person;
    runs.answer = answer;
    TMForm form(profiles::rayuela(), folder.places(profiles::rayuela()), runs.conversions(), &person);
    QSignalSpy closed(&form, &TMForm::closed);
    // A command word that starts nothing: embedded mode without an automatic run.
    form.FormCreate(app::parseCommandLine(embedded ? std::vector<std::string>{"sincronizar", "1A2B"}
                                                     : std::vector<std::string>{}));
    form.show();
    QCoreApplication::processEvents();

    form.findChild<QPushButton*>(button)->click();
    QCOMPARE(runs.calls.size(), 1);
    // The cursor is busy during the run and back to normal afterwards, including while any message
    // is shown.
    QVERIFY(runs.busyInRun);
    QVERIFY(!person.busy);
    QVERIFY2(!person.busyWhileShown, "the cursor is back to the default before anything is shown");
    told.replace(QLatin1String("{documento}"), folder.file("escuela.xml"));
    QCOMPARE(person.told, told.isEmpty() ? QStringList{} : QStringList{told});
    QCOMPARE(person.errors, error.isEmpty() ? QStringList{} : QStringList{error});
    QCOMPARE(QString::fromStdString(form.archivoXML().string()), folder.file("escuela.xml"));
    QCOMPARE(form.resultFlag(), flag);
    QCOMPARE(closed.count(), closesItself ? 1 : 0);
    QCOMPARE(form.isVisible(), !closesItself);
    form.close();
    // The ini is written only in embedded mode; a stand-alone window leaves none.
    QCOMPARE(folder.ini(), embedded ? iniWith(flag) : QByteArray());
}

void MainFormTest::errorLeavesEarlierFlag()
{
    ProgramFolder folder;
    ScriptedPerson person;
    FakeRuns runs;
    runs.answer = QStringLiteral("finished");
    TMForm form(profiles::rayuela(), folder.places(profiles::rayuela()), runs.conversions(), &person);
    form.FormCreate({});
    // A finished outbound run sets the flag to 1; the inbound error that follows must leave it at
    // 1.
    buttonOf(form, "BImportar")->click();
    QCOMPARE(form.resultFlag(), 1);
    runs.answer = QStringLiteral("conversionerror");
    buttonOf(form, "BExportar")->click();
    QCOMPARE(person.errors.size(), 1);
    QCOMPARE(form.resultFlag(), 1);
}

void MainFormTest::templateChoiceWithNormalCursor()
{
    // Records how often it was asked and whether the cursor was busy at that moment, and always
    // answers "B".
    struct Chooser : inbound::TemplateChooser {
        ScriptedPerson* person;
        int* asked;
        bool* busyWhileChoosing;
        std::string chooseTemplate(const inbound::TimeTemplates&) override
        {
            ++*asked;
            *busyWhileChoosing = person->busy;
            return "B";
        }
    };
    ProgramFolder folder;
    ScriptedPerson person;
    int asked = 0;
    bool busyWhileChoosing = true;
    bool busyAfterChoice = false;
    shell::Conversions conversions;
    conversions.templateChooser = [&](QWidget*) {
        auto made = std::make_unique<Chooser>();
        made->person = &person;
        made->asked = &asked;
        made->busyWhileChoosing = &busyWhileChoosing;
        return made;
    };
    // The fake inbound run calls the chooser itself and reads the cursor afterwards. The cursor
    // must be normal during the choice and busy again after it.
    conversions.inbound = [&](const inbound::InboundRequest& request) {
        request.chooser->chooseTemplate({});
        busyAfterChoice = person.busy;
        return inbound::InboundResult{inbound::InboundOutcome::Finished, {}};
    };
    TMForm form(profiles::rayuela(), folder.places(profiles::rayuela()), conversions, &person);
    form.FormCreate({});
    buttonOf(form, "BExportar")->click();
    QCOMPARE(asked, 1);
    QVERIFY(!busyWhileChoosing);
    QVERIFY(busyAfterChoice);
    // The window keeps the chooser's answer as the chosen template.
    QCOMPARE(form.plantillaElegida(), std::string("B"));
    QCOMPARE(person.told, QStringList{"Proceso finalizado"});
}

void MainFormTest::help()
{
    ProgramFolder folder;
    ScriptedPerson person;
    TMForm form(profiles::yedra(), folder.places(profiles::yedra()), {}, &person);
    form.FormCreate({});
    form.show();
    form.activateWindow();
    // F1 reaches the window only once it is active, so the test waits for activation.
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // F1 on a run button opens the window's page; the "F1 Ayuda" button opens the contents page.
    QTest::keyClick(buttonOf(form, "BExportar"), Qt::Key_F1);
    QVERIFY(form.helpWindow()->isVisible());
    QVERIFY2(!form.helpWindow()->frameGeometry().intersects(form.frameGeometry()), "beside the window, not over it");
    QCOMPARE(form.helpWindow()->currentPage(), QStringLiteral("ventana.html"));
    QCOMPARE(form.helpWindow()->windowTitle(), QStringLiteral("Ayuda de Tessane"));
    QVERIFY(person.told.isEmpty());

    buttonOf(form, "Button1")->click();
    QCOMPARE(form.helpWindow()->currentPage(), QStringLiteral("indice.html"));
    QVERIFY(form.helpWindow()->browser()->toPlainText().contains(QLatin1String("Transformar datos desde Yedra hacia Horvane")));

    form.close();
    // Closing the main window also hides the help window.
    QVERIFY(!form.helpWindow()->isVisible());
}

void MainFormTest::helpPagesAreWhole_data()
{
    windowContents_data();
}

void MainFormTest::helpPagesAreWhole()
{
    QFETCH(QString, profile);
    shell::HelpBrowser browser(profileNamed(profile));
    // The pages are every .html file in the :/help resource folder.
    const QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")});
    QVERIFY(pages.contains(shell::HelpWindow::contentsPage()));
    QVERIFY(pages.contains(shell::HelpWindow::pageForContext(3)));
    // The capture stops at a quote or '#', so "page.html#part" counts as a link to page.html. Each
    // target must be one of the pages, and every page must be linked from some page.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    QSet<QString> linked;
    for (const QString& page : pages) {
        const QString html = browser.pageHtml(page);
        // A leftover "{{" would be a placeholder the profile did not fill.
        QVERIFY2(!html.contains(QLatin1String("{{")), qPrintable(page));
        QVERIFY2(html.contains(qs(profileNamed(profile).regionName)), qPrintable(page));
        for (const auto& match : link.globalMatch(html)) {
            QVERIFY2(pages.contains(match.captured(1)), qPrintable(page + " -> " + match.captured(1)));
            linked << match.captured(1);
        }
    }
    for (const QString& page : pages)
        QVERIFY2(linked.contains(page), qPrintable(page + " is reached by no link"));

    // Every message of the window is explained.
    const QString messages = browser.pageHtml(QStringLiteral("mensajes.html"));
    // Each text is escaped for HTML before the search, because the page holds escaped text.
    for (std::string_view text : {std::string_view("No existe archivo"), std::string_view("Proceso finalizado"),
                                  profileNamed(profile).levelTableMessage, profileNamed(profile).reimportMessage,
                                  std::string_view("no es un valor entero válido"),
                                  std::string_view("pero no se pudo avisar a Horvane")})
        QVERIFY2(messages.contains(qs(text).toHtmlEscaped()), text.data());
}

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
