#!/usr/bin/python3
"""Writes a solved timetable, the table SOLUC that Horvane leaves in its working table directory,
consistent with the working tables that an inbound run has built there. The output is deterministic.

Usage:
  generate_soluc.py TABLES_DIR [-o SOLUC.DBF] [--seed N]

Reads PROFT, ASIGT, GRUPOST, DIASHORAST, and ASIGNOMT and AULAT when present (file names in any
letter case), with python3-dbfread. Every lesson of ASIGT gets a teacher of PROFT and its weekly
sessions, placed on days 1 to 5 in the teaching slots of DIASHORAST without a teacher, a group or a
room in two places at once; activities of ASIGNOMT (guard duties, meetings) fill the teachers' weeks.
Sessions that find no free slot, a few the solver gave up on (always the last session of the first
lesson) and the activities that have no slot stay unplaced (DIA 0, HORA 0). The last teacher has no entries at all (on leave).

SOLUC is written as a dBase III table: PROF C(4), DIA N(2,0), HORA N(2,0), ASIG C(4),
CODGRUPO C(4), TAREA C(12), AULA C(4), FIJA L.
"""

import argparse
import heapq
import os
import random
import struct
import sys

from dbfread import DBF

DEFAULT_SEED = 7
SCHOOL_DAYS = range(1, 6)
MAX_TEACHING_LOAD = 18
GIVEN_UP_SHARE = 0.02  # sessions the solver left unplaced although a slot was free

SOLUC_FIELDS = [("PROF", "C", 4, 0), ("DIA", "N", 2, 0), ("HORA", "N", 2, 0), ("ASIG", "C", 4, 0),
                ("CODGRUPO", "C", 4, 0), ("TAREA", "C", 12, 0), ("AULA", "C", 4, 0), ("FIJA", "L", 1, 0)]

# Weekly sessions by the start of a subject's name (lower case); others get three.
WEEKLY_HOURS = [
    ("lengua castellana", 4), ("matemáticas", 4), ("lengua extranjera", 4), ("ámbito", 6),
    ("tutoría", 1), ("religión", 1), ("atención educativa", 1), ("educación en valores", 1),
    ("educación física", 2), ("música", 2), ("educación plástica", 2), ("segunda lengua", 2),
    ("tecnología y digitalización", 2), ("cultura clásica", 2), ("proyecto", 2), ("anatomía", 2),
    ("literatura universal", 2),
]
# Rooms a subject needs, by a word of its name and a word of the room's name (both lower case).
SPECIAL_ROOMS = [
    ("educación física", "gimnasio"), ("tecnolog", "taller"), ("música", "música"),
    ("digitaliz", "informática"), ("biolog", "biología"), ("geolog", "biología"),
    ("física", "física"), ("química", "física"), ("plástica", "dibujo"), ("dibujo", "dibujo"),
]


def read_table(directory, name, required=True):
    """Rows of table `name` as dicts of text, or None when an optional table is missing."""
    wanted = name.upper() + ".DBF"
    for entry in sorted(os.listdir(directory)):
        if entry.upper() == wanted:
            # Latin-1 keeps every byte as it is, so codes come back to SOLUC unchanged.
            return [{k: ("" if v is None else v) for k, v in row.items()}
                    for row in DBF(os.path.join(directory, entry), encoding="latin-1")]
    if required:
        sys.exit(f"generate_soluc.py: no existe {wanted} en {directory}")
    return None


def text(value):
    return str(value).rstrip()


def weekly_hours(subject_name):
    name = subject_name.lower()
    return next((hours for start, hours in WEEKLY_HOURS if name.startswith(start)), 3)


def is_break(slot_text, minutes):
    lowered = slot_text.lower()
    return "recreo" in lowered or "descanso" in lowered or minutes < 35


