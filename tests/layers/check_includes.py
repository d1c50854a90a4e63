#!/usr/bin/env python3
"""Fails when a library includes a header of a library it may not use, another library's detail/
header, or Qt in a library that must stay Qt-free. The table below is the one docs/architecture.md
draws, and no public header names libxml2. Both include forms are checked: every library exports the project root as an include path, so
<dbf/x.h> compiles as well as "dbf/x.h", and "../app/x.h" reaches another library too."""
import pathlib
import re
import sys

CORE = {"text", "profiles", "report", "exchange", "dbf", "tables", "inbound", "outbound"}
# Libraries that link no Qt: the conversion core and the front-end core both front ends share.
QT_FREE = CORE | {"app"}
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
QT_HEADER = re.compile(r"^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|q[a-z]+\.h)$")


def resolve(root: pathlib.Path, source: pathlib.Path, kind: str, header: str):
    """The project file an include names, relative to the root, or None for a system header.
    A quoted include is looked up beside the including file first, as the compiler does."""
    candidates = []
    if kind == '"':
        candidates.append(source.parent / header)
    candidates.append(root / header)
    for candidate in candidates:
        resolved = pathlib.Path(*_normalise(candidate.relative_to(root).parts)) if _inside(root, candidate) else None
        if resolved is not None and (root / resolved).is_file():
            return resolved
    return None


def _inside(root: pathlib.Path, path: pathlib.Path) -> bool:
    try:
        path.relative_to(root)
    except ValueError:
        return False
    return True


def _normalise(parts):
    """Folds "." and ".." without touching the disk (a symbolic link must not move the owner)."""
    folded = []
    for part in parts:
        if part == "..":
            if folded:
                folded.pop()
        elif part != ".":
            folded.append(part)
    return folded


def faults_in(root: pathlib.Path):
    root = root.resolve()
    sources = sorted(p for p in root.rglob("*")
                     if p.suffix in (".h", ".cpp") and p.is_file() and p.relative_to(root).parts[0] in ALLOWED)
    if not sources:
        return [f"{root}: no source file of any library found; the check would pass without checking"]
    faults = []
    for source in sources:
        relative = source.relative_to(root)
        library = relative.parts[0]
        for kind, header in INCLUDE.findall(source.read_text(encoding="utf-8", errors="replace")):
            target = resolve(root, source, kind, header)
            if target is None:
                if library in QT_FREE and QT_HEADER.match(header):
                    faults.append(f"{relative}: Qt header <{header}> in {library}, which links no Qt")
                elif header.startswith("libxml/") and source.suffix == ".h" and "detail" not in relative.parts:
                    # exchange links libxml2 privately: only its internal headers may name it.
                    faults.append(f"{relative}: a public header names libxml2 (<{header}>); move it under detail/")
                continue
            used = target.parts[0]
            if used == library or used not in ALLOWED:
                continue
            if "detail" in target.parts[1:-1]:
                faults.append(f"{relative}: {header} is internal to {used}")
            elif used not in ALLOWED[library]:
                faults.append(f"{relative}: {library} may not use {used} ({header})")
    return faults


def main(root: pathlib.Path) -> int:
    faults = faults_in(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")))
