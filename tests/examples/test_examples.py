#!/usr/bin/python3
"""The sample school: the document generator is deterministic and its document well-formed
ISO-8859-1 with the awkward cases the converter handles; the level tables hold the rows of the CSV;
a generated SOLUC is a timetable the working tables can explain."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from collections import Counter

import dbf
from dbfread import DBF

EXAMPLES = os.environ.get("EXAMPLES_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "examples"))
LEVEL_TABLE_DIR = os.environ.get("LEVEL_TABLE_DIR", "")
CLI = os.environ.get("TESSARO_CLI", "")
SAMPLE = os.path.join(EXAMPLES, "centro.xml")
SAMPLE_TEMPLATE = "4711"


def generate_school(*args):
    return subprocess.run([sys.executable, os.path.join(EXAMPLES, "generate_school.py"), *args],
                          check=True, capture_output=True).stdout


def records(root, seq):
    """The dato values of every record of group `seq`, trimmed, as the converter reads them."""
    return [[(d.text or "").strip() for d in record.findall("dato")]
            for group in root.find("BLOQUE_DATOS").findall("grupo_datos") if group.get("seq") == seq
            for record in group.findall("grupo_datos")]


def level_csv_rows(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()[1:]
    return [(int(key), level, study) for key, level, study in (line.split(",", 2) for line in lines if line)]


class SampleDocument(unittest.TestCase):
    def test_generator_reproduces_the_committed_sample(self):
        with open(SAMPLE, "rb") as f:
            committed = f.read()
        self.assertEqual(generate_school(), committed, "centro.xml is not what generate_school.py writes")
        self.assertEqual(generate_school("--size", "S"), committed)

    def test_well_formed_iso_8859_1(self):
        subprocess.run(["xmllint", "--noout", SAMPLE], check=True)
        with open(SAMPLE, "rb") as f:
            data = f.read()
        self.assertTrue(data.startswith(b'<?xml version="1.0" encoding="ISO-8859-1"?>\n'))
        with self.assertRaises(UnicodeDecodeError):  # Latin-1 bytes, not UTF-8 under a Latin-1 label
            data.decode("utf-8")
        self.assertIn("Educación Física", data.decode("iso-8859-1"))

    def test_holds_a_school_with_the_awkward_cases(self):
        root = ET.parse(SAMPLE).getroot()
        year = root.find("BLOQUE_DATOS")[0]
        self.assertEqual((year.get("seq"), "".join(year.itertext()).strip()), ("ANNO_ACADEMICO", "2024"))

        teachers = records(root, "EMPLEADOS")
        self.assertEqual(len(teachers), 40)
        initials = Counter("".join(part[:1] for part in t[3:6]).lower() for t in teachers)
        self.assertGreaterEqual(max(initials.values()), 3, "no repeated initials")
        self.assertIn("dga", initials, "no initials that repeat another but for letter case")
        self.assertTrue(any(len(f"{t[3]} {t[4]}, {t[5]}") > 40 for t in teachers), "no long name")
        self.assertTrue(any(t[4] == "" for t in teachers), "no teacher without a second surname")

        rooms = records(root, "DEPENDENCIAS")
        self.assertEqual(len(rooms), 20)
        self.assertEqual(sum(1 for r in rooms if r[0] == ""), 1, "one room without a code")

        courses = {int(c[0]) for c in records(root, "CURSOS_DEL_CENTRO")}
        units = records(root, "UNIDADES")
        self.assertEqual(len(units), 12)
        self.assertTrue(all(int(u[2]) in courses for u in units))
        subjects = records(root, "MATERIAS")
        self.assertTrue(all(int(s[0]) in courses for s in subjects))
        names = {s[2] for s in subjects} | {a[2] for a in records(root, "ACTIVIDADES")}
        self.assertGreaterEqual(len(names), 45)
        self.assertTrue(any(len(n) > 40 for n in names), "no subject name longer than the table keeps")

        templates = [t[0] for t in records(root, "JORNADAS_ESCOLARES")]
        slots = records(root, "TRAMOS_HORARIOS")
        self.assertEqual(len(templates), 2)
        self.assertEqual(Counter(s[4] for s in slots), {t: 7 for t in templates})
        self.assertTrue(all(0 <= int(s[2]) < int(s[3]) <= 24 * 60 for s in slots))

    def test_level_table_rows_cover_every_course_with_units(self):
        rows = level_csv_rows(os.path.join(EXAMPLES, "level_tables.csv"))
        keys = [key for key, _, _ in rows]
        self.assertEqual(len(keys), len(set(keys)))
        root = ET.parse(SAMPLE).getroot()
        taught = {int(u[2]) for u in records(root, "UNIDADES")}
        self.assertLessEqual(taught, set(keys))
        self.assertTrue(all(len(level) <= 5 and study for _, level, study in rows))


class ScaledDocuments(unittest.TestCase):
    def test_scaled_documents_are_deterministic_with_unique_keys(self):
        with tempfile.TemporaryDirectory() as tmp:
            first, second = os.path.join(tmp, "a.xml"), os.path.join(tmp, "b.xml")
            csv = os.path.join(tmp, "niveles.csv")
            generate_school("--scale", "3", "-o", first, "--level-csv", csv)
            generate_school("--scale", "3", "-o", second)
            with open(first, "rb") as a, open(second, "rb") as b:
                self.assertEqual(a.read(), b.read())
            subprocess.run(["xmllint", "--noout", first], check=True)
            root = ET.parse(first).getroot()

            for seq, count, key in [("EMPLEADOS", 120, 0), ("UNIDADES", 36, 0), ("CURSOS_DEL_CENTRO", 27, 0),
                                    ("DEPENDENCIAS", 60, None), ("JORNADAS_ESCOLARES", 4, 0)]:
                group = records(root, seq)
                self.assertEqual(len(group), count, seq)
                if key is not None:
                    self.assertEqual(len({r[key] for r in group}), count, f"repeated keys in {seq}")
            subject_keys = [s[1] for s in records(root, "MATERIAS")]
            self.assertEqual(len(subject_keys), len(set(subject_keys)))
            codes = [r[0] for r in records(root, "DEPENDENCIAS") if r[0]]
            self.assertTrue(all(len(c) <= 4 for c in codes))
            self.assertEqual(len({c.lower() for c in codes}), len(codes) - 1)  # only "inf" repeats "INF"

            levels = {key for key, _, _ in level_csv_rows(csv)}
            self.assertLessEqual({int(u[2]) for u in records(root, "UNIDADES")}, levels)

    def test_xl_is_about_fifty_megabytes(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "xl.xml")
            generate_school("--size", "XL", "-o", path)
            self.assertAlmostEqual(os.path.getsize(path) / 1e6, 50, delta=3)


def read_level7(path):
    """An independent reader of the level 7 layout: 68-byte header, 48-byte field descriptors,
    I fields big-endian with the sign bit flipped."""
    with open(path, "rb") as f:
        data = f.read()
    count, header_length, record_length = struct.unpack_from("<IHH", data, 4)
    fields, offset, position = [], 68, 1
    while data[offset] != 0x0D:
        name = data[offset:offset + 32].split(b"\0")[0].decode("ascii")
        fields.append((name, chr(data[offset + 32]), data[offset + 33], position))
        position += data[offset + 33]
        offset += 48
    rows = []
    for i in range(count):
        record = data[header_length + i * record_length:header_length + (i + 1) * record_length]
        row = {}
        for name, kind, width, at in fields:
            raw = record[at:at + width]
            row[name] = (struct.unpack(">I", raw)[0] ^ 0x80000000) - (1 << 32 if raw[0] < 0x80 else 0) \
                if kind == "I" else raw.decode("cp1252").rstrip()
        rows.append(row)
    return data[0], {name: kind for name, kind, _, _ in fields}, rows


@unittest.skipUnless(LEVEL_TABLE_DIR, "the level tables are not built")
class LevelTables(unittest.TestCase):
    def test_level_tables_hold_the_csv_rows(self):
        expected = [{"X_OFERTAMATRIG": key, "NIVEL_ABREV": level, "ESTUDIO": study}
                    for key, level, study in level_csv_rows(os.path.join(EXAMPLES, "level_tables.csv"))]
        for table in ("NIVELEX.DBF", "NIVELCAN.DBF"):
            with self.subTest(table=table):
                version, kinds, rows = read_level7(os.path.join(LEVEL_TABLE_DIR, table))
                self.assertEqual(version & 0x07, 4, "not a level 7 table")
                self.assertEqual(kinds, {"X_OFERTAMATRIG": "I", "NIVEL_ABREV": "C", "ESTUDIO": "C"})
                self.assertEqual(rows, expected)


def write_working_tables(directory):
    """A small school's working tables as an inbound run leaves them."""
    def table(name, fields, rows):
        t = dbf.Table(os.path.join(directory, name + ".DBF"), fields, dbf_type="db3", codepage="cp1252")
        t.open(dbf.READ_WRITE)
        for row in rows:
            t.append(row)
        t.close()

    table("PROFT", "ABREV C(4); NOMBRE C(40); DEPART C(40); DNI N(11,0); X_EMPLEADO C(10); F_TOMAPOS C(10)",
          [(a, n, "", 0, x, "01/09/2010") for a, n, x in [
              ("GLM", "García López, María", "101"), ("GLM1", "Gómez Lorenzo, Manuel", "102"),
              ("ÁOB", "Álvarez Ortega, Begoña", "103"), ("dGA1", "de la Fuente García, Ana", "104")]])
    table("GRUPOST", "ABREV C(4); TURNO C(1); NIVEL C(5); CURSO C(3); GRUPO C(2); CLAVE C(10); "
          "CLAVECURSO C(10); DESCRIP C(40)",
          [("1º E", "", "ESO", "1", "A", "2410001", "102311", "1º ESO"),
           ("1º 1", "", "ESO", "1", "B", "2410002", "102311", "1º ESO")])
    table("ASIGNOMT", "COD C(4); CODLARGO C(8); NOMBRE C(40); MATERIA C(8); CODTAREA C(12); ESTAREA L",
          [("Leng", "Lengua C", "Lengua Castellana y Literatura", "", "", False),
           ("Mate", "Matemáti", "Matemáticas", "", "", False),
           ("Educ", "Educació", "Educación Física", "", "", False),
           ("GUAR", "Guardia", "Guardia", "", "GUARD", True),
           ("GUAR", "Guardia ", "Guardia de recreo", "", "GUARDREC", True),
           ("REUD", "Reunión ", "Reunión de departamento", "", "REUDEP", True)])
    table("ASIGT", "CASIG C(4); CPROF C(4); CGRUP C(4); CAULA C(4); TURNO C(1); NIVEL C(5); CURSO C(3); "
          "GRUPO C(2); HORAS N(19,4); SESIONES C(20); CLAVE C(10); CLAVECURSO C(10); CTAREA C(4)",
          [(s, "", g, "", "", "ESO", "1", g[-1], 4, "1111", k, "102311", "1")
           for s, k in [("Leng", "310001"), ("Mate", "310002"), ("Educ", "310005")] for g in ("1º E", "1º 1")])
    table("AULAT", "ABREV C(4); NOMBRE C(40); EDIFICIO C(1); MAXALUM N(11,0); DEPCENTRO C(10)",
          [("A11", "Aula 1.1", "", 0, ""), ("A12", "Aula 1.2", "", 0, ""), ("GIM", "Gimnasio", "", 0, "")])
    slots = [("471101", "1ª hora", "08:30", "09:25", 55), ("471102", "2ª hora", "09:25", "10:20", 55),
             ("471104", "Recreo", "10:20", "10:50", 30), ("471103", "3ª hora", "10:50", "11:45", 55)]
    table("DIASHORAST", "DIHO C(10); CODDIHO C(10); DIA C(20); TEXTODIA C(20); HORA C(8); TEXTOHOR C(15); "
          "HORADESDE C(8); HORAHASTA C(8); MINUTOS C(8)",
          [(f"{d}{h}", code, str(d), "", str(h), text, start, end, str(minutes))
           for h, (code, text, start, end, minutes) in enumerate(slots, start=1) for d in range(1, 8)])


