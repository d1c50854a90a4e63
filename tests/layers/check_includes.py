#!/usr/bin/env python3
"""Fails when a library includes a header of a library it may not use, another library's detail/
header, or Qt in the conversion core. The table below is the one docs/architecture.md draws."""
import pathlib
import re
import sys

CORE = {"text", "profiles", "report", "exchange", "dbf", "tables", "inbound", "outbound"}
# Each library folder and the library folders whose headers it may include (itself always).
ALLOWED = {
    "text": set(),
    "profiles": set(),
    "report": {"profiles"},
    "exchange": {"text", "profiles"},
    "dbf": {"text"},
    "tables": {"text", "dbf"},
    "inbound": {"text", "profiles", "report", "exchange", "dbf", "tables"},
    "outbound": {"text", "profiles", "report", "exchange", "dbf", "tables"},
    # The front ends: the core of both (app), then the window and the command-line converter over it.
    "app": CORE,
    "shell": CORE | {"app"},
    "cli": CORE | {"app"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def owner(path: pathlib.Path) -> str:
    return path.parts[0]


def main(root: pathlib.Path) -> int:
    faults = []
    folders = list(ALLOWED)
    for source in sorted(p for p in root.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file()):
        relative = source.relative_to(root)
        library = owner(relative)
        if library not in folders:
            continue
        for kind, header in INCLUDE.findall(source.read_text(encoding="utf-8", errors="replace")):
            if kind == "<":
                if library in CORE and header.startswith("Q"):
                    faults.append(f"{relative}: Qt header <{header}> in the conversion core")
                continue
            used = owner(pathlib.Path(header))
            if "/detail/" in header and used != library:
                faults.append(f"{relative}: {header} is internal to {used}")
            elif library in ALLOWED and used in folders and used != library and used not in ALLOWED[library]:
                faults.append(f"{relative}: {library} may not use {used} ({header})")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")))
