#pragma once
#include <string>

namespace jet {

// What a connection's routine failed on. The layers above choose their answer (a SQLSTATE, the
// clerk's sentence) by the kind alone; the message is only for showing.
enum class ErrorKind {
    Busy,                // another connection holds the database's lock, past the busy time-out
    ChangedSinceRead,    // another connection committed since this transaction first read
    UniqueClash,         // a key or unique index already holds the value; Error::table names the table
    ForeignKey,          // a row refers to one that is not there, or one still referred to went
    OtherConstraint,     // NOT NULL, CHECK, or a trigger's refusal
    NoSuchTable,
    NoSuchColumn,
    Syntax,
    ParameterCount,      // the values given are not as many as the statement's parameters
    StatementHoldsNul,   // refused before any of it ran
    TextAfterStatement,  // refused before any of it ran
    ReadOnly,
    DiskFull,
    UnreadableFile,      // an I/O error, a damaged file, or a file that is no database
    FileReplaced,        // the file at the path is no longer the one opened
    UndoneByDatabase,    // refused until the owner ends the transaction the database undid
    Other,
};

struct Error {
    ErrorKind kind = ErrorKind::Other;
    std::string message;  // the database's own description, or jet's
    std::string table;    // for UniqueClash: the table of the clashing key
};

}  // namespace jet
