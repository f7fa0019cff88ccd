/*
 * Moves records between a table's handheld database and the conduit through the sync manager's
 * calls. OpenPalmTable opens the database, keeps its app-info block as the table's layout and
 * links each desktop field to a layout field by name. ReadPalmTable then copies every record into
 * heldRecords, and ReadModifiedPalmRecords or ReadAllPalmRecords append copies of them to the
 * record list. WriteRecordToPalm builds a record of the layout's size from the desktop stamp and
 * the fields' value texts and writes it. The handle lives in table.handheldHandle, set by opening
 * and zeroed by closing, and the other calls use it.
 */
#include "PalmTables.h"

#include "ConduitLog.h"
#include "FieldConversion.h"
#include "HandheldLayout.h"
#include "HandheldRecords.h"
#include "SyncManager.h"
#include "TableDescription.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The HandheldTimeStamp of a desktop stamp text "YYYY-MM-DD HH:MM:SS": date from its first three
// numbers, time from character positions 11, 14 and 17.
void stampRecord(const std::string& stamp, std::vector<std::uint8_t>& record)
{
    // Parts the text lacks stay 0, since sscanf stops at the first mismatch.
    int year = 0, month = 0, day = 0;
    std::sscanf(stamp.c_str(), "%d-%d-%d", &year, &month, &day);
    auto numberAt = [&stamp](std::size_t position) {
        // A stamp too short to reach a position gives 0 for that part instead of reading past the
        // text.
        return position < stamp.size() ? std::atoi(stamp.c_str() + position) : 0;
    };
    // Example: "2024-03-05 14:07:09" gives 24, 3, 5 and, from positions 11, 14 and 17, the numbers
    // 14, 7 and 9; atoi stops at each ':' so it takes one number each time.
    const int parts[kHandheldTimeStampSize] = {year - 2000, month, day, numberAt(11), numberAt(14), numberAt(17)};
    for (std::size_t i = 0; i < kHandheldTimeStampSize; ++i)
        record[i] = static_cast<std::uint8_t>(parts[i]);
}

int closeDatabase(SyncTableDescription& table)
{
    long error = SyncCloseDB(table.handheldHandle);
    if (error != SYNC_OK)
        ConduitLog("ClosePalmTable: SyncCloseDB error=" + std::to_string(error) + " closing " + table.handheldDatabase);
    // The handle is cleared even when the close failed, so the table counts as closed either way.
    table.handheldHandle = 0;
    return error == SYNC_OK ? 0 : 1;
}

int openDatabase(SyncTableDescription& table)
{
    std::uint8_t handle = 0;
    // The handle is opened read-write because the same handle serves ReadPalmTable and
    // WriteRecordToPalm.
    long error = SyncOpenDB(table.handheldDatabase.c_str(), 0, &handle, SYNC_MODE_READ_WRITE);
    if (error != SYNC_OK) {
        ConduitLog("OpenPalmTable: SynOpenDb error=" + std::to_string(error) + " opening " + table.handheldDatabase);
        return 1;
    }
    // Only a successful open stores the handle; on failure the table's handle is left as it was.
    table.handheldHandle = handle;
    return 0;
}

// Appends the record to the list as a new entry, status 0.
void appendEntry(std::vector<PalmRecordEntry>& records, const PalmRecordEntry& held)
{
    // The entry is a copy, so the held list stays unchanged and a later read can append the same
    // held record again.
    PalmRecordEntry entry = held;
    entry.status = 0;
    entry.followUp = HandheldFollowUp::None;
    records.push_back(std::move(entry));
}

int failOpening(SyncTableDescription& table, const std::string& message)
{
    ConduitLog(message);
    // The parsed layout is emptied before the close, so a failed open keeps no layout from the
    // database it rejected.
    table.parsedLayout = HandheldLayout{};
    closeDatabase(table);
    return 1;
}

}  // namespace

int OpenPalmTable(SyncTableDescription& table)
{
    if (openDatabase(table) != 0)
        return 1;
    const std::uint8_t handle = table.handheldHandle;
    std::vector<std::uint8_t> block(kHandheldBlockSize);
    // size goes in as the buffer's capacity and comes back as the number of bytes read; the resize
    // below trims the block to that count.
    std::uint16_t size = static_cast<std::uint16_t>(block.size());
    if (SyncReadDBAppInfoBlock(handle, block.data(), &size) != SYNC_OK)
        return failOpening(table, "SyncReadDBAppInfoBlock Failed");
    block.resize(size);
    // The raw block is kept next to the layout parsed from it below.
    table.layout = block;
    // Records of an earlier pass are dropped; heldRecords are left for ReadPalmTable to refill.
    table.records.clear();

    HandheldLayout& layout = table.parsedLayout;
    std::string reason;
    if (!ReadHandheldLayout(table.layout, layout, reason))
        return failOpening(table, "OpenPalmTable: malformed layout of " + table.handheldDatabase + ": " + reason);
    table.hasComparedField = false;
    for (SyncFieldDescription& field : table.fields) {
        field.descriptorIndex = -1;
        // -1 means not linked; the loop stops at the first layout field of the same name, so with
        // duplicate names the lowest index wins.
        for (std::size_t i = 0; i < layout.fields.size() && field.descriptorIndex < 0; ++i)
            if (layout.fields[i].name == field.handheldName)
                field.descriptorIndex = static_cast<int>(i);
        // One unmatched field fails the whole open and closes the database again.
        if (field.descriptorIndex < 0)
            return failOpening(table, "OpenPalmTable: Palm Field not found: " + field.handheldName);
        if (field.kind == FieldKind::Compared)
            table.hasComparedField = true;
    }
    // written starts false on each open; WriteRecordToPalm sets it after a successful write.
    table.written = false;
    return 0;
}

