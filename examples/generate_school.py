#!/usr/bin/env python3
"""Writes the exchange document of a secondary school of our own making, in Spanish, encoded as
ISO-8859-1 with its declaration, as the regional systems export it. The output is deterministic.

Usage:
  generate_school.py [-o FILE]            the sample school, examples/centro.xml (size S)
  generate_school.py --size S|M|L|XL      S one school, M 10 times, L 100 times, XL about 50 MB
  generate_school.py --scale N            N schools' worth of teachers, rooms, courses, units and
                                          subjects in one document (--size S is --scale 1)
  --seed N          another fixed seed for the generated parts (default 2024)
  --level-csv FILE  also write the level table rows (course key, level, study) of every course
                    of the document, in the form of examples/level_tables.csv

Scale 1 is exactly the sample. Larger scales keep it as their first school and add schools with
names drawn from the same pools: repeated initials, long and accented names, room and unit
abbreviations that collide, and two more time templates.
"""

import argparse
import random
import sys

SIZES = {"S": 1, "M": 10, "L": 100, "XL": 866}
DEFAULT_SEED = 2024

ACADEMIC_YEAR = "2024"
EXPORT_STAMP = "02/09/2024 09:14:27"
SCHOOL = ("10099871", "IES Valdeoliva")

# (first surname, second surname, given name, speciality). Repeated initials (GLM four times, MCF
# twice), a surname that differs only in letter case (dGA after DGA), names longer than the
# teacher table keeps, accented initials and a teacher without a second surname.
TEACHERS = [
    ("García", "López", "María", "Matemáticas"),
    ("Gómez", "Lorenzo", "Manuel", "Geografía e Historia"),
    ("González", "Luque", "Marta", "Lengua Castellana y Literatura"),
    ("Díaz", "García", "Alberto", "Física y Química"),
    ("de la Fuente", "García", "Ana", "Inglés"),
    ("Fernández de Córdoba", "Hernández-Pacheco", "María de los Ángeles", "Biología y Geología"),
    ("Schmidt", "", "Anna", "Alemán"),
    ("Martínez", "Ruiz", "José Antonio", "Educación Física"),
    ("Sánchez", "Núñez", "Inés", "Música"),
    ("Pérez", "Iglesias", "Íñigo", "Tecnología"),
    ("Álvarez", "Ortega", "Begoña", "Dibujo"),
    ("Romero", "Suárez", "Jesús", "Filosofía"),
    ("Navarro", "Gil", "Lucía", "Latín"),
    ("Muñoz", "Castillo", "Francisco Javier", "Matemáticas"),
    ("Moreno", "Cano", "Francisca", "Economía"),
    ("Jiménez", "Molina", "Raquel", "Orientación Educativa"),
    ("Hernández", "Vega", "Óscar", "Informática"),
    ("Ruiz", "Peña", "Ángela", "Francés"),
    ("Torres", "Méndez", "Pilar", "Lengua Castellana y Literatura"),
    ("Serrano", "Blanco", "Rocío", "Religión Católica"),
    ("Vázquez", "Prieto", "Carmen", "Geografía e Historia"),
    ("Ortiz", "Delgado", "Sergio", "Física y Química"),
    ("Castro", "Herrera", "Nuria", "Biología y Geología"),
    ("Rubio", "Santos", "Alejandro", "Inglés"),
    ("Marín", "Cortés", "Elena", "Matemáticas"),
    ("Medina", "Garrido", "Pablo", "Educación Física"),
    ("Iglesias", "Calvo", "Sofía", "Lengua Castellana y Literatura"),
    ("Guerrero", "Flores", "Antonio", "Tecnología"),
    ("Lozano", "Campos", "Concepción", "Inglés"),
    ("Prieto", "Fuentes", "Luis Miguel", "Geografía e Historia"),
    ("Cabrera", "Reyes", "Milagros", "Lengua Castellana y Literatura"),
    ("Carrasco", "Nieto", "Ramón", "Matemáticas"),
    ("Gallego", "Arias", "Gonzalo", "Física y Química"),
    ("Vidal", "Soler", "Montserrat", "Música"),
    ("León", "Crespo", "Tomás", "Filosofía"),
    ("Velasco", "Pastor", "Inmaculada", "Biología y Geología"),
    ("Santiago", "Moya", "Adrián", "Economía"),
    ("Esteban", "Bravo", "Marina", "Griego"),
    ("Núñez de Arce", "Villalobos Sáez-Merino", "Guillermo Enrique", "Geografía e Historia"),
    ("García", "Lucena", "Mercedes", "Orientación Educativa"),
]