class Timetable:
    def __init__(self, tables, seed):
        self.rng = random.Random(seed)
        self.rows = []
        self.busy = set()  # ("P"|"G"|"A", code, day, slot)

        self.teachers = [text(r["ABREV"]) for r in tables["PROFT"]]
        self.groups = [text(r["ABREV"]) for r in tables["GRUPOST"]]
        self.group_index = {}
        for i, group in enumerate(self.groups):
            self.group_index.setdefault(group, i)
        slots = {}
        for r in tables["DIASHORAST"]:
            hour = int(text(r["HORA"]) or 0)
            minutes = int(text(r["MINUTOS"]) or 0)
            slots.setdefault(hour, is_break(text(r["TEXTOHOR"]), minutes))
        if not slots:
            print("generate_soluc.py: DIASHORAST no tiene tramos; ninguna sesión queda colocada", file=sys.stderr)
        self.teaching_slots = [h for h in sorted(slots) if not slots[h]]
        self.break_slots = [h for h in sorted(slots) if slots[h]]

        self.subject_names, self.activities = {}, []
        for r in tables["ASIGNOMT"] or []:
            if r["ESTAREA"]:
                self.activities.append((text(r["COD"]), text(r["CODTAREA"]), text(r["NOMBRE"]).lower()))
            else:
                self.subject_names.setdefault(text(r["COD"]), text(r["NOMBRE"]))
        self.rooms = [(text(r["ABREV"]), text(r["NOMBRE"]).lower()) for r in tables["AULAT"] or []]
        self.home_rooms = [code for code, name in self.rooms
                           if name.startswith("aula ") and name[5:6].isdigit()]

        lessons, seen = [], set()
        for r in tables["ASIGT"]:
            pair = (text(r["CASIG"]), text(r["CGRUP"]))
            if pair not in seen and pair[1] in self.group_index:
                seen.add(pair)
                lessons.append(pair)
        self.lessons = lessons

    def rooms_for(self, subject, group):
        """The rooms a subject's sessions may take in a group, best first: a special room or the
        group's home room, then the next few rooms of the same kind. Rooms of one kind are spread
        over the groups in order, so in a document of several schools each keeps its own."""
        name = self.subject_names.get(subject, "").lower()
        kind = self.home_rooms
        for subject_word, room_word in SPECIAL_ROOMS:
            if subject_word in name:
                kind = [code for code, room in self.rooms if room_word in room] or self.home_rooms
                break
        if not kind:
            return [""]
        first = int((self.group_index[group] + 0.5) * len(kind) / len(self.groups))
        return [kind[(first + step) % len(kind)] for step in range(min(len(kind), 4))]

    def free(self, day, slot, teacher, group):
        return (("P", teacher, day, slot) not in self.busy
                and (not group or ("G", group, day, slot) not in self.busy))

    def take(self, day, slot, teacher, group, room):
        self.busy.add(("P", teacher, day, slot))
        if group:
            self.busy.add(("G", group, day, slot))
        if room:
            self.busy.add(("A", room, day, slot))

    def add(self, teacher, day, slot, subject, group, task, room, pinned=False):
        self.rows.append((teacher, day, slot, subject, group, task, room, pinned))

    def place(self, teacher, subject, group, task, rooms, sessions, slots, given_up=0):
        """Places `sessions` sessions, one a day while days are left; the rest, and the last
        `given_up` ones, stay unplaced. A session whose rooms are all taken is held without a room."""
        candidates = [(d, h) for d in SCHOOL_DAYS for h in slots]
        self.rng.shuffle(candidates)
        used_days = set()
        for session in range(sessions):
            if self.rng.random() < GIVEN_UP_SHARE or session >= sessions - given_up:
                self.add(teacher, 0, 0, subject, group, task, rooms[0])
                continue
            spot = None
            for prefer_new_day in (True, False):
                for day, slot in candidates:
                    if (prefer_new_day and day in used_days) or not self.free(day, slot, teacher, group):
                        continue
                    room = next((r for r in rooms if not r or ("A", r, day, slot) not in self.busy), None)
                    if room is not None:
                        spot = (day, slot, room)
                        break
                    spot = spot or (day, slot, "")
                if spot:
                    break
            if spot is None:
                self.add(teacher, 0, 0, subject, group, task, rooms[0])
                continue
            day, slot, room = spot
            self.take(day, slot, teacher, group, room)
            used_days.add(day)
            self.add(teacher, day, slot, subject, group, task, room, pinned=self.rng.random() < 0.05)

    def assign_lessons(self):
        """Gives each lesson a teacher: the one already teaching the subject while the load allows,
        else the least loaded. The last teacher is on leave and gets nothing."""
        staff = self.teachers[:-1] if len(self.teachers) > 2 else self.teachers
        load = {t: 0 for t in staff}
        order = {t: i for i, t in enumerate(staff)}
        queue = [(0, i, t) for i, t in enumerate(staff)]
        heapq.heapify(queue)
        by_subject = {}
        for subject, group in self.lessons:
            hours = weekly_hours(self.subject_names.get(subject, ""))
            teacher = by_subject.get(subject)
            if teacher is None or load[teacher] + hours > MAX_TEACHING_LOAD:
                while True:
                    entry_load, i, candidate = heapq.heappop(queue)
                    if entry_load == load[candidate]:
                        break
                teacher = candidate
                heapq.heappush(queue, (load[teacher], i, teacher))
                by_subject[subject] = teacher
            load[teacher] += hours
            heapq.heappush(queue, (load[teacher], order[teacher], teacher))
            # The solver always gives up the last session of the first lesson, so that every
            # timetable shows an unplaced lesson.
            self.place(teacher, subject, group, "", self.rooms_for(subject, group), hours, self.teaching_slots,
                       given_up=1 if (subject, group) == self.lessons[0] else 0)
        return staff, load

    def activity(self, test):
        return next((a for a in self.activities if test(a[2])), None)

    def assign_activities(self, staff, load):
        guard = self.activity(lambda n: n == "guardia") or self.activity(
            lambda n: n.startswith("guardia") and "recreo" not in n)
        break_guard = self.activity(lambda n: "recreo" in n)
        library_guard = self.activity(lambda n: n.startswith("guardia") and "biblioteca" in n)
        meeting = self.activity(lambda n: n.startswith("reunión"))
        families = self.activity(lambda n: "familias" in n)
        head = self.activity(lambda n: n.startswith("jefatura"))
        over_55 = self.activity(lambda n: "55" in n)
        for number, teacher in enumerate(staff):
            duties = []
            if guard:
                duties.append((guard, 4 if load[teacher] < 12 else 3, self.teaching_slots))
            if library_guard and load[teacher] < 12:
                duties.append((library_guard, 1, self.teaching_slots))
            if break_guard and self.break_slots:
                duties.append((break_guard, 1, self.break_slots))
            if meeting:
                duties.append((meeting, 1, self.teaching_slots))
            if families:
                duties.append((families, 1, self.teaching_slots))
            if head and number % 6 == 0:
                duties.append((head, 2, self.teaching_slots))
            for (code, task, name), sessions, slots in duties:
                # The meeting relies on the code lookup of its activity: it carries no task code.
                self.place(teacher, code, "", "" if (code, task, name) == meeting else task, [""],
                           sessions, slots)
            if over_55 and number % 9 == 4:
                self.add(teacher, 0, 0, over_55[0], "", over_55[1], "")


