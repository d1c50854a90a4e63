# Writes a SOLUC table through python3-dbf: a dBase III table with DIA and HORA as N(2,0), or another
# table type and numeric field type for DIA and HORA as other programs store them.
# Usage: soluc_writer_db3.py OUT_FILE LINES_FILE [DBF_TYPE NUMBER_TYPE], for example "vfp Y" or "db3 N(5,2)";
# each line PROF|DIA|HORA|ASIG|CODGRUPO|TAREA|AULA (cp1252).
import sys

import dbf

out, lines = sys.argv[1], sys.argv[2]
dbf_type, number = (sys.argv[3], sys.argv[4]) if len(sys.argv) > 4 else ('db3', 'N(2,0)')
table = dbf.Table(out, 'PROF C(4); DIA %s; HORA %s; ASIG C(4); CODGRUPO C(4); TAREA C(12); AULA C(4)' % (number, number),
                  dbf_type=dbf_type, codepage='cp1252')
table.open(dbf.READ_WRITE)
with open(lines, encoding='cp1252', newline='\n') as source:
    for line in source.read().split('\n'):
        if line:
            p = line.split('|')
            table.append((p[0], int(p[1]), int(p[2]), p[3], p[4], p[5], p[6]))
table.close()