# (code, name, places). One room without a code, one code that repeats another but for case.
ROOMS = [
    ("A11", "Aula 1.1", 30), ("A12", "Aula 1.2", 30), ("A13", "Aula 1.3", 30), ("A14", "Aula 1.4", 30),
    ("A21", "Aula 2.1", 30), ("A22", "Aula 2.2", 30), ("A23", "Aula 2.3", 30), ("A24", "Aula 2.4", 30),
    ("A31", "Aula 3.1", 32), ("A32", "Aula 3.2", 32), ("A33", "Aula 3.3", 32),
    ("LBIO", "Laboratorio de Biología y Geología", 24),
    ("LFQ", "Laboratorio de Física y Química", 24),
    ("TEC", "Taller de Tecnología", 24),
    ("INF", "Aula de Informática", 28),
    ("inf", "Aula de Informática 2", 20),
    ("MUS", "Aula de Música", 30),
    ("PLA", "Aula de Dibujo y Plástica", 28),
    ("GIM", "Gimnasio", 60),
    ("", "Salón de Actos", 180),
]

ESO = "Educación Secundaria Obligatoria"
BCT = "Bachillerato de Ciencias y Tecnología"
BHCS = "Bachillerato de Humanidades y Ciencias Sociales"

# (key, name, units). The last course has no units, and the level table has no row for it.
COURSES = [
    (102311, "1º de E.S.O.", ["1º ESO A", "1º ESO B"]),
    (102312, "2º de E.S.O.", ["2º ESO A", "2º ESO B"]),
    (102313, "3º de E.S.O.", ["3º ESO A", "3º ESO B"]),
    (102314, "4º de E.S.O.", ["4º ESO A", "4º ESO B"]),
    (103521, "1º Bachillerato (Ciencias y Tecnología)", ["1º BACH A"]),
    (103531, "1º Bachillerato (Humanidades y Ciencias Sociales)", ["1º BACH B"]),
    (103522, "2º Bachillerato (Ciencias y Tecnología)", ["2º BACH A"]),
    (103532, "2º Bachillerato (Humanidades y Ciencias Sociales)", ["2º BACH B"]),
    (102398, "3º E.S.O. Diversificación Curricular", []),
]

# Level table rows of the courses above: key, level abbreviation, study name.
LEVELS = {
    102311: ("ESO", "1º de " + ESO), 102312: ("ESO", "2º de " + ESO),
    102313: ("ESO", "3º de " + ESO), 102314: ("ESO", "4º de " + ESO),
    103521: ("BACH", "1º de " + BCT), 103522: ("BACH", "2º de " + BCT),
    103531: ("BACH", "1º de " + BHCS), 103532: ("BACH", "2º de " + BHCS),
}

