# Writes a SOLUC table as a dBase III table through python3-dbf, DIA and HORA as N(2,0).
# Usage: soluc_writer_db3.py OUT_FILE LINES_FILE; each line PROF|DIA|HORA|ASIG|CODGRUPO|TAREA|AULA (cp1252).
import sys

import dbf

out, lines = sys.argv[1], sys.argv[2]
table = dbf.Table(out, 'PROF C(4); DIA N(2,0); HORA N(2,0); ASIG C(4); CODGRUPO C(4); TAREA C(12); AULA C(4)',
                  dbf_type='db3', codepage='cp1252')
table.open(dbf.READ_WRITE)
with open(lines, encoding='cp1252', newline='\n') as source:
    for line in source.read().split('\n'):
        if line:
            p = line.split('|')
            table.append((p[0], int(p[1]), int(p[2]), p[3], p[4], p[5], p[6]))
table.close()
