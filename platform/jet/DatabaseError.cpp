/*
 * Turns the last SQLite failure on a handle into an Error. The kind is chosen first by exact
 * extended codes, then by the primary code, and for a plain SQLITE_ERROR by words in the message.
 * Only a unique clash also gets its table, taken from the message text.
 */
#include "DatabaseError.h"

#include <sqlite3.h>

#include <string_view>

namespace jet {
namespace {

// SQLite gives a missing table or column and bad syntax one result code with a plain error;
// only its message tells them apart.
ErrorKind kindOfPlainError(std::string_view message)
{
    if (message.find("no such table") != std::string_view::npos)
        return ErrorKind::NoSuchTable;
    if (message.find("no such column") != std::string_view::npos)
        return ErrorKind::NoSuchColumn;
    if (message.find("syntax error") != std::string_view::npos)
        return ErrorKind::Syntax;
    return ErrorKind::Other;
}

ErrorKind kindOf(int extendedCode, std::string_view message)
{
    switch (extendedCode) {
    // These exact codes must be checked before the masked switch; otherwise SQLITE_BUSY_SNAPSHOT
    // would reduce to SQLITE_BUSY and come out as Busy.
    case SQLITE_BUSY_SNAPSHOT: return ErrorKind::ChangedSinceRead;
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID: return ErrorKind::UniqueClash;
    case SQLITE_CONSTRAINT_FOREIGNKEY: return ErrorKind::ForeignKey;
    default: break;
    }
    // The low byte is the primary code: SQLITE_IOERR_READ (266) & 0xff gives 10, SQLITE_IOERR, so
    // it maps to UnreadableFile.
    switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ErrorKind::Busy;
    case SQLITE_CONSTRAINT: return ErrorKind::OtherConstraint;
    case SQLITE_READONLY: return ErrorKind::ReadOnly;
    case SQLITE_FULL: return ErrorKind::DiskFull;
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB: return ErrorKind::UnreadableFile;
    case SQLITE_ERROR: return kindOfPlainError(message);
    default: return ErrorKind::Other;
    }
}

// "UNIQUE constraint failed: Table.Column, Table.Other" names the table only in its text.
std::string clashingTable(std::string_view message)
{
    constexpr std::string_view prefix = "UNIQUE constraint failed: ";
    if (message.substr(0, prefix.size()) != prefix)
        return {};
    const std::string_view columns = message.substr(prefix.size());
    // "Charge.Id, Charge.Line" gives "Charge"; with no '.', find returns npos and the whole
    // remainder is returned.
    return std::string(columns.substr(0, columns.find('.')));
}

}  // namespace

Error databaseError(sqlite3* handle)
{
    Error error;
    error.message = sqlite3_errmsg(handle);
    error.kind = kindOf(sqlite3_extended_errcode(handle), error.message);
    if (error.kind == ErrorKind::UniqueClash)
        error.table = clashingTable(error.message);
    return error;
}

}  // namespace jet
