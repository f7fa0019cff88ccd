/*
 * Keeps each handle's diagnostic records with the driver's message prefix and maps each kind of
 * database failure to one SQLSTATE. A connection owns its statements, and its transaction helpers
 * report a failure on whichever handle the caller names, with the kind read from the database's
 * lastError. Application text arrives as bytes, or as UTF-16 converted to UTF-8.
 */
#include "DriverHandles.h"

#include "Utf16.h"

namespace odbcdriver {

namespace {

const char* const kMessagePrefix = "[Vantora][ODBC Access Driver] ";

// The driver's one answer to each kind of database failure.
const char* sqlStateOf(jet::ErrorKind kind)
{
    using Kind = jet::ErrorKind;
    // For example, UniqueClash, ForeignKey and OtherConstraint all answer 23000, and Busy answers
    // HYT00.
    switch (kind) {
    case Kind::Busy: return "HYT00";
    case Kind::ChangedSinceRead: return "40001";
    case Kind::UniqueClash:
    case Kind::ForeignKey:
    case Kind::OtherConstraint: return "23000";
    case Kind::NoSuchTable: return "42S02";
    case Kind::NoSuchColumn: return "42S22";
    case Kind::Syntax:
    case Kind::StatementHoldsNul:
    case Kind::TextAfterStatement: return "42000";
    case Kind::ParameterCount: return "07002";
    case Kind::ReadOnly:
    case Kind::DiskFull:
    case Kind::UnreadableFile:
    case Kind::FileReplaced:
    case Kind::UndoneByDatabase:
    case Kind::Other: break;
    }
    // Kinds with no SQLSTATE of their own fall through to the general HY000.
    return "HY000";
}

}  // namespace

SQLRETURN Handle::fail(const char* sqlState, const std::string& message)
{
    // Records accumulate within one call; runOn clears them before the next.
    diagnostics.push_back({sqlState, 0, kMessagePrefix + message});
    return SQL_ERROR;
}

SQLRETURN Handle::fail(const jet::Error& failure)
{
    return fail(sqlStateOf(failure.kind), failure.message);
}

SQLRETURN Handle::inform(const char* sqlState, const std::string& message)
{
    diagnostics.push_back({sqlState, 0, kMessagePrefix + message});
    return SQL_SUCCESS_WITH_INFO;
}

Statement* Connection::addStatement()
{
    // The connection keeps ownership; the returned pointer stays valid until freeStatement or
    // disconnect.
    statements.push_back(std::make_unique<Statement>(*this));
    return statements.back().get();
}

void Connection::freeStatement(Statement* statement)
{
    // A pointer the connection does not hold erases nothing.
    std::erase_if(statements, [statement](const auto& owned) { return owned.get() == statement; });
}

void Connection::disconnect()
{
    // Statements go first, then the database; a null database marks the connection as not
    // connected.
    statements.clear();
    database.reset();
}

SQLRETURN Connection::beginTransaction(Handle& reporter)
{
    std::string error;
    const auto writeLock = writeLockAtFirstWrite ? jet::Connection::WriteLock::AtFirstWrite
                                                 : jet::Connection::WriteLock::AtBegin;
    // The failure lands on reporter's diagnostics, so a statement's call can carry it; Busy
    // becomes HYT00.
    return database->beginTrans(error, writeLock) ? SQL_SUCCESS : reporter.fail(database->lastError());
}

SQLRETURN Connection::takeWriteLock(Handle& reporter)
{
    std::string error;
    return database->takeWriteLock(error) ? SQL_SUCCESS : reporter.fail(database->lastError());
}

void Statement::closeCursor()
{
    hasResultSet = false;
    result = jet::Rows{};
    rowIndex = -1;
    dataOffsets.clear();
}

std::string inputText(const SQLCHAR* text, SQLINTEGER length)
{
    if (text == nullptr) {
        return {};
    }
    const char* characters = reinterpret_cast<const char*>(text);
    // With an explicit length, NUL bytes inside the text are kept as they stand.
    if (length == SQL_NTS) {
        return std::string(characters);
    }
    // Any other negative length gives an empty text.
    if (length < 0) {
        return {};
    }
    return std::string(characters, static_cast<std::size_t>(length));
}

std::optional<std::string> wideInputText(const SQLWCHAR* text, SQLLEN length)
{
    std::size_t units = 0;
    if (length == SQL_NTS) {
        while (text[units] != 0) {
            ++units;
        }
    } else {
        units = static_cast<std::size_t>(length);
    }
    // The counted UTF-16 units are converted as a whole; an unpaired surrogate gives nothing.
    return codepage::utf16ToUtf8(std::u16string(text, text + units));
}

}  // namespace odbcdriver