def check_timetable(test, tables_dir, soluc):
    """Every entry of SOLUC is explained by the working tables, and nobody is in two places at once."""
    def rows(name):
        return list(DBF(os.path.join(tables_dir, name + ".DBF"), encoding="cp1252"))

    table = DBF(soluc, encoding="cp1252")
    fields = {f.name: (f.type, f.length) for f in table.fields}
    for name, kind in [("PROF", ("C", 4)), ("ASIG", ("C", 4)), ("CODGRUPO", ("C", 4)), ("AULA", ("C", 4))]:
        test.assertEqual(fields[name], kind)
    test.assertEqual(fields["DIA"][0], "N")
    test.assertEqual(fields["HORA"][0], "N")
    test.assertEqual(fields["TAREA"][0], "C")
    entries = list(table)
    with open(soluc, "rb") as f:
        data = f.read()
    test.assertEqual(len(data), table.header.headerlen + len(entries) * table.header.recordlen + 1)
    test.assertEqual(data[-1], 0x1A)

    teachers = [r["ABREV"] for r in rows("PROFT")]
    lessons = {(r["CASIG"], r["CGRUP"]) for r in rows("ASIGT")}
    activities = {r["COD"] for r in rows("ASIGNOMT") if r["ESTAREA"]}
    rooms = {r["ABREV"] for r in rows("AULAT")}
    slot_text = {r["DIHO"]: r["TEXTOHOR"] for r in rows("DIASHORAST")}

    test.assertLessEqual({e["PROF"] for e in entries}, set(teachers[:-1]), "unknown or on-leave teacher")
    placed = [e for e in entries if e["DIA"] != 0]
    test.assertTrue(placed and len(placed) < len(entries), "needs placed and unplaced entries")
    for e in entries:
        if e["CODGRUPO"]:
            test.assertIn((e["ASIG"], e["CODGRUPO"]), lessons)
        else:
            test.assertIn(e["ASIG"], activities)
        test.assertTrue(e["AULA"] == "" or e["AULA"] in rooms, e)
    for e in placed:
        key = f"{e['DIA']}{e['HORA']}"
        test.assertIn(e["DIA"], range(1, 6))
        test.assertIn(key, slot_text)
        if e["CODGRUPO"]:
            test.assertNotIn("recreo", slot_text[key].lower(), "a lesson in the break")
    for who in ("PROF", "CODGRUPO", "AULA"):
        busy = Counter((e[who], e["DIA"], e["HORA"]) for e in placed if e[who])
        test.assertEqual([k for k, n in busy.items() if n > 1], [], f"{who} in two places at once")
    return entries