# Subjects of each course, with their weekly hours. Names that repeat the first eight characters of
# an earlier one ("Matemáticas I", "Lengua Castellana y Literatura II") and a name longer than forty.
ESO_COMMON = [
    ("Lengua Castellana y Literatura", 4), ("Matemáticas", 4), ("Lengua Extranjera: Inglés", 4),
    ("Geografía e Historia", 3), ("Educación Física", 2), ("Religión", 1), ("Atención Educativa", 1),
    ("Tutoría", 1),
]
SUBJECTS = {
    102311: ESO_COMMON + [("Biología y Geología", 3), ("Educación Plástica, Visual y Audiovisual", 2),
                          ("Música", 2), ("Segunda Lengua Extranjera: Francés", 2)],
    102312: ESO_COMMON + [("Física y Química", 3), ("Música", 2), ("Tecnología y Digitalización", 2),
                          ("Segunda Lengua Extranjera: Francés", 2)],
    102313: ESO_COMMON + [("Biología y Geología", 2), ("Física y Química", 2),
                          ("Tecnología y Digitalización", 2), ("Educación en Valores Cívicos y Éticos", 1),
                          ("Educación Plástica, Visual y Audiovisual", 2), ("Cultura Clásica", 2)],
    102314: [("Lengua Castellana y Literatura", 3), ("Lengua Extranjera: Inglés", 4),
             ("Geografía e Historia", 3), ("Educación Física", 2), ("Matemáticas A", 4),
             ("Matemáticas B", 4), ("Biología y Geología", 3), ("Física y Química", 3),
             ("Digitalización", 3), ("Economía y Emprendimiento", 3), ("Latín", 3),
             ("Proyecto de Investigación e Innovación Tecnológica Aplicada al Entorno", 2),
             ("Religión", 1), ("Atención Educativa", 1), ("Tutoría", 1)],
    103521: [("Filosofía", 3), ("Lengua Castellana y Literatura I", 4), ("Lengua Extranjera I: Inglés", 3),
             ("Educación Física", 2), ("Matemáticas I", 4), ("Física y Química", 4),
             ("Biología, Geología y Ciencias Ambientales", 4), ("Dibujo Técnico I", 4),
             ("Tecnología e Ingeniería I", 4), ("Anatomía Aplicada", 2)],
    103531: [("Filosofía", 3), ("Lengua Castellana y Literatura I", 4), ("Lengua Extranjera I: Inglés", 3),
             ("Educación Física", 2), ("Latín I", 4), ("Matemáticas Aplicadas a las Ciencias Sociales I", 4),
             ("Economía", 4), ("Historia del Mundo Contemporáneo", 4), ("Literatura Universal", 2),
             ("Griego I", 4)],
    103522: [("Historia de España", 3), ("Historia de la Filosofía", 3),
             ("Lengua Castellana y Literatura II", 4), ("Lengua Extranjera II: Inglés", 3),
             ("Matemáticas II", 4), ("Física", 4), ("Química", 4), ("Biología", 4),
             ("Dibujo Técnico II", 4), ("Geología y Ciencias Ambientales", 4)],
    103532: [("Historia de España", 3), ("Historia de la Filosofía", 3),
             ("Lengua Castellana y Literatura II", 4), ("Lengua Extranjera II: Inglés", 3),
             ("Latín II", 4), ("Matemáticas Aplicadas a las Ciencias Sociales II", 4), ("Geografía", 4),
             ("Historia del Arte", 4), ("Griego II", 4), ("Empresa y Diseño de Modelos de Negocio", 4)],
    102398: [("Ámbito Lingüístico y Social", 8), ("Ámbito Científico y Tecnológico", 8)],
}

# (teaching, code, name). Three codes share their first four characters.
ACTIVITIES = [
    ("N", "GUARD", "Guardia"),
    ("N", "GUARDREC", "Guardia de recreo"),
    ("N", "GUARDBIB", "Guardia de biblioteca"),
    ("N", "REUDEP", "Reunión de departamento"),
    ("N", "ATFAM", "Atención a familias"),
    ("N", "JEFDEP", "Jefatura de departamento"),
    ("N", "CCP", "Comisión de Coordinación Pedagógica"),
    ("N", "COTIC", "Coordinación de Transformación Digital"),
    ("N", "PLANLECT", "Plan de Lectura y Biblioteca"),
    ("N", "ERASMUS", "Coordinación Erasmus+ & eTwinning"),
    ("S", "APOYO", "Apoyo y refuerzo educativo"),
    ("S", "TUTPEND", "Tutoría de materias pendientes"),
    ("N", "MAY55", "Reducción horaria por mayor de 55 años"),
]

