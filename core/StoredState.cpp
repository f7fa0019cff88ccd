/*
 * Captures the rows of a record as plain values and compares two captures, so that a write can be
 * refused when the stored record no longer matches what its editor read. The checks made here run
 * through BeginUnlessRefused or ExecuteUnlessRefused, inside the transaction, and each one reads
 * the record afresh.
 */
#include "StoredState.h"

#include "Recordset.h"
#include "SqlExecution.h"

QString DeletedByAnotherUser(const StoredRecord& record)
{
    return QStringLiteral("This %1 was deleted by another user.").arg(record.name);
}

StoredRecord StoredRow(const QString& name, const QString& table, const QString& codeColumn, qint32 code)
{
    // Gives a single query, SELECT * FROM table WHERE column=code, with the code written as a
    // number.
    return {name, {QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + codeColumn
                   + QStringLiteral("=") + QString::number(code)}};
}

bool StoredState::Read(const StoredRecord& record, QString& error)
{
    // Rows are gathered into a local and moved into rows_ only after every query succeeded, so a
    // failed read leaves the earlier state.
    std::vector<std::vector<QVariantList>> read;
    for (const QString& query : record.queries) {
        RecordsetPtr rows;
        if (!QueryRecordset(query, true, rows, error))
            return false;
        std::vector<QVariantList>& values = read.emplace_back();
        for (rows->MoveFirst(); !rows->EndOfFile(); rows->MoveNext()) {
            QVariantList& row = values.emplace_back();
            for (int column = 0; column < rows->FieldCount(); ++column)
                row << rows->Field(column);
        }
    }
    rows_ = std::move(read);
    return true;
}

bool StoredState::RecordFound() const
{
    // Looks only at the first query's rows; with no queries, nothing counts as found.
    return !rows_.empty() && !rows_.front().empty();
}

namespace {

// The plain text of a record that another writer changed or deleted since `loaded` was read.
QString changedSinceLoaded(const StoredRecord& record, const StoredState& loaded, const StoredState& stored)
{
    // Only a record that was found when loaded and is missing now reads as deleted. Any other
    // difference, including a record absent at load and present now, reads as changed.
    if (loaded.RecordFound() && !stored.RecordFound())
        return QStringLiteral("This %1 was deleted by another user after you opened it. Nothing was stored.")
            .arg(record.name);
    return QStringLiteral("This %1 was changed by another user or a HotSync after you opened it. Nothing was "
                          "stored: close this window and open the %1 again to see the change.")
        .arg(record.name);
}

}  // namespace

WriteCheck UnchangedSince(const StoredRecord& record, const StoredState& loaded)
{
    // The record is copied into the check, while loaded is held by reference.
    return [record, &loaded](QString& error) -> qint16 {
        StoredState stored;
        if (!stored.Read(record, error))
            return 1;
        if (stored == loaded)
            return 0;
        error = changedSinceLoaded(record, loaded, stored);
        return 2;
    };
}

WriteCheck RecordStored(const StoredRecord& record)
{
    return [record](QString& error) -> qint16 {
        StoredState stored;
        if (!stored.Read(record, error))
            return 1;
        if (stored.RecordFound())
            return 0;
        error = QStringLiteral("There is no %1 in the database: another user or a HotSync may have deleted it. "
                               "Nothing was stored.")
                    .arg(record.name);
        return 2;
    };
}

qint16 BeginUnlessChanged(const StoredRecord& record, const StoredState& loaded, QString& error)
{
    return BeginUnlessRefused({UnchangedSince(record, loaded)}, error);
}

qint16 UpdateUnlessChanged(const StoredRecord& record, const StoredState& loaded, const QString& sql,
                           QString& error)
{
    return ExecuteUnlessRefused({UnchangedSince(record, loaded)}, sql, kNoRowUpdated, error);
}
