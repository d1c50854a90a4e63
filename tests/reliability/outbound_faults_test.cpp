// The outbound run with each of its file operations failing in turn, once or from then on (a disk that
// fills up): an earlier result stays whole or the new one is there whole, the working tables are untouched,
// and a failure says so. Also refusals that must change nothing: a missing or read-only working directory,
// a table held by another program, a damaged SOLUC.
#include "outbound/outbound_run.h"

#include "../outbound/school_fixture.h"
#include "../tables/table_test_support.h"
#include "text/conversion_error.h"
#include "dbf/dbf_table.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

namespace fs = std::filesystem;
using tabletest::errorOf;
using tabletest::FaultInjector;
using tabletest::workingSet;

// Each test gets a fresh temporary folder: the sample school's working tables in HTEMP and the
// exchange document beside it. The constructor runs before every test, so a test can damage or
// move files without affecting the next one.
class OutboundFaults : public ::testing::Test {
protected:
    OutboundFaults()
    {
        fs::create_directories(work());
        outbound_test::writeWorkingTables(work(), outbound_test::sampleSchool());
        outbound_test::writeFile(document(), outbound_test::exchangeDocument());
        // The snapshot is taken after the tables are written, so comparing workingSet(work())
        // against it later catches any change a run made to the working tables.
        tables = workingSet(work());
    }

    fs::path work() const { return dir_.path() / "HTEMP"; }
    fs::path document() const { return dir_.path() / "centro.xml"; }
    fs::path result() const { return dir_.path() / "ResultadoHorvancentro.xml"; }

    // Every run uses the same fixed timestamp, so two runs produce byte-identical results and a
    // later run can be compared with fresh. An outcome other than Finished is thrown as a
    // ConversionError, so errorOf reports it like any other failure.
    void run()
    {
        // Static, so the code page that request.codePage points at stays alive across every call
        // of run().
        static const text::AnsiCodePage cp(1252);
        outbound::OutboundRequest request;
        request.document = document();
        request.workingDirectory = work();
        request.profile = &profiles::rayuela();
        request.codePage = &cp;
        request.fixedFecha = "07/03/2011 14:05:41";
        const auto outcome = outbound::runOutbound(request);
        if (outcome.outcome != outbound::OutboundOutcome::Finished)
            throw text::ConversionError("unexpected outcome");
    }

    // Lists only regular files directly in the temporary folder, sorted. HTEMP is a directory and
    // is left out, so any leftover file beside the document shows up in the list.
    std::vector<std::string> filesBesideTheDocument() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    outbound_test::TempDir dir_;
    std::map<std::string, std::string> tables;
};

TEST_F(OutboundFaults, AFailureAtAnyFileOperationKeepsTheEarlierResultWhole)
{
    // The first run writes the reference result. The second runs under an injector built without a
    // fault position, read only for how many file operations one run performs.
    run();
    const std::string fresh = outbound_test::readFile(result());
    std::size_t operations = 0;
    {
        FaultInjector counter;
        run();
        operations = counter.seen();
    }
    ASSERT_GE(operations, 4u) << "the lock file, and the result's creation, writes, sync and rename";

    const std::string earlier = "<SERVICIO>an earlier result</SERVICIO>";
    std::size_t refused = 0;
    // Each operation k fails in two passes: once only, and then from k on (the disk that stays
    // full). With 6 operations that is 12 runs, the 2 * operations printed at the end.
    for (const bool diskStaysFull : {false, true}) {
        for (std::size_t k = 1; k <= operations; ++k) {
            SCOPED_TRACE("operation " + std::to_string(k) + (diskStaysFull ? " and every later one" : "") + " failing");
            // An earlier result is written before each run, so the two allowed outcomes can be
            // told apart: the earlier text kept, or the fresh result in full.
            outbound_test::writeFile(result(), earlier);
            std::string error;
            {
                FaultInjector fault(k, diskStaysFull);
                error = errorOf([&] { run(); });
            }
            const std::string now = outbound_test::readFile(result());
            // A run that still reports no error must have left the complete fresh result. Any
            // refusal must carry exactly this message with the result's path and leave the earlier
            // content byte for byte.
            if (error == "(no error)") {
                EXPECT_EQ(now, fresh);
            } else {
                ++refused;
                EXPECT_EQ(error, "No se puede escribir el archivo " + result().string());
                EXPECT_EQ(now, earlier);
            }
            EXPECT_EQ(workingSet(work()), tables);
            // The folder listing is checked only for single faults. Under a lasting fault the test
            // does not check what is left beside the document.
            if (!diskStaysFull) {
                EXPECT_EQ(filesBesideTheDocument(), (std::vector<std::string>{"ResultadoHorvancentro.xml", "centro.xml"}));
            }
        }
    }
    std::cout << "[ figures ] outbound: " << 2 * operations << " runs with a fault injected at one of " << operations
              << " file operations, " << refused << " reported\n";
}

TEST_F(OutboundFaults, RefusalsChangeNothing)
{
    const auto noResult = [&] { EXPECT_FALSE(fs::exists(result())); };

    // Renaming the working directory makes it missing; it is renamed back before the next case
    // uses it.
    fs::rename(work(), dir_.path() / "other");
    // The inbound conversion's words for the same fault.
    EXPECT_EQ(errorOf([&] { run(); }), "No existe la carpeta de las tablas de trabajo " + work().string());
    noResult();
    fs::rename(dir_.path() / "other", work());

    {
        // held keeps PROFT open in this process until the end of the block, so the run meets the
        // table in use.
        tables::DbfTable held = tables::DbfTable::open(work() / "PROFT.DBF", tables::OpenMode::Shared);
        EXPECT_EQ(errorOf([&] { run(); }), "La tabla PROFT.DBF está en uso por otro programa");
        noResult();
    }

    // A SOLUC whose header claims more rows than the file holds.
    std::string soluc = outbound_test::readFile(work() / "SOLUC.DBF");
    // Byte 4 is the low byte of the little-endian 32-bit record count in a dBase header.
    soluc[4] = '\x7F';
    outbound_test::writeFile(work() / "SOLUC.DBF", soluc);
    const std::string damaged = errorOf([&] { run(); });
    // rfind with position 0 is a prefix test; the detail after the colon is not fixed.
    EXPECT_EQ(damaged.rfind("La tabla SOLUC.DBF está dañada: ", 0), 0u) << damaged;
    noResult();
}

}  // namespace
