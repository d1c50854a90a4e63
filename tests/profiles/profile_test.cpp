// The two regional profiles carry the texts the person and Horvane rely on.
#include "profiles/profile.h"

#include <gtest/gtest.h>

// Each pair of lines checks one profile field against the exact text expected for Rayuela and for
// Yedra: titles, level table files and their messages, academic year lengths, reimport messages
// naming PERIODOS.DBF, labels and help files. One accent or trailing space changed in a profile's
// text fails this test.
TEST(Profile, RayuelaAndYedraDifferOnlyInTheirOwnValues)
{
    const auto& r = profiles::rayuela();
    const auto& y = profiles::yedra();
    EXPECT_EQ(r.applicationTitle, "Tessaro");
    EXPECT_EQ(y.applicationTitle, "Tessane");
    EXPECT_EQ(r.levelTableFile, "NIVELEX.DBF");
    EXPECT_EQ(y.levelTableFile, "NIVELCAN.DBF");
    EXPECT_EQ(r.levelTableMessage, "ATENCIÓN - NIVELEX.DBF No encontrado - Reinstale TESSARO");
    EXPECT_EQ(y.levelTableMessage, "ATENCIÓN - NIVELCAN.DBF No encontrado - Reinstale TESSANE");
    EXPECT_EQ(r.academicYearLength, 5);
    EXPECT_EQ(y.academicYearLength, 4);
    EXPECT_EQ(r.reimportMessage, "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de RAYUELA.");
    EXPECT_EQ(y.reimportMessage, "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de YEDRA.");
    EXPECT_EQ(r.inboundLabel, "Transformar datos desde Rayuela hacia Horvane ");
    EXPECT_EQ(y.versionLabel, "Tessane para HX4 V-1.0");
    EXPECT_EQ(r.helpFile, "RAYUELA.chm");
    EXPECT_EQ(y.helpFile, "YEDRA.chm");
}
