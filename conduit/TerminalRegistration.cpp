#include "TerminalRegistration.h"

#include "ConduitLog.h"
#include "FetchedRow.h"
#include "HeldIds.h"
#include "OdbcAccess.h"
#include "PalmTables.h"
#include "PreferenceFile.h"
#include "TableDescription.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

constexpr std::size_t kNumberTextSize = 30;

// The name between quotes with its quotes doubled: a HotSync user named with an apostrophe
// would otherwise never be registered, and never synchronise.
std::string textLiteral(const std::string& text)
{
    std::string literal = "'";
    for (char c : text)
        literal += c == '\'' ? std::string("''") : std::string(1, c);
    return literal + "'";
}

// The ids in use on the registering handheld, and on the desktop below its own ids, of every
// table keyed by a number; holdsRecords tells whether any table's database holds a record. A
// database that cannot be opened holds none that the run could exchange; one whose records cannot
// be read is taken to hold some, so that it is never overwritten. 0, or 1 when the desktop's ids
// could not be read (logged).
int readIdsInUse(const SyncRun& run, const TableDescriptionFile& file, std::set<long>& ids, bool& holdsRecords)
{
    holdsRecords = false;
    for (const SyncTableDescription& described : file.tables) {
        SyncTableDescription table = described;
        if (OpenPalmTable(table) != 0)
            continue;
        const bool read = ReadPalmTable(table) == 0;
        ClosePalmTable(table);
        holdsRecords = holdsRecords || !read || !table.heldRecords.empty();
        if (!read)
            continue;
        const SyncFieldDescription* key = NumberedKey(table);
        if (key == nullptr)
            continue;
        AddHandheldIds(table, *key, ids);
        if (ReadDesktopIds(run, table, *key, kIdsPerTerminal, kFirstDesktopId - 1, ids) != 0)
            return 1;
    }
    return 0;
}

// The first terminal after the last one whose range holds no id in use and ends below the
// desktop's own ids; 0 when none is left. A range whose ids are in use already would hand the
// new handheld ids that name other patients (its own, kept from a registration that a restored
// desktop no longer knows, or another handheld's).
long freeTerminal(long lastTerminal, const std::set<long>& idsInUse)
{
    for (long terminal = std::max(lastTerminal + 1, 1L); (terminal + 1) * kIdsPerTerminal <= kFirstDesktopId;
         ++terminal) {
        const auto inUse = idsInUse.lower_bound(terminal * kIdsPerTerminal);
        if (inUse == idsInUse.end() || *inUse >= (terminal + 1) * kIdsPerTerminal)
            return terminal;
    }
    return 0;
}

}  // namespace

int ReadUserInfoFromPC(OdbcConnection& connection, std::uint32_t pdtId)
{
    const std::string sql = "SELECT PDTId FROM VXUSERS WHERE PDTId=" + std::to_string(pdtId);
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (OpenQuery(connection, statement, sql) != 0) {
        ConduitLog("ReadUserInfoFromPC Failure: " + sql);
        return 2;
    }
    SQLRETURN fetched = SQLFetch(statement);
    CloseQuery(connection, statement);
    if (IsFetchedRow(fetched))
        return 0;
    return fetched == SQL_NO_DATA ? 1 : 2;
}

int ReadLastTerminalId(OdbcConnection& connection, long& terminalId)
{
    terminalId = 0;
    const std::string sql = "SELECT MAX(TerminalId) AS LastTerm FROM VXUSERS";
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (OpenQuery(connection, statement, sql) != 0) {
        ConduitLog("ReadLastTerminalId Failure: " + sql);
        return 1;
    }
    int result = 0;
    SQLRETURN fetched = SQLFetch(statement);
    if (IsFetchedRow(fetched)) {
        std::string text;
        result = GetColumnByName(statement, "LastTerm", text, kNumberTextSize);
        terminalId = std::strtol(text.c_str(), nullptr, 10);
    } else if (fetched != SQL_NO_DATA) {
        result = 1;
    }
    CloseQuery(connection, statement);
    return result;
}

int InsertUserInfoOnPC(OdbcConnection& connection, std::uint32_t pdtId, const std::string& userName, long terminalId)
{
    const std::string sql = "INSERT INTO VXUsers (PDTId, TerminalId, PDTOwner) VALUES (" + std::to_string(pdtId) +
                            ", " + std::to_string(terminalId) + ", " + textLiteral(userName) + ")";
    if (ExecuteSQL(connection, sql) != 0) {
        ConduitLog("Failure: " + sql);
        return 1;
    }
    return 0;
}

int RegisterTerminal(SyncRun& run, PreferenceFile& preference, const std::string& userName,
                     const TableDescriptionFile& file)
{
    int known = ReadUserInfoFromPC(*run.connection, run.pdtId);
    if (known == 0)
        return 0;
    if (known != 1) {
        ConduitLog("Error reading user info from database");
        return 1;
    }
    long lastTerminal = 0;
    if (ReadLastTerminalId(*run.connection, lastTerminal) != 0) {
        ConduitLog("Error reading last terminal id");
        return 1;
    }
    std::set<long> idsInUse;
    bool holdsRecords = false;
    if (readIdsInUse(run, file, idsInUse, holdsRecords) != 0) {
        ConduitLog("Error reading the ids in use");
        return 1;
    }
    const long terminal = freeTerminal(lastTerminal, idsInUse);
    if (terminal == 0) {
        ConduitLog("No range of ids is left for a new handheld: every range after that of terminal " +
                   std::to_string(lastTerminal) + " holds ids already in use or reaches the desktop's own ids (from " +
                   std::to_string(kFirstDesktopId) + "). The handheld was not registered.");
        return 1;
    }
    if (InsertUserInfoOnPC(*run.connection, run.pdtId, userName, terminal) != 0) {
        ConduitLog("Error inserting User Info to PC");
        return 1;
    }
    if (SetPreferenceField(preference.layout, preference.record, terminal * kIdsPerTerminal, "rancod") != 0) {
        ConduitLog("Error setting TerminalId on PDA buffer");
        return 1;
    }
    if (WritePreferenceRecord(preference) != 0) {
        ConduitLog("Error setting TerminalId on PDA");
        return 1;
    }
    if (holdsRecords) {
        ConduitLog("The handheld already holds records: they are exchanged with the desktop, not overwritten");
        return 0;
    }
    ConduitLog("Changing to Desktop overrides HH mode");
    run.purgeFlag = 1;
    return 0;
}
