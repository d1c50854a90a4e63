// A large school converts in seconds: the steps' lookups and abbreviation lists stay linear.
#include "inbound_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

namespace {

using inbound_test::Group;

std::string letters(int n, int count, int base = 26)
{
    std::string text;
    for (int i = 0; i < count; ++i, n /= base)
        text += static_cast<char>('A' + n % base);
    return text;
}

TEST(InboundPerformance, LargeSchoolConvertsInSeconds)
{
    constexpr int subjects = 20000, teachers = 5000, rooms = 2000, courses = 500, units = 2000;
    inbound_test::InboundScene scene;
    std::vector<inbound_test::LevelRow> levels;
    Group courseGroup{"CURSOS_DEL_CENTRO", {}}, unitGroup{"UNIDADES", {}}, subjectGroup{"MATERIAS", {}};
    Group teacherGroup{"EMPLEADOS", {}}, roomGroup{"DEPENDENCIAS", {}};
    for (int i = 0; i < courses; ++i) {
        levels.push_back({1000 + i, "L" + std::to_string(i % 7), "Estudio " + std::to_string(i)});
        courseGroup.records.push_back({std::to_string(1000 + i), std::to_string(i % 4 + 1) + " Curso"});
    }
    for (int i = 0; i < units; ++i)
        unitGroup.records.push_back(
            {"U" + std::to_string(i), std::to_string(i % 4 + 1) + " ESO " + letters(i / courses, 1),
             std::to_string(1000 + i % courses)});
    // Ten subjects share each three-letter stem, so codes are numbered throughout.
    for (int i = 0; i < subjects; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%05d", i);
        subjectGroup.records.push_back(
            {std::to_string(1000 + i % courses), "M" + std::to_string(i), letters(i % 2000, 3) + number});
    }
    // Initials from three letters of ten: five teachers share each.
    for (int i = 0; i < teachers; ++i)
        teacherGroup.records.push_back({"E" + std::to_string(i), "2001", "", letters(i, 1, 10) + "na",
                                        letters(i / 10, 1, 10) + "el", letters(i / 100, 1, 10) + "ruz"});
    // Long room codes: stored as four characters, so most are numbered from a two-character base.
    for (int i = 0; i < rooms; ++i)
        roomGroup.records.push_back({"AULA" + std::to_string(i), "Aula " + std::to_string(i)});

    inbound_test::writeLevelTable(scene.levelTable(), levels);
    scene.writeDocument({subjectGroup, teacherGroup, roomGroup, courseGroup, unitGroup});

    const auto start = std::chrono::steady_clock::now();
    const auto result = scene.run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "inbound run of the large school: " << seconds << " s\n";
    RecordProperty("seconds", std::to_string(seconds));

    const std::vector<std::pair<std::string, std::size_t>> expected{
        {"ASIGNOMT", subjects}, {"PROFT", teachers}, {"AULAT", rooms},
        {"CURSOST", courses}, {"GRUPOST", units}, {"ASIGT", subjects * units / courses}};
    EXPECT_EQ(std::vector(result.report.rowsWritten.begin(), result.report.rowsWritten.begin() + 6), expected);
    // Generous enough for a debug build under the sanitizers; a quadratic lookup takes minutes.
    EXPECT_LT(seconds, 120.0);
}

}  // namespace