def write_dbase3(path, fields, rows, date=(2024, 9, 10)):
    record_length = 1 + sum(width for _, _, width, _ in fields)
    header_length = 32 + 32 * len(fields) + 1
    header = struct.pack("<BBBBIHH20s", 0x03, date[0] - 1900, date[1], date[2], len(rows),
                         header_length, record_length, b"\0" * 17 + b"\x57\0\0")
    out = [header]
    for name, kind, width, decimals in fields:
        out.append(struct.pack("<11sc4xBB14x", name.encode("ascii"), kind.encode("ascii"), width, decimals))
    out.append(b"\r")
    for row in rows:
        record = [b" "]
        for (_, kind, width, _), value in zip(fields, row):
            if kind == "C":
                record.append(value.encode("latin-1")[:width].ljust(width, b" "))
            elif kind == "N":
                record.append(str(value).encode("ascii").rjust(width, b" "))
            else:
                record.append(b"T" if value else b"F")
        out.append(b"".join(record))
    out.append(b"\x1a")
    with open(path, "wb") as f:
        f.write(b"".join(out))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("tables", help="the working table directory of an inbound run")
    parser.add_argument("-o", "--output", help="the table to write (TABLES/SOLUC.DBF when absent)")
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    args = parser.parse_args()

    tables = {name: read_table(args.tables, name) for name in ("PROFT", "ASIGT", "GRUPOST", "DIASHORAST")}
    for name in ("ASIGNOMT", "AULAT"):
        tables[name] = read_table(args.tables, name, required=False)
    timetable = Timetable(tables, args.seed)
    staff, load = timetable.assign_lessons()
    timetable.assign_activities(staff, load)
    write_dbase3(args.output or os.path.join(args.tables, "SOLUC.DBF"), SOLUC_FIELDS, timetable.rows)


if __name__ == "__main__":
    main()