int ClosePalmTable(SyncTableDescription& table)
{
    return closeDatabase(table);
}

int ReopenPalmTable(SyncTableDescription& table)
{
    // Only the database is opened again: the layout, field links and record lists from the last
    // OpenPalmTable stay as they are.
    return openDatabase(table);
}

int ReadPalmTable(SyncTableDescription& table)
{
    const std::size_t recordSize = ReadTableLayout(table).storedRecordSize();
    table.heldRecords.clear();
    for (;;) {
        SyncRecordInfo info{};
        info.dbHandle = table.handheldHandle;
        // The index is the number of records already read, so each pass asks for the next one, 0,
        // 1, 2, and so on, until the handheld answers that none is left, which is the normal end.
        info.index = static_cast<std::uint16_t>(table.heldRecords.size());
        PalmRecordEntry entry;
        std::int32_t error =
            ReadHandheldRecord(SyncReadRecordByIndex, info, recordSize, table.handheldDatabase, entry.bytes);
        if (error == SYNC_ERR_NO_MORE_RECORDS)
            return 0;
        if (error != SYNC_OK) {
            ConduitLog("SyncReadRecordByIndex error=" + std::to_string(error) + " reading " + table.handheldDatabase);
            return 1;
        }
        entry.recordId = info.recordId;
        entry.deleted = (info.category & kHandheldDeletedCategory) != 0;
        entry.modified = (info.attributes & SYNC_REC_DIRTY) != 0;
        // Records whose stored bytes fall short of the layout's record size are marked here for
        // RefuseShortRecord.
        entry.shorterThanLayout = info.recordSize < recordSize;
        table.heldRecords.push_back(std::move(entry));
    }
}

int ReadModifiedPalmRecords(SyncTableDescription& table)
{
    std::size_t count = 0;
    for (const PalmRecordEntry& held : table.heldRecords) {
        if (held.modified) {
            appendEntry(table.records, held);
            ++count;
        }
    }
    ConduitLog("Palm Modified records: " + std::to_string(count));
    return 0;
}

int ReadAllPalmRecords(SyncTableDescription& table)
{
    for (const PalmRecordEntry& held : table.heldRecords)
        appendEntry(table.records, held);
    return 0;
}

void ConvertDesktopValues(SyncTableDescription& table, std::vector<std::uint8_t>& record)
{
    const HandheldLayout& layout = ReadTableLayout(table);
    for (SyncFieldDescription& field : table.fields)
        if (field.descriptorIndex >= 0 && static_cast<std::size_t>(field.descriptorIndex) < layout.fields.size())
            ConvertField(ConversionMode::TextToRecord, record, field.value, layout.fields[field.descriptorIndex]);
}

int WriteRecordToPalm(SyncTableDescription& table, std::uint32_t& recordId, std::vector<std::uint8_t>& record)
{
    const HandheldLayout& layout = ReadTableLayout(table);
    // The record grows or shrinks to the layout's size; bytes added are zero.
    record.resize(layout.storedRecordSize(), 0);
    // The stamp takes the first kHandheldTimeStampSize bytes, so a layout smaller than that cannot
    // hold a record.
    if (record.size() < kHandheldTimeStampSize) {
        ConduitLog("Error writing data to palm in :" + std::to_string(recordId) + " , err=" +
                   std::to_string(SYNC_ERR_BAD_ARGUMENT));
        return 1;
    }
    // Without a time-stamp column the stamp bytes are zeroed; otherwise they come from the desktop
    // stamp text.
    if (table.timeStampColumn.empty())
        std::fill(record.begin(), record.begin() + kHandheldTimeStampSize, 0);
    else
        stampRecord(table.desktopStamp, record);
    ConvertDesktopValues(table, record);

    SyncRecordInfo info{};
    info.dbHandle = table.handheldHandle;
    info.recordId = recordId;
    info.recordSize = static_cast<std::uint32_t>(record.size());
    info.buffer = record.data();
    long error = SyncWriteRec(&info);
    if (error != SYNC_OK) {
        ConduitLog("Error writing data to palm in :" + std::to_string(recordId) + " , err=" + std::to_string(error));
        return 1;
    }
    // For recordId 0 the handheld assigns the id, which comes back through info to the caller.
    recordId = info.recordId;
    table.written = true;
    return 0;
}

int ClearSortInfo(std::uint8_t database)
{
    // A null block of size 0 writes an empty sort-information block.
    return SyncWriteDBSortInfoBlock(database, nullptr, 0);
}
