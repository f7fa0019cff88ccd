/*
 * Lot numbering for a day and the posting of the listed Ready charges. Post collects those rows,
 * recounts them in the database, proposes a lot, and exchanges ChargesToPost, PostLotNumber and
 * PrintAfterPost with frmPostCharges. The order matters: proposeLot sets PostLotNumber before the
 * dialog reads it, postLot runs only after the dialog closes, and showStoredCharges updates
 * records_ before FillListView repaints it.
 */
#include "frmCharges.h"

#include "AsisRutinasRecordsets.h"
#include "BusyCursor.h"
#include "ListViewRoutines.h"
#include "Messages.h"
#include "ModalDialogs.h"
#include "VNSQLCharges.h"
#include "frmChargesRows.h"
#include "frmPostCharges.h"

// For March 5, 2025 this gives 202500000 + 3000 + 50 + 1 = 202503051. Day x 10 + 9 never reaches
// 1000, so the day digits never run into the month digits.
qint32 FirstLotOfDay(const QDate& day)
{
    return day.year() * 100000 + day.month() * 1000 + day.day() * 10 + 1;
}

qint32 LastLotOfDay(const QDate& day)
{
    return FirstLotOfDay(day) + 8;
}

// Takes the first free lot, not the one after the highest held lot: with 202503051 and 202503053
// held, it returns 202503052.
qint32 ProposedLotNumber(const QDate& day, const QSet<qint32>& lotsHeld)
{
    for (qint32 lot = FirstLotOfDay(day); lot <= LastLotOfDay(day); ++lot) {
        if (!lotsHeld.contains(lot))
            return lot;
    }
    return 0;
}

void frmCharges::Post()
{
    QList<ChargeKey> listed;
    // With no recordset there are no rows, so the "No charges" message is shown.
    const qint32 rows = records_ ? records_->RecordCount() : 0;
    for (qint32 position = 1; position <= rows; ++position) {
        records_->SetAbsolutePosition(position);
        if (IsReadyCharge(*records_))
            listed.append(ChargeKeyOfCurrentRow(*records_));
    }
    if (listed.isEmpty()) {
        ShowMessage("No charges to post!", MessageButtons::Ok);
        return;
    }
    // Counted as the database holds them: another user may have posted, archived or deleted some.
    QList<ChargeKey> ready;
    QString error;
    if (ReadyCharges(listed, ready, error) != 0) {
        ShowMessage(error, MessageButtons::Ok);
        return;
    }

    // Posting goes ahead only when ChargesToPost is still above 0 after the dialog closes.
    ChargesToPost = qint32(ready.size());
    QList<ChargeKey> posted;
    // The Ready ones stay as read unless this post changes them.
    QSet<ChargeKey> unchanged(ready.cbegin(), ready.cend());
    // Even with nothing left to post, showStoredCharges still runs, so rows that others changed
    // show their stored state.
    if (ChargesToPost == 0) {
        ShowMessage("No charges to post!", MessageButtons::Ok);
    } else if (proposeLot()) {
        // Cleared so that printing happens only when the dialog sets it again.
        PrintAfterPost = 0;
        {
            // The inner scope destroys the dialog before posting starts.
            frmPostCharges dialog(*this, this);
            ShowModalDialog(dialog);
        }
        // After a post, every listed charge not posted here may have changed, so none counts as
        // unchanged.
        if (ChargesToPost > 0 && postLot(ready, posted))
            unchanged.clear();
    }
    showStoredCharges(listed, posted, unchanged);
    FillListView(*ListView1, *records_);
    // Printing needs both the dialog's request and at least one charge posted.
    if (PrintAfterPost > 0 && !posted.isEmpty())
        Imprimir();
}

bool frmCharges::proposeLot()
{
    const QDate today = QDate::currentDate();
    QSet<qint32> held;
    QString error;
    // Reads which of today's nine lots some charge already holds.
    if (PrintLotsHeld(FirstLotOfDay(today), LastLotOfDay(today), held, error) != 0) {
        ShowMessage(error, MessageButtons::Ok);
        return false;
    }
    PostLotNumber = ProposedLotNumber(today, held);
    return true;
}

bool frmCharges::postLot(const QList<ChargeKey>& ready, QList<ChargeKey>& posted)
{
    BusyCursor busy;
    QString error;
    // PostCharges fills posted with the keys it actually posted in the lot.
    if (PostCharges(ready, PostLotNumber, posted, error) != 0) {
        ShowMessage(QString("Problems updating status: none of the %1 charges was posted in lot %2.\n\n%3")
                        .arg(ready.size())
                        .arg(PostLotNumber)
                        .arg(error),
                    MessageButtons::Ok);
        return false;
    }
    // A partial post is still reported as success, because the posted rows must be marked.
    if (posted.size() < ready.size()) {
        ShowMessage(QString("%1 of the %2 charges counted were posted in lot %3; another user posted, archived or "
                            "deleted the rest meanwhile.")
                        .arg(posted.size())
                        .arg(ready.size())
                        .arg(PostLotNumber),
                    MessageButtons::Ok);
    }
    return true;
}

void frmCharges::showStoredCharges(const QList<ChargeKey>& listed, const QList<ChargeKey>& posted,
                                   const QSet<ChargeKey>& unchanged)
{
    // The changed set holds the listed charges that were neither posted here nor known to be
    // unchanged.
    const QSet<ChargeKey> postedHere(posted.cbegin(), posted.cend());
    QSet<ChargeKey> changed(listed.cbegin(), listed.cend());
    changed -= postedHere;
    changed -= unchanged;
    if (postedHere.isEmpty() && changed.isEmpty())
        return;
    // From the last row up, so that a row leaving the list never shifts the rows still to be visited.
    for (qint32 position = records_->RecordCount(); position >= 1; --position) {
        records_->SetAbsolutePosition(position);
        const ChargeKey key = ChargeKeyOfCurrentRow(*records_);
        // Rows posted here are marked in memory, with no further read.
        if (postedHere.contains(key)) {
            records_->SetField("status", 1);
            records_->SetField("statusDescription", "Posted");
        } else if (changed.contains(key) && !showStoredCharge(key)) {
            return;
        }
    }
}

bool frmCharges::showStoredCharge(const ChargeKey& key)
{
    RecordsetPtr stored;
    QString error;
    if (OpenRecordset(stored, StoredChargeQuery(key), error) != 0) {
        ShowMessage(error, MessageButtons::Ok);
        return false;
    }
    // A charge gone from the database is deleted at the current row.
    if (stored->RecordCount() == 0) {
        records_->Delete();
    } else {
        stored->MoveFirst();
        OverwriteCurrentRow(*records_, *stored);
    }
    return true;
}
