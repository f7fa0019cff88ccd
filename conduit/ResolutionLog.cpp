/*
 * Builds the log lines that report what one side lost in a conflict, each naming the row by its
 * desktop write table and key. DeletionUndoneText, FieldConflictText and SubRowReplacedText return
 * text for the caller to log, while LogRowBroughtBack checks the mirror and logs by itself. The
 * handheld side is described by its record id and the stamp in the record's bytes, the desktop
 * side by table.desktopStamp.
 */
#include "ResolutionLog.h"

#include "ConduitLog.h"
#include "DesktopRows.h"
#include "HandheldLayout.h"
#include "RecordRefusals.h"
#include "TableDescription.h"

namespace {

std::string desktopStampText(const SyncTableDescription& table)
{
    // An empty desktop stamp shows as "no stamp" instead of an empty pair of brackets.
    return table.desktopStamp.empty() ? "no stamp" : table.desktopStamp;
}

// "<desktop table> <key>".
std::string rowName(const SyncTableDescription& table, const PalmRecordEntry& entry)
{
    return table.writeTable + " " + KeyText(table, entry.bytes);
}

}  // namespace

std::string DeletionUndoneText(const SyncTableDescription& table, const PalmRecordEntry& entry)
{
    return rowName(table, entry) + ", deleted on the handheld (record " + std::to_string(entry.recordId) + ", " +
           HandheldStampText(entry.bytes) + "), was brought back by the desktop's later change (" +
           desktopStampText(table) + ")";
}

void LogRowBroughtBack(const SyncRun& run, const SyncTableDescription& table, const PalmRecordEntry& entry)
{
    // Most records inserted are new: the mirror's record ids, read once, spare them the lookup.
    std::size_t mirrored = 0;
    // The set test comes first and short-circuits the mirror read; the line is logged only when
    // CountMirrorRows returns 0 and finds at least one row, so a failed read or a key with no
    // mirror row logs nothing.
    if (table.mirroredRecordIds.count(entry.recordId) != 0 && CountMirrorRows(run, table, entry, mirrored) == 0 &&
        mirrored > 0)
        ConduitLog(rowName(table, entry) + ", deleted on the desktop, was brought back by the handheld's change of "
                   "record " + std::to_string(entry.recordId) + " (" + HandheldStampText(entry.bytes) + ")");
}

std::string FieldConflictText(const SyncTableDescription& table, const PalmRecordEntry& entry,
                              const SyncFieldDescription& field, bool handheldNewer)
{
    const std::string handheld = "the handheld's " + FieldLiteral(ReadTableLayout(table), field, entry.bytes) + " (" +
                                 HandheldStampText(entry.bytes) + ")";
    // The desktop's value is quoted as its raw text, not as a literal.
    const std::string desktop = "the desktop's '" + field.value + "' (" + desktopStampText(table) + ")";
    return rowName(table, entry) + ": both sides changed " + field.desktopColumn + "; " +
           (handheldNewer ? handheld + " won over " + desktop : desktop + " won over " + handheld);
}

std::string SubRowReplacedText(const SyncTableDescription& parent, const PalmRecordEntry& entry,
                               const SyncTableDescription& sub, const std::string& rowValues)
{
    return sub.readTable + " row (" + rowValues + ") of " + rowName(parent, entry) +
           " left the desktop: the handheld's newer change of record " + std::to_string(entry.recordId) + " (" +
           HandheldStampText(entry.bytes) + ") replaced its history";
}
