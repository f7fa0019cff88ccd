/*
 * Deals with a handheld record whose numbered key finds a desktop row belonging to a different
 * patient. HoldsAnotherPatientsKey compares the record's identity fields with the values of the
 * row read last, then asks the mirror whether it knows the record. For such a record,
 * GiveRecordAnIdOfItsOwn gathers the handheld's ids, looks for an unclaimed desktop patient with
 * the same identity, and otherwise takes the next desktop id. It writes that id into the record's
 * bytes and keeps the old key in formerKey. Both GiveRecordAnIdOfItsOwn and
 * LogDeletionOfAnotherPatientsKey dereference NumberedKey, so they need a table for which it is
 * not null.
 */
#include "KeyCollisions.h"

#include "ConduitLog.h"
#include "DesktopRows.h"
#include "FetchedRow.h"
#include "FieldConversion.h"
#include "HandheldLayout.h"
#include "HeldIds.h"
#include "OdbcAccess.h"
#include "SubTables.h"
#include "TableDescription.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Characters read for each id or identity value as text.
constexpr std::size_t kValueTextSize = 200;

const HandheldFieldDescriptor& descriptorOf(const SyncTableDescription& table, const SyncFieldDescription& field)
{
    // at() throws std::out_of_range when the field's descriptor index lies outside the layout.
    return ReadTableLayout(table).fields.at(static_cast<std::size_t>(field.descriptorIndex));
}

// Whether the record holds, as the handheld stores them, the identity values given in the order
// of IdentityFields.
bool holdsIdentity(const SyncTableDescription& table, const std::vector<std::uint8_t>& record,
                   const std::vector<std::string>& values)
{
    // values must hold at least one entry per identity field, or values.at throws. When there are
    // no identity fields the result is true.
    const std::vector<std::size_t> identity = IdentityFields(table);
    for (std::size_t n = 0; n < identity.size(); ++n)
        if (!FieldHolds(descriptorOf(table, table.fields[identity[n]]), record, values.at(n)))
            return false;
    return true;
}

// "Names or DateOfBirth", with the joiner given.
std::string identityColumns(const SyncTableDescription& table, const std::string& joiner)
{
    const std::vector<std::size_t> identity = IdentityFields(table);
    std::string text;
    for (std::size_t n = 0; n < identity.size(); ++n)
        text += (n == 0 ? "" : n + 1 == identity.size() ? joiner : ", ") + table.fields[identity[n]].desktopColumn;
    return text;
}

// How each log line of this file begins.
std::string twoPatients(const SyncTableDescription& table, const PalmRecordEntry& entry, const std::string& key)
{
    return "Palm record " + std::to_string(entry.recordId) + " of " + table.handheldDatabase +
           (entry.deleted ? ", deleted on the handheld," : "") + " and the desktop's " + table.writeTable + " " + key +
           " are two patients (their " + identityColumns(table, " or ") + " differ)";
}

std::string keyOf(const SyncTableDescription& table, const SyncFieldDescription& key, const PalmRecordEntry& entry)
{
    return FieldLiteral(ReadTableLayout(table), key, entry.bytes);
}

// The id of the desktop's patient with the record's identity whom this handheld neither holds nor
// was given (no mirror row of it names him); 0 for none. 0, or 1 when the desktop could not be
// read (logged).
int findSamePatient(const SyncRun& run, const SyncTableDescription& table, const SyncFieldDescription& key,
                    const PalmRecordEntry& entry, const std::set<long>& heldHere, long& id)
{
    // id starts at 0 so that every early return leaves "none".
    id = 0;
    const std::vector<std::size_t> identity = IdentityFields(table);
    // identity.front() needs at least one identity field. HoldsAnotherPatientsKey returns early
    // when there are none.
    const SyncFieldDescription& first = table.fields[identity.front()];
    std::string columns = Bracketed(key.desktopColumn);
    for (std::size_t i : identity)
        columns += "," + Bracketed(table.fields[i].desktopColumn);
    // Only the first identity column is matched in SQL. The remaining columns are compared below
    // against the record's bytes in the handheld's form. ORDER BY puts the lowest key first, so
    // that candidate is tried first.
    const std::string sql = "SELECT " + columns + " FROM " + table.readTable + " WHERE " +
                            Bracketed(first.desktopColumn) + " = ? ORDER BY " + Bracketed(key.desktopColumn);
    const SqlValues values = {FieldValue(ReadTableLayout(table), first, entry.bytes)};
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (OpenQuery(*run.connection, statement, sql, values) != 0) {
        ConduitLog("Failure: " + StatementWithValues(sql, values));
        return 1;
    }
    std::vector<long> candidates;
    while (FetchNextRow(statement)) {
        std::string candidate;
        GetColumnByIndex(statement, 1, candidate, kValueTextSize);
        // The key is column 1 and the identity values follow from column 2. With three identity
        // fields they are columns 2, 3 and 4.
        std::vector<std::string> values(identity.size());
        for (std::size_t n = 0; n < identity.size(); ++n)
            GetColumnByIndex(statement, static_cast<int>(n) + 2, values[n], kValueTextSize);
        const long candidateId = std::strtol(candidate.c_str(), nullptr, 10);
        // Ids this handheld already holds are passed over, since they belong to one of its other
        // records.
        if (holdsIdentity(table, entry.bytes, values) && !heldHere.count(candidateId))
            candidates.push_back(candidateId);
    }
    // The candidates are gathered first and this query is closed before the counts run, so no
    // count runs while its rows are open.
    CloseQuery(*run.connection, statement);
    for (long candidate : candidates) {
        std::size_t given = 0;
        // A candidate counts as given when a mirror row of this handheld (PDTId) names it. The
        // first candidate with no such row is taken.
        if (CountDesktopRows(run,
                             "SELECT COUNT(*) FROM " + table.mirrorTable + " WHERE PDTId = ? AND " +
                                 Bracketed(key.desktopColumn) + " = ?",
                             {std::int64_t{run.pdtId}, std::int64_t{candidate}}, given) != 0)
            return 1;
        if (given == 0) {
            id = candidate;
            return 0;
        }
    }
    return 0;
}

