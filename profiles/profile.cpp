// The values of the two regional profiles.
#include "profiles/profile.h"

namespace profiles {

const Profile& rayuela()
{
    // The static is built on the first call, and C++ makes that initialization thread-safe. The
    // reference stays valid for the whole run. Values are given in Profile's field order, so any
    // change to that order must be made here and in yedra() alike.
    static const Profile p{
        "rayuela",
        "Tessaro",
        "RAYUELA.chm",
        "Rayuela",
        "Exportar e importar datos entre Horvane y Rayuela",
        "Tessaro para HX4 V-1.2",
        "Transformar datos desde Rayuela hacia Horvane ",
        "Transformar datos desde Horvane hacia Rayuela",
        "NIVELEX.DBF",
        "ATENCIÓN - NIVELEX.DBF No encontrado - Reinstale TESSARO",
        5,
        "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de RAYUELA.",
        "tessaro-cli",
    };
    return p;
}

const Profile& yedra()
{
    // academicYearLength is 4 here against 5 for Rayuela. As in Rayuela's profile, the inbound
    // label keeps its one trailing blank.
    static const Profile p{
        "yedra",
        "Tessane",
        "YEDRA.chm",
        "Yedra",
        "Exportar e importar datos entre Horvane y Yedra",
        "Tessane para HX4 V-1.0",
        "Transformar datos desde Yedra hacia Horvane ",
        "Transformar datos desde Horvane hacia Yedra",
        "NIVELCAN.DBF",
        "ATENCIÓN - NIVELCAN.DBF No encontrado - Reinstale TESSANE",
        4,
        "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de YEDRA.",
        "tessane-cli",
    };
    return p;
}

}  // namespace profiles