class SolucGenerator(unittest.TestCase):
    def test_timetable_is_consistent_with_the_working_tables_and_deterministic(self):
        with tempfile.TemporaryDirectory() as tmp:
            write_working_tables(tmp)
            script = os.path.join(EXAMPLES, "generate_soluc.py")
            first, second = os.path.join(tmp, "first.dbf"), os.path.join(tmp, "second.dbf")
            for out in (first, second):
                subprocess.run([sys.executable, script, tmp, "-o", out], check=True)
            with open(first, "rb") as a, open(second, "rb") as b:
                self.assertEqual(a.read(), b.read())
            entries = check_timetable(self, tmp, first)
            self.assertTrue(any(e["AULA"] == "GIM" for e in entries if e["ASIG"] == "Educ"))
            self.assertTrue(any(e["TAREA"] == "GUARDREC" for e in entries))
            self.assertTrue(any(e["PROF"] == "ÁOB" for e in entries))


@unittest.skipUnless(CLI and LEVEL_TABLE_DIR, "the command-line converter is not built")
class SampleTimetable(unittest.TestCase):
    def test_committed_soluc_fits_the_tables_of_the_sample_and_converts(self):
        with tempfile.TemporaryDirectory() as prefix:
            tables = os.path.join(prefix, "drive_c", "HTEMP")
            os.makedirs(tables)
            document = os.path.join(prefix, "centro.xml")
            with open(SAMPLE, "rb") as src, open(document, "wb") as dst:
                dst.write(src.read())
            environment = dict(os.environ, WINEPREFIX=prefix)
            # The level table is the one the build put beside the converter.
            exported = subprocess.run([CLI, "exportar", document, "--plantilla", SAMPLE_TEMPLATE],
                                      env=environment, capture_output=True, text=True)
            # Finished; the only data lost are the two subjects of a course without groups. Subjects
            # whose names share their first eight letters all keep their rows.
            self.assertEqual(exported.returncode, 3, exported.stderr)
            lost = exported.stderr.splitlines()
            self.assertEqual(len(lost), 2, exported.stderr)
            for line in lost:
                self.assertTrue(line.startswith("Materias cuyo curso no tiene grupos"), line)

            regenerated = os.path.join(prefix, "SOLUC.DBF")
            subprocess.run([sys.executable, os.path.join(EXAMPLES, "generate_soluc.py"), tables,
                            "-o", regenerated], check=True)
            committed = os.path.join(EXAMPLES, "SOLUC.DBF")
            with open(committed, "rb") as a, open(regenerated, "rb") as b:
                self.assertEqual(a.read(), b.read(), "examples/SOLUC.DBF is not what generate_soluc.py writes "
                                 "from the tables of centro.xml")
            entries = check_timetable(self, tables, committed)

            with open(committed, "rb") as src, open(os.path.join(tables, "SOLUC.DBF"), "wb") as dst:
                dst.write(src.read())
            subprocess.run([CLI, "importar", document], check=True, env=environment, capture_output=True)
            result = os.path.join(prefix, "ResultadoHorvancentro.xml")
            subprocess.run(["xmllint", "--noout", result], check=True)
            activities = [g for g in ET.parse(result).getroot().iter("grupo_datos")
                          if g.get("seq", "").startswith("ACTIVIDAD_")]
            self.assertEqual(len(activities), sum(1 for e in entries if e["DIA"] != 0))


if __name__ == "__main__":
    unittest.main(verbosity=2)
