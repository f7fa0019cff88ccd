/*
 * Turns a database failure into the text a clerk reads, chosen by the failure's kind. A unique-key
 * clash becomes one sentence picked by the table it hit. The file-level kinds get a fixed sentence
 * followed by the database's text as a detail. Every other kind passes the database's message
 * through unchanged.
 */
#include "DatabaseFailures.h"

namespace {

// Which sentence a key clash on each table reads as.
QString duplicateOn(const QString& table)
{
    // Any table not named below, or an empty table name, gets the closing sentence about a code
    // already used.
    if (table == QLatin1String("ChargeDiagnosis"))
        return QStringLiteral("The same diagnosis is entered twice on this charge.");
    if (table == QLatin1String("ChargeProcedures"))
        return QStringLiteral("The same procedure is entered twice on this charge.");
    if (table == QLatin1String("PatientCharges"))
        return QStringLiteral("A charge for this patient at this date and time already exists.");
    if (table == QLatin1String("PatientHistory"))
        return QStringLiteral("This history item is already on the patient's history.");
    if (table == QLatin1String("PatientDoctors"))
        return QStringLiteral("This doctor is already a visiting doctor of the patient.");
    if (table == QLatin1String("DoctorCoveringDoctors"))
        return QStringLiteral("This doctor is already on the list of doctors covered.");
    return QStringLiteral("This code is already used by another record.");
}

QString withDetail(const QString& sentence, const QString& description)
{
    // The database's text follows a blank line, so "Details: " starts its own paragraph under the
    // sentence.
    return sentence + QStringLiteral("\n\nDetails: ") + description;
}

}  // namespace

QString PlainDatabaseFailure(const jet::Error& failure)
{
    const QString text = QString::fromStdString(failure.message);
    using Kind = jet::ErrorKind;
    switch (failure.kind) {
    // A clash gives only its sentence, without the database's text, unlike the cases below.
    case Kind::UniqueClash: return duplicateOn(QString::fromStdString(failure.table));
    // A busy database and a row changed since it was read share one sentence, since both ask the
    // clerk to try again.
    case Kind::Busy:
    case Kind::ChangedSinceRead:
        return withDetail(QStringLiteral("The database is busy: another program, a HotSync perhaps, is using it. "
                                         "Please try again in a moment."),
                          text);
    case Kind::ReadOnly:
        return withDetail(QStringLiteral("The database is read-only, so nothing can be changed in it. Please make "
                                         "sure that the database file may be written."),
                          text);
    case Kind::DiskFull:
        return withDetail(QStringLiteral("The disk that holds the database is full. Please free some space and "
                                         "try again."),
                          text);
    case Kind::FileReplaced:
        return withDetail(QStringLiteral("The database file was replaced or deleted while Vantora was running (a "
                                         "backup restored, perhaps), so nothing was saved. Please close Vantora and "
                                         "start it again."),
                          text);
    case Kind::UnreadableFile:
        return withDetail(QStringLiteral("The database file could not be read or written. Please check the disk "
                                         "or network drive that holds it, then try again."),
                          text);
    // These kinds, and any value outside the listed ones, leave the switch and return the
    // database's own message.
    case Kind::ForeignKey:
    case Kind::OtherConstraint:
    case Kind::NoSuchTable:
    case Kind::NoSuchColumn:
    case Kind::Syntax:
    case Kind::ParameterCount:
    case Kind::StatementHoldsNul:
    case Kind::TextAfterStatement:
    case Kind::UndoneByDatabase:
    case Kind::Other: break;
    }
    return text;
}
