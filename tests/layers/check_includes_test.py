#!/usr/bin/env python3
"""The layer check catches each way an include can cross a layer: planted in a small tree, each of
these must fail it, while the same tree without the plant passes."""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import check_includes  # noqa: E402

# The headers the planted includes point at; a check that only reads text would not need them, one
# that resolves paths does.
TREE = ["app/places.h", "app/messages.h", "dbf/dbf_table.h", "dbf/detail/dbf_format.h",
        "text/utf8.h", "exchange/exchange_document.h", "inbound/inbound_run.h", "shell/main_form.h"]

PLANTED = [
    ("dbf/planted.cpp", "#include <app/places.h>"),            # angle brackets reach another library
    ("text/planted.cpp", '#include "../app/messages.h"'),      # a parent path reaches another library
    ("app/planted.cpp", "#include <QString>"),                 # the front-end core stays Qt-free
    ("app/planted.h", "#include <QtCore/qobject.h>"),
    ("exchange/planted.cpp", "#include <QtWidgets>"),
    ("inbound/planted.cpp", "#include <dbf/detail/dbf_format.h>"),  # another library's internals
    ("inbound/planted.cpp", '#include "dbf/detail/dbf_format.h"'),
    ("dbf/planted.cpp", '#include "inbound/inbound_run.h"'),   # upwards
    ("app/planted.cpp", "#include <shell/main_form.h>"),       # a front end from the front-end core
    ("exchange/planted.h", "#include <libxml/parser.h>"),       # libxml2 is exchange's private business
]


def tree(plant=None) -> tempfile.TemporaryDirectory:
    folder = tempfile.TemporaryDirectory()
    root = pathlib.Path(folder.name)
    for header in TREE:
        (root / header).parent.mkdir(parents=True, exist_ok=True)
        (root / header).write_text("#pragma once\n")
    (root / "inbound/inbound_run.cpp").write_text(
        '#include "inbound/inbound_run.h"\n#include "dbf/dbf_table.h"\n#include <vector>\n')
    (root / "dbf/dbf_table.cpp").write_text('#include "detail/dbf_format.h"\n#include <dbf/dbf_table.h>\n')
    (root / "exchange/detail").mkdir()
    (root / "exchange/detail/loader.h").write_text("#include <libxml/parser.h>\n")
    if plant:
        path, line = plant
        (root / path).write_text(line + "\n")
    return folder


def main() -> int:
    failures = []
    with tree() as clean:
        if check_includes.faults_in(pathlib.Path(clean)):
            failures.append(f"the clean tree fails: {check_includes.faults_in(pathlib.Path(clean))}")
    for plant in PLANTED:
        with tree(plant) as planted:
            if not check_includes.faults_in(pathlib.Path(planted)):
                failures.append(f"not caught: {plant[1]} in {plant[0]}")
    with tempfile.TemporaryDirectory() as empty:
        if not check_includes.faults_in(pathlib.Path(empty)):
            failures.append("a tree without sources passes")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
