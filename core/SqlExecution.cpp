/*
 * Routes every query and statement through the one global connection, first showing its SQL to an
 * optional observer kept in a function-local static. Queries build a detached recordset row by
 * row, and statements report 0, 1 or 2. A transaction opened by BeginTransaction is closed by
 * EndTransaction, which commits or rolls back by the result. The refusal helpers chain these
 * steps: begin, run each check, run the statement, then end.
 */
#include "SqlExecution.h"

#include "AppGlobals.h"
#include "DatabaseFailures.h"
#include "JetConnection.h"
#include "Messages.h"

#include <optional>

namespace {

StatementObserver& currentObserver()
{
    // Created on first use and shared by all calls; an empty function means no observer.
    static StatementObserver observer;
    return observer;
}

// The connection, after telling the observer; null with a description when there is none.
jet::Connection* connectionFor(const QString& sql, QString& description)
{
    // The observer sees the SQL even when no connection is open and the call then fails.
    if (currentObserver())
        currentObserver()(sql);
    jet::Connection* connection = Globals().DbConnection.get();
    if (!connection)
        description = QStringLiteral("The database connection is not open.");
    return connection;
}

}  // namespace

StatementObserver SetStatementObserver(StatementObserver observer)
{
    StatementObserver previous = std::move(currentObserver());
    currentObserver() = std::move(observer);
    return previous;
}

bool QueryRecordset(const QString& sql, bool readOnly, RecordsetPtr& recordset, QString& description)
{
    jet::Connection* connection = connectionFor(sql, description);
    if (!connection)
        return false;
    // Rows are converted as they are read: a large list is never held twice.
    std::vector<jet::Column> columns;
    std::optional<RecordsetBuilder> builder;
    std::string error;
    const bool read = connection->queryEach(
        sql.toStdString(), columns,
        [&](const std::vector<jet::ValueView>& row) {
            // The builder takes the columns, so it is made on the first row and, for a query that
            // returned no rows, after the loop: an empty result still has its columns.
            if (!builder)
                builder.emplace(columns, readOnly);
            builder->append(row);
        },
        error);
    if (!read) {
        description = PlainDatabaseFailure(connection->lastError());
        return false;
    }
    if (!builder)
        builder.emplace(columns, readOnly);
    recordset = builder->finish();
    return true;
}

RecordsetPtr ReadRecordset(const QString& sql, bool readOnly, ReaderFailure failure)
{
    RecordsetPtr recordset;
    QString description;
    // With Silent, the failure shows only as the null recordset returned.
    if (!QueryRecordset(sql, readOnly, recordset, description) && failure == ReaderFailure::Message)
        ShowMessage(description, MessageButtons::Ok);
    return recordset;
}

qint16 ExecuteStatement(const QString& sql, const QString& noRowText, QString& error)
{
    jet::Connection* connection = connectionFor(sql, error);
    if (!connection)
        return 1;
    long affected = 0;
    std::string description;
    if (!connection->execute(sql.toStdString(), affected, description)) {
        error = PlainDatabaseFailure(connection->lastError());
        return 1;
    }
    // A write that changes no row counts as done unless the caller gave a text for that case.
    if (affected == 0 && !noRowText.isEmpty()) {
        error = noRowText;
        return 2;
    }
    return 0;
}

qint16 BeginTransaction(QString& error)
{
    jet::Connection* connection = Globals().DbConnection.get();
    if (!connection) {
        error = QStringLiteral("The database connection is not open.");
        return 1;
    }
    std::string description;
    if (!connection->beginTrans(description)) {
        error = PlainDatabaseFailure(connection->lastError());
        return 1;
    }
    return 0;
}

void EndTransaction(qint16& result, QString& error)
{
    jet::Connection* connection = Globals().DbConnection.get();
    if (!connection)
        return;
    std::string description;
    // A failed commit replaces error with its own text and falls through to roll back; a nonzero
    // result on entry goes straight to the rollback.
    if (result == 0) {
        if (connection->commitTrans(description))
            return;
        result = 1;
        error = PlainDatabaseFailure(connection->lastError());
    }
    // A failed rollback appends its text on a new line, keeping the reason the write stopped.
    if (!connection->rollbackTrans(description))
        error += QLatin1Char('\n') + PlainDatabaseFailure(connection->lastError());
}

qint16 ExecuteInTransaction(const QString& sql, const QString& noRowText, QString& error)
{
    return ExecuteUnlessRefused({}, sql, noRowText, error);
}

qint16 BeginUnlessRefused(const std::vector<WriteCheck>& checks, QString& error)
{
    qint16 result = BeginTransaction(error);
    if (result != 0)
        return result;
    for (const WriteCheck& check : checks) {
        // Checks run in order, and the first nonzero answer ends the transaction, which rolls back
        // because the result is nonzero.
        result = check(error);
        if (result != 0) {
            EndTransaction(result, error);
            return result;
        }
    }
    return 0;
}

qint16 ExecuteUnlessRefused(const std::vector<WriteCheck>& checks, const QString& sql, const QString& noRowText,
                            QString& error)
{
    qint16 result = BeginUnlessRefused(checks, error);
    // A refusal has already ended the transaction, so it is returned without a second
    // EndTransaction.
    if (result != 0)
        return result;
    result = ExecuteStatement(sql, noRowText, error);
    EndTransaction(result, error);
    return result;
}