# (code, name, start date, end date, slots of (code, text, start minute, end minute)).
# The ordinary template lists its break last; the reduced one has texts longer than the slot table keeps.
TEMPLATES = [
    ("4711", "Jornada ordinaria", "16/09/2024", "31/05/2025", [
        ("471101", "1ª hora", 510, 565), ("471102", "2ª hora", 565, 620),
        ("471103", "3ª hora", 620, 675), ("471105", "4ª hora", 705, 760),
        ("471106", "5ª hora", 760, 815), ("471107", "6ª hora", 815, 870),
        ("471104", "Recreo", 675, 705)]),
    ("4712", "Jornada reducida de junio", "02/06/2025", "20/06/2025", [
        ("471201", "1ª hora (reducida)", 540, 585), ("471202", "2ª hora (reducida)", 585, 630),
        ("471203", "3ª hora (reducida)", 630, 675), ("471204", "Recreo", 675, 700),
        ("471205", "4ª hora (reducida)", 700, 745), ("471206", "5ª hora (reducida)", 745, 790),
        ("471207", "6ª hora (reducida)", 790, 835)]),
]
MORE_TEMPLATES = [
    ("4713", "Turno de tarde", "16/09/2024", "31/05/2025", [
        ("471301", "1ª hora tarde", 930, 985), ("471302", "2ª hora tarde", 985, 1040),
        ("471303", "3ª hora tarde", 1040, 1095), ("471304", "Recreo tarde", 1095, 1115),
        ("471305", "4ª hora tarde", 1115, 1170), ("471306", "5ª hora tarde", 1170, 1225),
        ("471307", "6ª hora tarde", 1225, 1280)]),
    ("4714", "Enseñanzas para personas adultas (nocturno)", "23/09/2024", "13/06/2025", [
        ("471401", "1ª nocturna", 1020, 1070), ("471402", "2ª nocturna", 1070, 1120),
        ("471403", "3ª nocturna", 1120, 1170), ("471404", "Descanso", 1170, 1185),
        ("471405", "4ª nocturna", 1185, 1235), ("471406", "5ª nocturna", 1235, 1285),
        ("471407", "6ª nocturna", 1285, 1335)]),
]

# Pools for the schools added by larger scales.
SURNAMES = (
    "García González Rodríguez Fernández López Martínez Sánchez Pérez Gómez Martín Jiménez Ruiz "
    "Hernández Díaz Moreno Muñoz Álvarez Romero Alonso Gutiérrez Navarro Torres Domínguez Vázquez "
    "Ramos Gil Ramírez Serrano Blanco Molina Morales Suárez Ortega Delgado Castro Ortiz Rubio Marín "
    "Sanz Núñez Iglesias Medina Garrido Cortés Castillo Santos Lozano Guerrero Cano Prieto Méndez "
    "Cruz Calvo Gallego Vidal León Márquez Herrera Peña Flores Cabrera Campos Vega Fuentes Carrasco "
    "Díez Caballero Reyes Nieto Aguilar Pascual Santana Herrero Lorenzo Montero Hidalgo Giménez "
    "Ibáñez Ferrer Durán Santiago Benítez Mora Vicente Vargas Arias Carmona Crespo Román Pastor Soto "
    "Sáez Velasco Moya Soler Parra Esteban Bravo Gallardo Rojas Úbeda Echevarría Olmedo Zamora"
).split()
LONG_SURNAMES = [
    "Fernández de Córdoba", "de la Fuente", "del Castillo", "Martínez-Villaseñor", "Sánchez de Toledo",
    "Ruiz de Alarcón", "López de Haro", "de los Santos", "Pérez-Llorca", "García-Valdecasas",
]
GIVEN_NAMES = (
    "María José Antonio Manuel Carmen Ana Francisco Laura Juan Marta David Isabel Javier Lucía Daniel "
    "Cristina Carlos Pilar Jesús Elena Miguel Raquel Pedro Rosa Alejandro Beatriz Pablo Nuria Sergio "
    "Sofía Jorge Teresa Luis Inés Ángel Ángela Íñigo Begoña Óscar Rocío Álvaro Concepción Ramón "
    "Montserrat Tomás Inmaculada Adrián Milagros Gonzalo Mercedes Úrsula Ezequiel Yolanda Zacarías"
).split()
LONG_GIVEN_NAMES = [
    "María de los Ángeles", "José Antonio", "Francisco Javier", "María del Carmen", "Juan Manuel",
    "María Inmaculada", "Luis Miguel", "María de la Concepción", "José María", "Ana Isabel",
]
SPECIALITIES = sorted({t[3] for t in TEACHERS})
ROOM_LETTERS = "ABCDEFGHJKLMNPRSTUVZ"
EXTRA_SUBJECT_WORDS = (
    "Robótica Teatro Astronomía Programación Periodismo Ajedrez Cerámica Fotografía Debate Oratoria "
    "Cocina Ecología Criptografía Mitología Caligrafía Ilustración Animación Arqueología Botánica "
    "Danza Escritura Estadística Filatelia Geometría Heráldica Jardinería Lógica Meteorología "
    "Numismática Óptica Paleontología Química Radio Senderismo Topografía Urbanismo Vulcanología"
).split()
EXTRA_SUBJECT_TAILS = [
    "", " Creativa", " Aplicada", " y Sociedad", " en el Aula", " para la Vida Cotidiana",
    " y Comunicación Audiovisual", " Experimental", " del Entorno Próximo", " I", " II",
]
UNIT_STYLES = [
    ("{n}º ESO {g}", "{n}º BACH {g}"),
    ("{n}ESO{g}", "{n}BTO{g}"),
    ("ESO {n}{g}", "BTO {n}{g}"),
    ("{n}º{g} ESO", "{n}º{g} Bachillerato"),
    ("Sec {n}{g}", "Bach {n}{g}"),
    ("E{n}{g}", "B{n}{g}"),
    ("Grupo {n}{g} ESO", "Grupo {n}{g} BACH"),
]


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


