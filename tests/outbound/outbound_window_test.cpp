// BImportarClick end to end offscreen: Horvane starts the converter with "importar", the real outbound
// run writes the result, the window reports and closes, and Horvane.ini holds the flag.
#include "../shell/window_test_support.h"
#include "school_fixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace window_test;

class OutboundWindowTest : public QObject {
    Q_OBJECT
private slots:
    void embeddedImportar_data();
    void embeddedImportar();
};

// In the first row PERIODOS.DBF is written, so the run finishes with "Proceso finalizado" and flag
// 1. In the second it is left out, so the profile's reimport message is told and the flag stays 0.
void OutboundWindowTest::embeddedImportar_data()
{
    QTest::addColumn<bool>("withPeriodos");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("flag");
    QTest::newRow("finished") << true << QStringLiteral("Proceso finalizado") << 1;
    QTest::newRow("no PERIODOS") << false << qs(profiles::rayuela().reimportMessage) << 0;
}

void OutboundWindowTest::embeddedImportar()
{
    QFETCH(bool, withPeriodos);
    QFETCH(QString, told);
    QFETCH(int, flag);

    ProgramFolder folder;
    const app::Places places = folder.places(profiles::rayuela());
    std::filesystem::create_directories(places.workingDirectory);
    // All working tables are written in both rows, and withPeriodos decides only PERIODOS.DBF.
    outbound_test::writeWorkingTables(places.workingDirectory, outbound_test::sampleSchool(), withPeriodos);
    const std::filesystem::path document = folder.file(QStringLiteral("centro.xml")).toStdString();
    const std::filesystem::path result = folder.file(QStringLiteral("ResultadoHorvancentro.xml")).toStdString();
    outbound_test::writeFile(document, outbound_test::exchangeDocument());

    ScriptedPerson person;
    // The scripted person's first queued answer is the exchange document's path.
    person.answers.push_back(document);
    shell::TMForm form(profiles::rayuela(), places, {}, &person);
    QSignalSpy closed(&form, &shell::TMForm::closed);
    form.FormCreate(app::parseCommandLine({"importar", "1A2B"}));
    form.show();
    QCoreApplication::processEvents();  // the automatic start is queued behind the show

    // The run must raise no error and tell exactly the one expected message.
    QCOMPARE(person.errors, QStringList{});
    QCOMPARE(person.told, QStringList{told});
    QCOMPARE(form.resultFlag(), flag);
    QVERIFY(!person.busy);
    if (withPeriodos) {
        QCOMPARE(closed.count(), 1);
        QCOMPARE(folder.ini(), iniWith(1));
        // The first detail text must hold the placed-entry count for the sample school and the
        // result file's path.
        QVERIFY(person.details.front().contains(QStringLiteral("Entradas colocadas (actividades escritas): 6")));
        QVERIFY(person.details.front().contains(QString::fromStdString(result.string())));
        std::string diagnostics;
        // When the check fails, xmllint's diagnostics become the failure message.
        QVERIFY2(outbound_test::wellFormedForXmllint(result, &diagnostics), diagnostics.c_str());
        const std::string servicio = outbound_test::servicioElement(outbound_test::readFile(result));
        // rfind with position 0 checks that the element starts with this text; the fecha value
        // differs on each run, so the check stops at its opening quote.
        QVERIFY(servicio.rfind("<SERVICIO modulo=\"HORARIOS\" tipo=\"I\" autor=\"HORARIOS\" fecha=\"", 0) == 0);
        // GUARD is the CODTAREA that ASIGNOMT gives subject GUA, which the sample school's O'B
        // entry uses.
        QVERIFY(servicio.find("<dato nombre_dato=\"X_ACTIVIDAD\">GUARD</dato>") != std::string::npos);
    } else {
        QCOMPARE(closed.count(), 0);  // the window stays inside Horvane
        QVERIFY(!std::filesystem::exists(result));
        // The ini is compared only after the window is closed explicitly.
        form.close();
        QCOMPARE(folder.ini(), iniWith(0));
    }
}

QTEST_MAIN(OutboundWindowTest)
#include "outbound_window_test.moc"
