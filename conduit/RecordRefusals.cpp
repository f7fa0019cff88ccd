/*
 * Decides which handheld records are refused and writes the log lines that name them. The refusal
 * checks test a record's length, its date and time fields, and its key words against the largest
 * word the desktop holds. Each refusal goes through RefuseHandheldRecords, which keeps the line's
 * text with its record count in the run's refusedRecords; the same text is logged and counted only
 * once, and RecordsNotApplied adds up the counts. KeyText, ValuesText and RecordName describe a
 * record by its fields' literals.
 */
#include "RecordRefusals.h"

#include "ConduitLog.h"
#include "DesktopRows.h"
#include "FieldConversion.h"
#include "HandheldLayout.h"
#include "TableDescription.h"

#include <optional>

namespace {

// Why the desktop cannot store the field's value; empty when it can.
std::string valueTheDesktopCannotHold(const SyncFieldDescription& field, const HandheldFieldDescriptor& descriptor,
                                      const std::vector<std::uint8_t>& bytes)
{
    // Dates are checked before keys, so a record with both problems is refused for its date.
    const std::string impossible = ImpossibleDateOrTime(descriptor, bytes);
    if (!impossible.empty())
        return field.desktopColumn + " " + impossible + " is no date";
    const std::optional<std::uint16_t> word = WordValue(descriptor, bytes);
    // Only key fields are held to the limit, and a field that gives no word value passes this
    // test.
    if (IsKeyField(field) && word && *word > kLargestDesktopWord)
        return field.desktopColumn + " " + std::to_string(*word) + " is past " + std::to_string(kLargestDesktopWord) +
               ", the largest the desktop holds";
    return {};
}

// The fields of the record that keep names as "<column> = <literal>", joined by the separator.
template <typename Keep>
std::string fieldsText(const SyncTableDescription& table, const std::vector<std::uint8_t>& bytes,
                       const std::string& separator, Keep keep)
{
    std::string text;
    for (const SyncFieldDescription& field : table.fields)
        if (keep(field))
            text += (text.empty() ? "" : separator) + field.desktopColumn + " = " +
                    FieldLiteral(ReadTableLayout(table), field, bytes);
    return text;
}

}  // namespace

void RefuseHandheldRecords(const SyncRun& run, std::size_t records, const std::string& text)
{
    // emplace fails when the text is already present, so a repeated line neither logs again nor
    // adds its count again.
    if (run.refusedRecords.emplace(text, records).second)
        ConduitLog(text);
}

void RefuseHandheldRecord(const SyncRun& run, const SyncTableDescription& table, const PalmRecordEntry& entry,
                          const std::string& reason)
{
    RefuseHandheldRecords(run, 1, RecordName(table, entry) + " was not applied: " + reason);
}

std::size_t RecordsNotApplied(const SyncRun& run)
{
    std::size_t records = 0;
    // The counts are added up, so one line that named several records counts each of them.
    for (const auto& [text, named] : run.refusedRecords)
        records += named;
    return records;
}

std::string KeyText(const SyncTableDescription& table, const std::vector<std::uint8_t>& bytes)
{
    return fieldsText(table, bytes, " AND ", IsKeyField);
}

std::string ValuesText(const SyncTableDescription& table, const std::vector<std::uint8_t>& bytes)
{
    return fieldsText(table, bytes, ", ", [](const SyncFieldDescription&) { return true; });
}

std::string RecordName(const SyncTableDescription& table, const PalmRecordEntry& entry)
{
    return "Palm record " + std::to_string(entry.recordId) + " of " + table.handheldDatabase + " (" +
           KeyText(table, entry.bytes) + ")";
}

bool RefuseShortRecord(const SyncRun& run, const SyncTableDescription& table, const PalmRecordEntry& entry)
{
    if (entry.shorterThanLayout)
        RefuseHandheldRecords(run, 1, "Palm record " + std::to_string(entry.recordId) + " of " +
                                          table.handheldDatabase + " is shorter than its layout and was not applied");
    // The flag itself is returned, so the caller skips the record exactly when it was refused.
    return entry.shorterThanLayout;
}

bool RefuseValuesTheDesktopCannotHold(const SyncRun& run, const SyncTableDescription& table,
                                      const PalmRecordEntry& entry)
{
    const HandheldLayout& layout = ReadTableLayout(table);
    for (const SyncFieldDescription& field : table.fields) {
        // Every field must have been linked by OpenPalmTable: an index of -1 makes at() throw
        // rather than read outside the layout.
        const HandheldFieldDescriptor& descriptor = layout.fields.at(static_cast<std::size_t>(field.descriptorIndex));
        const std::string reason = valueTheDesktopCannotHold(field, descriptor, entry.bytes);
        // The first field with a reason refuses the record, so one reason is logged per record.
        if (!reason.empty()) {
            RefuseHandheldRecord(run, table, entry, reason);
            return true;
        }
    }
    return false;
}
