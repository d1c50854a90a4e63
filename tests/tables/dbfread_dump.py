"""Prints a dBase table as python3-dbfread reads it: the encoding, one line per field, one line per row."""
import sys

import dbfread

sys.stdout.reconfigure(encoding="utf-8")
table = dbfread.DBF(sys.argv[1], load=True)
print("encoding", table.encoding)
for field in table.fields:
    print("field", field.name, field.type, field.length, field.decimal_count)
for record in table.records:
    values = []
    for value in record.values():
        if value is None:
            values.append("<null>")
        elif isinstance(value, bool):
            values.append("T" if value else "F")
        elif isinstance(value, float):
            values.append("%.4f" % value)
        else:
            values.append(str(value))
    print("|".join(values))
