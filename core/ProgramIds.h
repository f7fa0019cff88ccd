#pragma once
#include <QString>
#include <QtGlobal>

// The program keeps patient ids and record codes in 16-bit values (its globals, a list's
// current record). A database restored, or filled by an older conduit, may hold larger ids (a
// handheld's patient 40000): such an id is refused with a plain message that names it, never
// cut to 16 bits, where 40000 would name patient -25536.

// Whether the program's 16-bit values hold the id.
bool IsProgramId(qint64 id);

// Why the id cannot be used, for the record it names ("patient"): "Patient id 40000 is beyond
// the highest id this program can hold (32767): nothing can be stored for this patient here."
QString IdBeyondProgramText(const QString& record, qint64 id);

// A stored id as one of the program's 16-bit values: true with `held` set; false for an id they
// cannot hold, with `held` 0 (no record), so that nothing acts on the record named before.
bool HoldProgramId(qint64 id, qint16& held);

// HoldProgramId for what the clerk asked for: an id the program cannot hold is refused with
// IdBeyondProgramText shown.
bool TakeProgramId(qint64 id, const QString& record, qint16& held);
