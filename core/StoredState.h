#pragma once
#include "SqlExecution.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>

#include <vector>

// What an editor read of a stored record, so that its save can refuse to overwrite a change
// that another clerk or a HotSync made since: the editor reads the record's state before it
// shows the record, and the update routine compares it with the stored state inside its own
// transaction, before it writes anything.

// How a record is read back: its name as a clerk says it ("charge", "E&M code") and the
// queries of its rows, the record's own row first, then the detail rows that its editor
// writes back as a whole (in a fixed order, so that equal rows read alike).
struct StoredRecord {
    QString name;
    QStringList queries;
};

// What an editor says when the record it was opened on is no longer stored, as "This charge was
// deleted by another user."; the list that opened it takes its row out.
QString DeletedByAnotherUser(const StoredRecord& record);

// A record that is one row of a table, keyed by one code column.
StoredRecord StoredRow(const QString& name, const QString& table, const QString& codeColumn, qint32 code);

// The rows of a record as read at one moment.
class StoredState {
public:
    // Reads the record's rows now. False with the database's description.
    bool Read(const StoredRecord& record, QString& error);

    bool operator==(const StoredState& other) const = default;

    // The record's own row was there when read.
    bool RecordFound() const;

private:
    std::vector<std::vector<QVariantList>> rows_;  // per query, per row, the values
};

// Checks for a write's transaction (SqlExecution.h), which holds the database's write lock
// from its start; each answers 0 to go on, 2 with a plain text to refuse, or 1 with the
// description when the record could not be read. `loaded` must outlive the check.

// Refuses when another writer changed or deleted the record since `loaded` was read.
WriteCheck UnchangedSince(const StoredRecord& record, const StoredState& loaded);
// Refuses a write that names the record when its own row is not stored (another user or a
// HotSync deleted it, or it never was).
WriteCheck RecordStored(const StoredRecord& record);

// Begins an update's transaction with the UnchangedSince check: 0 with the transaction open;
// otherwise the transaction is rolled back and the refusal answered.
qint16 BeginUnlessChanged(const StoredRecord& record, const StoredState& loaded, QString& error);

// One UPDATE of a record in a transaction of its own, run only when the record is stored as
// `loaded` holds it; "U:IMPACTENT" (2) when it changes no row.
qint16 UpdateUnlessChanged(const StoredRecord& record, const StoredState& loaded, const QString& sql,
                           QString& error);
