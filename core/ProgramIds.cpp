/*
 * Checks that an id fits the program's signed 16-bit values, from -32768 to 32767, and converts or
 * refuses it.
 */
#include "ProgramIds.h"

#include "Messages.h"

#include <limits>

bool IsProgramId(qint64 id)
{
    return id >= std::numeric_limits<qint16>::min() && id <= std::numeric_limits<qint16>::max();
}

QString IdBeyondProgramText(const QString& record, qint64 id)
{
    QString named = record;
    // Only the first letter is capitalized, for the start of the sentence; an empty record name is
    // used as is.
    if (!named.isEmpty())
        named[0] = named[0].toUpper();
    return QStringLiteral("%1 id %2 is beyond the highest id this program can hold (%3): nothing can be stored "
                          "for this %4 here.")
        .arg(named)
        .arg(id)
        .arg(std::numeric_limits<qint16>::max())
        .arg(record);
}

bool HoldProgramId(qint64 id, qint16& held)
{
    // held is written before the answer, so a refused id leaves 0 rather than the previous value.
    held = IsProgramId(id) ? qint16(id) : qint16(0);
    return IsProgramId(id);
}

bool TakeProgramId(qint64 id, const QString& record, qint16& held)
{
    if (HoldProgramId(id, held))
        return true;
    ShowMessage(IdBeyondProgramText(record, id), MessageButtons::Ok);
    return false;
}
