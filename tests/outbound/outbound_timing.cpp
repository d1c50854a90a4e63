// Times the outbound run over a generated school: outbound_timing ENTRIES TEACHERS (release build).
#include "outbound/outbound_run.h"

#include "school_fixture.h"
#include "tables/working_tables.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace outbound_test;

// A four-character abbreviation for teacher t: "T" and three base-36 digits.
static std::string abbreviation(long t)
{
    // Each character after "T" is one base-36 digit, and 1296 is 36 squared. For t = 1337: 1337 /
    // 1296 % 36 = 1, 1337 / 36 % 36 = 37 % 36 = 1 and 1337 % 36 = 5, which gives "T115". From
    // 46656 (36 cubed) upward the top digit wraps, so abbreviations start to repeat.
    const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return std::string{'T', digits[t / 1296 % 36], digits[t / 36 % 36], digits[t % 36]};
}

int main(int argc, char** argv)
{
    // With no arguments the run uses 20000 entries and 500 teachers; atol turns text that is not a
    // number into 0.
    const long entries = argc > 1 ? std::atol(argv[1]) : 20000;
    const long teachers = argc > 2 ? std::atol(argv[2]) : 500;
    // The directory and every table and document in it are removed when main returns.
    TempDir dir;
    const auto work = dir.path();

    // 40 subjects x 100 groups, 5 days x 8 slots; every eighth entry unplaced.
    School school;
    for (long t = 0; t < teachers; ++t)
        school.proft.push_back({{"ABREV", abbreviation(t)}, {"X_EMPLEADO", std::to_string(100000 + t)},
                                {"F_TOMAPOS", "01/09/2020"}});
    for (int g = 0; g < 100; ++g) {
        school.grupost.push_back({{"ABREV", "G" + std::to_string(g)}, {"CLAVE", std::to_string(5000 + g)}});
        // Each of the 100 groups gets one ASIGT row for each of the 40 subjects, 4000 rows in all,
        // and CLAVECURSO repeats the group number.
        for (int a = 0; a < 40; ++a)
            school.asigt.push_back({{"CASIG", "A" + std::to_string(a)}, {"CGRUP", "G" + std::to_string(g)},
                                    {"CLAVE", std::to_string(a)}, {"CLAVECURSO", std::to_string(g)}});
    }
    // Even subjects get CODTAREA "T", and odd ones get an empty CODTAREA.
    for (int a = 0; a < 40; ++a)
        school.asignomt.push_back({{"COD", "A" + std::to_string(a)}, {"CODTAREA", a % 2 ? "" : "T"}});
    // DIHO joins day and slot and CODDIHO is day * 100 + slot: day 2, slot 3 gives "23", 203 and
    // 10:30 to 11:25.
    for (int d = 1; d <= 5; ++d)
        for (int h = 1; h <= 8; ++h)
            school.diashorast.push_back({{"DIHO", std::to_string(d) + std::to_string(h)}, {"DIA", std::to_string(d)},
                                         {"CODDIHO", std::to_string(d * 100 + h)},
                                         {"HORADESDE", std::to_string(7 + h) + ":30"},
                                         {"HORAHASTA", std::to_string(8 + h) + ":25"}});
    school.periodos.push_back({{"FECINI", "01/09/2023"}, {"FECFIN", "30/06/2024"}});
    // Entry e goes to teacher e % teachers, slot e % 8 + 1 and day e % 5 + 1, but DIA is "0"
    // whenever e % 8 == 7. For example e = 15 gives teacher 15, HORA 8 and DIA "0".
    for (long e = 0; e < entries; ++e)
        school.soluc.push_back({{"PROF", abbreviation(e % teachers)},
                                {"DIA", e % 8 == 7 ? "0" : std::to_string(e % 5 + 1)},
                                {"HORA", std::to_string(e % 8 + 1)},
                                {"ASIG", "A" + std::to_string(e % 40)},
                                {"CODGRUPO", "G" + std::to_string(e % 100)},
                                {"TAREA", ""},
                                {"AULA", "R" + std::to_string(e % 50)}});

    // The first measurement covers writing the DBF tables and the exchange document.
    auto start = std::chrono::steady_clock::now();
    writeWorkingTables(work, school);
    writeFile(work / "centro.xml", exchangeDocument());
    const double writing = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    outbound::OutboundRequest request;
    request.document = work / "centro.xml";
    request.workingDirectory = work;
    request.profile = &profiles::rayuela();
    // The second measurement covers only runOutbound.
    start = std::chrono::steady_clock::now();
    const auto result = outbound::runOutbound(request);
    const double converting = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // file_size throws std::filesystem::filesystem_error when the result file does not exist.
    std::printf("%ld entries, %ld teachers: tables written in %.2f s, converted in %.2f s (%zu activities, %ju bytes)\n",
                entries, teachers, writing, converting, result.report.placedEntries,
                static_cast<std::uintmax_t>(std::filesystem::file_size(result.report.resultFile)));
    std::fputs(result.report.describe().c_str(), stdout);
    return 0;
}