class Writer:
    """Builds the document as text, one line per element, in the indentation of the exports."""

    def __init__(self):
        self.parts = []

    def line(self, depth, text):
        self.parts.append("  " * depth + text + "\n")

    def record(self, depth, number, fields):
        self.line(depth, f'<grupo_datos seq="ID_{number}">')
        for name, value in fields:
            self.line(depth + 1, f'<dato nombre_dato="{name}">{escape(str(value))}</dato>')
        self.line(depth, "</grupo_datos>")

    def group(self, seq, field_names, rows):
        self.line(2, f'<grupo_datos seq="{seq}" registros="{len(rows)}">')
        for number, row in enumerate(rows, start=1):
            self.record(3, number, list(zip(field_names, row)))
        self.line(2, "</grupo_datos>")


class School:
    """The records of every group for a given scale."""

    def __init__(self, scale, seed):
        self.rng = random.Random(seed)
        self.teachers, self.rooms, self.courses, self.units = [], [], [], []
        self.subjects, self.levels = [], []
        self.base_school()
        for school in range(1, scale):
            self.added_school(school)
        self.activities = [list(a) for a in ACTIVITIES]
        templates = TEMPLATES + (MORE_TEMPLATES if scale > 1 else [])
        self.templates = [[code, name, start, end] for code, name, start, end, _ in templates]
        self.slots = [[slot, text, begin, end, code]
                      for code, _, _, _, slots in templates for slot, text, begin, end in slots]

    def base_school(self):
        employee_ids = self.rng.sample(range(100000, 600000), len(TEACHERS))
        for (first, second, given, speciality), employee in zip(TEACHERS, employee_ids):
            self.teachers.append([employee, self.hire_date(), speciality, first, second, given])
        self.rooms = [list(room) for room in ROOMS]
        unit_key = 2410001
        subject_key = 310001
        for key, name, units in COURSES:
            self.courses.append([key, name])
            if key in LEVELS:
                self.levels.append((key,) + LEVELS[key])
            for unit in units:
                self.units.append([unit_key, unit, key])
                unit_key += 1
            for subject, hours in SUBJECTS[key]:
                self.subjects.append([key, subject_key, subject, hours])
                subject_key += 1

    def added_school(self, school):
        rng = self.rng
        for i in range(len(TEACHERS)):
            first = rng.choice(LONG_SURNAMES) if rng.random() < 0.06 else rng.choice(SURNAMES)
            second = "" if rng.random() < 0.02 else (
                rng.choice(LONG_SURNAMES) if rng.random() < 0.04 else rng.choice(SURNAMES))
            given = rng.choice(LONG_GIVEN_NAMES) if rng.random() < 0.2 else rng.choice(GIVEN_NAMES)
            self.teachers.append([6000000 + school * 100 + i, self.hire_date(), rng.choice(SPECIALITIES),
                                  first, second, given])
        for i, (_, name, places) in enumerate(ROOMS):
            index = (school - 1) * len(ROOMS) + i
            code = "" if name == "Salón de Actos" else (
                f"{ROOM_LETTERS[index // 999 % len(ROOM_LETTERS)]}{index % 999 + 1:03d}")
            self.rooms.append([code, name, places])
        eso_style, bach_style = UNIT_STYLES[school % len(UNIT_STYLES)]
        for c, (base_key, name, units) in enumerate(COURSES):
            key = 600000 + school * 100 + c
            self.courses.append([key, name])
            if base_key in LEVELS:
                self.levels.append((key,) + LEVELS[base_key])
            for u, unit in enumerate(units):
                style = bach_style if "BACH" in unit else eso_style
                # Later schools run on through the alphabet: 1º ESO C, 1º ESO D ...
                letter = chr(ord("A") + (ord(unit[-1]) - ord("A") + 2 * school) % 26)
                self.units.append([3000000 + school * 100 + c * 10 + u,
                                   style.format(n=unit[0], g=letter), key])
            for s, (subject, hours) in enumerate(SUBJECTS[base_key]):
                self.subjects.append([key, 4000000 + school * 1000 + c * 50 + s, subject, hours])
            if units:
                for s in range(3):
                    subject = rng.choice(EXTRA_SUBJECT_WORDS) + rng.choice(EXTRA_SUBJECT_TAILS)
                    self.subjects.append([key, 4000000 + school * 1000 + c * 50 + 40 + s, subject, 2])

    def hire_date(self):
        return f"01/09/{self.rng.randrange(1994, 2025)}"

    def text(self):
        out = Writer()
        out.line(0, f'<SERVICIO modulo="EXPORTACION" tipo="E" autor="SGE" fecha="{EXPORT_STAMP}">')
        out.line(1, "<BLOQUE_DATOS>")
        out.line(2, '<grupo_datos seq="ANNO_ACADEMICO">')
        out.line(3, f'<dato nombre_dato="C_ANNO">{ACADEMIC_YEAR}</dato>')
        out.line(2, "</grupo_datos>")
        out.group("CENTRO", ["X_CENTRO", "D_CENTRO"], [SCHOOL])
        out.group("CURSOS_DEL_CENTRO", ["X_OFERTAMATRIG", "D_OFERTAMATRIG"], self.courses)
        out.group("UNIDADES", ["X_UNIDAD", "T_NOMBRE", "X_OFERTAMATRIG"], self.units)
        out.group("MATERIAS", ["X_OFERTAMATRIG", "X_MATERIAOMG", "D_MATERIAC", "N_HORAS"], self.subjects)
        out.group("ACTIVIDADES", ["L_LECTIVA", "X_ACTIVIDAD", "D_ACTIVIDAD"], self.activities)
        out.group("EMPLEADOS", ["X_EMPLEADO", "F_TOMAPOS", "D_ESPECIALIDAD", "D_APELLIDO1",
                                "D_APELLIDO2", "D_NOMBRE"], self.teachers)
        out.group("DEPENDENCIAS", ["X_DEPENDENCIA", "D_DEPENDENCIA", "N_CAPACIDAD"], self.rooms)
        out.group("JORNADAS_ESCOLARES", ["X_JORNADA", "D_JORNADA", "F_INICIO", "F_FIN"], self.templates)
        out.group("TRAMOS_HORARIOS", ["X_TRAMO", "D_TRAMO", "N_INICIO", "N_FIN", "X_JORNADA"], self.slots)
        out.line(1, "</BLOQUE_DATOS>")
        out.line(0, "</SERVICIO>")
        return '<?xml version="1.0" encoding="ISO-8859-1"?>\n' + "".join(out.parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sizes = parser.add_mutually_exclusive_group()
    sizes.add_argument("--size", choices=SIZES, help="S, M, L or XL")
    sizes.add_argument("--scale", type=int, help="number of schools in the document")
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    parser.add_argument("--level-csv", help="also write the level table rows of the document's courses")
    parser.add_argument("-o", "--output", help="the document to write (standard output when absent)")
    args = parser.parse_args()
    scale = SIZES[args.size] if args.size else (args.scale or 1)
    if scale < 1:
        parser.error("--scale must be 1 or more")

    school = School(scale, args.seed)
    data = school.text().encode("iso-8859-1")  # strict: a character outside Latin-1 is a bug here
    if args.output:
        with open(args.output, "wb") as f:
            f.write(data)
    else:
        sys.stdout.buffer.write(data)
    if args.level_csv:
        with open(args.level_csv, "w", encoding="utf-8", newline="\n") as f:
            f.write("X_OFERTAMATRIG,NIVEL_ABREV,ESTUDIO\n")
            for key, level, study in school.levels:
                f.write(f"{key},{level},{study}\n")


if __name__ == "__main__":
    main()