// The desktop's next own id: past the highest that the desktop or this handheld holds (25000 when
// none does); 0 when none is left. 0, or 1 when the desktop could not be read (logged).
int nextDesktopId(const SyncRun& run, const SyncTableDescription& table, const SyncFieldDescription& key,
                  const std::set<long>& heldHere, long& id)
{
    // The handheld's ids from kFirstDesktopId to kLargestDesktopWord inclusive seed the set, and
    // the desktop's ids in the same range are added to them.
    std::set<long> ids(heldHere.lower_bound(kFirstDesktopId), heldHere.upper_bound(kLargestDesktopWord));
    if (ReadDesktopIds(run, table, key, kFirstDesktopId, kLargestDesktopWord, ids) != 0)
        return 1;
    // The next id goes past the highest one held, and gaps below it are not reused. With 25041 as
    // the highest the id is 25042; with none it is 25000.
    id = ids.empty() ? kFirstDesktopId : *ids.rbegin() + 1;
    // An id beyond the 16-bit range means none is left, which is reported as 0.
    if (id > kLargestDesktopWord)
        id = 0;
    return 0;
}

}  // namespace

int HoldsAnotherPatientsKey(const SyncRun& run, const SyncTableDescription& table, const PalmRecordEntry& entry,
                            bool& another)
{
    another = false;
    const std::vector<std::size_t> identity = IdentityFields(table);
    std::vector<std::string> found;
    for (std::size_t i : identity)
        found.push_back(table.fields[i].value);
    // The mirror is read only when the table has identity fields, has a numbered key, and the
    // identities differ.
    if (identity.empty() || NumberedKey(table) == nullptr || holdsIdentity(table, entry.bytes, found))
        return 0;
    MirrorRow mirrored;
    if (ReadMirrorRow(run, table, entry.recordId, mirrored) != 0)
        return 1;
    // Once the identities differ, the record counts as another patient's only when the mirror has
    // no row for its record id.
    another = !mirrored.found;
    return 0;
}

int GiveRecordAnIdOfItsOwn(const SyncRun& run, SyncTableDescription& table, PalmRecordEntry& entry)
{
    const SyncFieldDescription& key = *NumberedKey(table);
    const std::string formerId = keyOf(table, key, entry);
    std::set<long> heldHere;
    // heldHere both keeps the handheld's own ids away from findSamePatient and seeds the search
    // for the next desktop id.
    AddHandheldIds(table, key, heldHere);
    long id = 0;
    if (findSamePatient(run, table, key, entry, heldHere, id) != 0)
        return 1;
    const bool samePatient = id != 0;
    // When a same patient was found, its id is used and no new desktop id is counted.
    if (!samePatient && nextDesktopId(run, table, key, heldHere, id) != 0)
        return 1;
    // The id stays 0 only when nextDesktopId found the desktop's range used up.
    if (id == 0) {
        ConduitLog(twoPatients(table, entry, formerId) + ": no id is left on the desktop for the record, which was "
                                                         "not applied");
        return 1;
    }
    // ParentKey is read before ConvertField overwrites the key in the bytes, so formerKey keeps
    // the key the record held until now.
    entry.formerKey = ParentKey(table, entry.bytes);
    std::string idText = std::to_string(id);
    ConvertField(ConversionMode::TextToRecord, entry.bytes, idText, descriptorOf(table, key));
    ConduitLog(twoPatients(table, entry, formerId) + ": the record is now " + table.writeTable + " " + idText +
               (samePatient ? ", the desktop's patient of the same " + identityColumns(table, " and ")
                            : ", a patient of its own on the desktop"));
    return 0;
}

void LogDeletionOfAnotherPatientsKey(const SyncTableDescription& table, const PalmRecordEntry& entry)
{
    // NumberedKey must be non-null here, as in GiveRecordAnIdOfItsOwn.
    ConduitLog(twoPatients(table, entry, keyOf(table, *NumberedKey(table), entry)) +
               ": only the record was removed, and the desktop's patient stays");
}
