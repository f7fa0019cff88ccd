# A client of ODBC's wide calls, as Python programs reach the driver: it stores texts as literals
# and as parameters, changes one row with a statement holding a character beyond the Basic
# Multilingual Plane, and prints what it reads back, the column's name included, as one line of
# JSON (in ASCII).
import json
import sys

import pyodbc

connection = pyodbc.connect(sys.argv[1], autocommit=True)
cursor = connection.cursor()
cursor.execute("INSERT INTO Items (Code, Name) VALUES (1, 'Müller')")
cursor.execute("INSERT INTO Items (Code, Name) VALUES (?, ?)", 2, "a€b")
cursor.execute("INSERT INTO Items (Code, Name) VALUES (?, ?)", 3, "Ж 😀")
changed = cursor.execute("UPDATE Items SET Total = 7 /* set by 😀 */ WHERE Code = 2").rowcount
names = [row[0] for row in cursor.execute("SELECT Name AS Nämé FROM Items ORDER BY Code").fetchall()]
print(json.dumps({"changed": changed, "names": names, "column": cursor.description[0][0]}))
