"""Writes the tables python3-dbf can write, for the engine to read: dbf_write.py <kind> <table.dbf>.
db3: dBase III in code page 850; fp: FoxPro 2 in code page 437 (with a memo, so python3-dbf writes
the FoxPro version byte); vfp: Visual FoxPro with binary integer, double and currency fields.
Every table has three rows, the second one deleted."""
import datetime
import sys

import dbf

KINDS = {
    "db3": ("cp850", "NOMBRE C(20); ORDEN N(5,0); HORAS N(8,2); ACTIVO L; FECHA D",
            [("Íñigo Peña", 12, 1.5, True, datetime.date(2024, 3, 15)), ("Borrado", 3, 0, False, None), ()]),
    "fp": ("cp437", "NOMBRE C(20); ORDEN N(5,0); HORAS F(8,2); ACTIVO L; FECHA D; NOTAS M",
           [("Iñigo Güell", 12, 1.5, True, datetime.date(2024, 3, 15), "nota"), ("Borrado", 3, 0, False, None, ""), ()]),
    "vfp": ("cp1252", "NOMBRE C(20); ORDEN I; HORAS B; PRECIO Y; ACTIVO L",
            [("Íñigo Peña", -12, 1.5, 2.25, True), ("Borrado", 3, 0, 0, False), ()]),
}

kind, path = sys.argv[1], sys.argv[2]
codepage, field_list, rows = KINDS[kind]
table = dbf.Table(path, field_list, dbf_type=kind, codepage=codepage)
table.open(dbf.READ_WRITE)
for row in rows:
    table.append(row)
dbf.delete(table[1])
table.close()
