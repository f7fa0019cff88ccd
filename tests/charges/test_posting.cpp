/*
 * Exercises posting from the charges list. Each test opens frmCharges with a filter, reloads it
 * with Refresca and calls Post. It answers the frmPostCharges dialog through the fixture's
 * onDialog hook, which first records the count, lot and print box the dialog opened with and then
 * runs the test's own answer. Outcomes are read back from PatientCharges, from the list's Status
 * column and from the messages and dialogs the fixture captured. Another clerk's concurrent work
 * goes through asOtherClerk, and posts stopped part-way go through writesOfRun.
 */
#include "ClerksFixture.h"
#include "DatePicker.h"
#include "VNSQLCharges.h"

#include "frmArchiveCharges.h"
#include "frmCharges.h"
#include "frmPostCharges.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The last argument of addCharge sets the ChargeTime second, so the seeded rows read back as
// 10:00:01 to 10:00:04; the fourth and fifth arguments are the Status and PrintLot stored.
class PostingTest : public ClerksTest {
protected:
    void SetUp() override
    {
        ClerksTest::SetUp();
        // Registered so that a print after posting is recorded in shownDialogs; tests look for it
        // to learn whether printing followed the post.
        registerStandInDialog("frmPrintGeneral");
        // Any dialog other than frmPostCharges that reaches this hook is answered Rejected.
        onDialog = [this](QDialog& dialog) {
            if (dialog.objectName() != "frmPostCharges")
                return int(QDialog::Rejected);
            // Read before answer runs, so these hold what the dialog opened with, such as the
            // proposed lot, not what the test typed.
            seenCount = dialog.findChild<QLineEdit*>("TxtNumCharges")->text();
            seenLot = dialog.findChild<QLineEdit*>("TxtLotNumber")->text();
            seenPrint = dialog.findChild<QCheckBox*>("chkPrint")->isChecked();
            if (answer)
                answer(dialog);
            // The form gets whatever result the answer's OK or Cancel click left; a refused OK
            // leaves it at 0.
            return dialog.result();
        };
        // Three charges are Ready (Status 0) and the 12/02 one is already Posted in lot 5, so a
        // full post counts 3, and lot 5 never collides with the day's proposals.
        addCharge(25000, "2026-12-01", 1, 0, 0, 1);
        addCharge(25000, "2026-12-02", 1, 1, 5, 2);
        addCharge(25001, "2026-12-03", 1, 0, 0, 3);
        addCharge(25001, "2026-12-04", 1, 0, 0, 4);
    }

    // The filter is set on mainForm before the list is built. In these tests filter 0 lists all
    // four seeded charges, 4 lists only the Ready ones and 5 leaves nothing to post; optAllDates
    // keeps a date range from narrowing the list.
    std::unique_ptr<frmCharges> openList(qint16 filter)
    {
        mainForm.FiltroActual = filter;
        auto list = std::make_unique<frmCharges>();
        list->findChild<QRadioButton*>("optAllDates")->setChecked(true);
        return list;
    }

    // Posts under the lot typed, with the print box as given.
    static std::function<void(QDialog&)> post(const QString& lot, bool print)
    {
        return [lot, print](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("TxtLotNumber")->setText(lot);
            dialog.findChild<QCheckBox*>("chkPrint")->setChecked(print);
            dialog.findChild<QPushButton*>("OKButton")->click();
        };
    }

    // Column 6 holds each row's status text in list order; rows the list has just posted stay
    // until the next Refresca.
    static QStringList statuses(frmCharges& list)
    {
        QStringList items;
        for (int index = 0; index < list.List()->topLevelItemCount(); ++index)
            items << list.List()->topLevelItem(index)->text(6);
        return items;
    }

    // Set by each test before Post; when empty, the hook leaves the dialog untouched.
    std::function<void(QDialog&)> answer;
    QString seenCount;
    QString seenLot;
    bool seenPrint = false;
};

// ProposedLotNumber returns the first of the date's nine lots (yyyyMMdd followed by 1 to 9) that
// the list does not hold. For 2026-10-31 with lots 1, 2 and 4 taken it gives 202610313, and with
// all nine taken it gives 0. LotNumberFromText accepts a trimmed positive integer up to
// 2147483647, and on refusal it leaves the output untouched.
TEST_F(PostingTest, LotProposalAndTypedLots)
{
    EXPECT_EQ(ProposedLotNumber(QDate(2026, 12, 7), {}), 202612071);
    EXPECT_EQ(ProposedLotNumber(QDate(2027, 1, 5), {202701052}), 202701051);
    EXPECT_EQ(ProposedLotNumber(QDate(2026, 10, 31), {202610311, 202610312, 202610314}), 202610313);
    EXPECT_EQ(ProposedLotNumber(QDate(2026, 10, 31), {202610311, 202610312, 202610313, 202610314, 202610315,
                                                      202610316, 202610317, 202610318, 202610319}),
              0)
        << "none past the ninth";

    // Starts at -1, so each success must overwrite it.
    qint32 lot = -1;
    EXPECT_TRUE(LotNumberFromText(" 202612071 ", lot));
    EXPECT_EQ(lot, 202612071);
    EXPECT_TRUE(LotNumberFromText("2147483647", lot));
    EXPECT_EQ(lot, 2147483647);
    // Set to 99 so the check after the loop shows that no refusal wrote to it.
    lot = 99;
    for (const char* refused : {"", "abc", "12abc", "2147483648", "-2147483649", "12.5", "0", "+5"})
        EXPECT_FALSE(LotNumberFromText(refused, lot)) << refused;
    EXPECT_EQ(lot, 99);
}

// Filter 5 lists no Ready charge, so Post only tells the clerk and never opens the post dialog.
TEST_F(PostingTest, NothingReadyNeedsNoDialog)
{
    auto list = openList(5);
    list->Refresca();
    list->Post();
    EXPECT_EQ(shownMessages, QStringList({"No charges to post!"}));
    EXPECT_TRUE(shownDialogs.isEmpty());
}

// The dialog still opened with the 3 Ready charges, today's first lot and print ticked, but Cancel
// changes no row and leaves ChargesToPost at 0.
TEST_F(PostingTest, CancelPostsAndPrintsNothing)
{
    auto list = openList(0);
    list->Refresca();
    answer = [](QDialog& dialog) { dialog.findChild<QPushButton*>("CancelButton")->click(); };
    list->Post();
    EXPECT_EQ(shownDialogs, QStringList({"frmPostCharges"}));
    EXPECT_EQ(seenCount, "3");
    EXPECT_EQ(seenLot, QDate::currentDate().toString("yyyyMMdd") + "1");
    EXPECT_TRUE(seenPrint) << "printing is offered ticked";
    EXPECT_EQ(list->ChargesToPost, 0);
    EXPECT_EQ(rows("SELECT Status FROM PatientCharges ORDER BY ChargeTime"), QStringList({"0", "1", "0", "0"}));
    EXPECT_EQ(statuses(*list), QStringList({"Ready", "Posted", "Ready", "Ready"}));
}

// The dialog counts the two charges still Ready in the database. Both get lot 777, while the
// Posted 12/02 charge keeps lot 5, and the list afterwards holds only the three rows left.
TEST_F(PostingTest, ReadyRowsArePostedAndAChargeRemovedMeanwhileIsLeftOut)
{
    auto list = openList(0);
    list->Refresca();
    run("DELETE FROM PatientCharges WHERE ChargeTime = '10:00:03'");  // removed by another user meanwhile
    answer = post("777", false);
    list->Post();
    EXPECT_EQ(shownDialogs, QStringList({"frmPostCharges"})) << "nothing printed with the box cleared";
    EXPECT_EQ(seenCount, "2") << "the charges Ready in the database";
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join("|").toStdString();
    EXPECT_EQ(rows("SELECT ChargeTime, Status, PrintLot FROM PatientCharges ORDER BY ChargeTime"),
              QStringList({"10:00:01|1|777", "10:00:02|1|5", "10:00:04|1|777"}))
        << "the Posted charge keeps its lot";
    EXPECT_EQ(statuses(*list), QStringList({"Posted", "Posted", "Posted"}));
    EXPECT_EQ(list->PostLotNumber, 777);
    EXPECT_EQ(list->PrintAfterPost, 0);
}

// Trace: the list shows 12/01, 12/03, 12/04 and 12/05 as Ready. The other clerk posts 12/01 and
// 12/03 in lot 111 and archives 12/01 (Status 2), so the dialog counts 2. While the dialog is
// open, 12/04 goes into lot 333, which leaves only 12/05 for lot 222, so the message reports 1 of
// 2.
TEST_F(PostingTest, AStaleListPostsOnlyTheChargesStillReadyAndSaysSo)
{
    addCharge(25001, "2026-12-05", 1, 0, 0, 5);
    auto list = openList(4);
    list->Refresca();  // Ready: the charges of 12/01, 12/03, 12/04 and 12/05

    // Meanwhile another clerk posts the charges of 12/01 to 12/03 in lot 111, then archives
    // until 12/02, which archives the charge of 12/01.
    asOtherClerk([this] {
        auto otherList = openList(4);
        otherList->findChild<DatePicker*>("DTPicker1")->setDate(QDate(2026, 12, 1));
        otherList->findChild<DatePicker*>("DTPicker2")->setDate(QDate(2026, 12, 3));
        otherList->findChild<QRadioButton*>("optSelectedDates")->setChecked(true);
        otherList->Refresca();
        answer = post("111", false);
        otherList->Post();
        frmArchiveCharges archive;
        archive.findChild<DatePicker*>("DTPicker1")->setDate(QDate(2026, 12, 2));
        archive.findChild<QPushButton*>("OKButton")->click();
    });
    ASSERT_EQ(rows("SELECT ChargeTime, Status, PrintLot FROM PatientCharges ORDER BY ChargeTime"),
              QStringList({"10:00:01|2|111", "10:00:02|1|5", "10:00:03|1|111", "10:00:04|0|0", "10:00:05|0|0"}));
    // Drops the messages from the other clerk's run, so that only this post's message is compared.
    shownMessages.clear();

    // While this clerk's post dialog is open, the other one posts the charge of 12/04 in lot 333.
    answer = [this](QDialog& dialog) {
        // Runs inside the answer, after the dialog has counted its charges and before OK, so the
        // count and the rows actually posted differ.
        asOtherClerk([] {
            QString error;
            ASSERT_EQ(SetChargeStatus(25001, QDate(2026, 1, 1), QTime(10, 0, 4), 333, 1, error), 0);
        });
        post("222", false)(dialog);
    };
    list->Post();
    EXPECT_EQ(seenCount, "2");
    EXPECT_EQ(shownMessages, QStringList({"1 of the 2 charges counted were posted in lot 222; another user posted, "
                                          "archived or deleted the rest meanwhile."}))
        << shownMessages.join("|").toStdString();
    EXPECT_EQ(rows("SELECT ChargeTime, Status, PrintLot FROM PatientCharges ORDER BY ChargeTime"),
              QStringList({"10:00:01|2|111", "10:00:02|1|5", "10:00:03|1|111", "10:00:04|1|333", "10:00:05|1|222"}))
        << "no other clerk's charge moved";
    EXPECT_EQ(statuses(*list), QStringList({"Archived", "Posted", "Posted", "Posted"})) << "as stored";
}

// Five charges are Ready for lot 777. writesOfRun with 0 lets the post finish and gives the number
// of writes it made. Each later call passes a kill point from 1 to that number, and after each one
// lot 777 must hold all five charges or none.
TEST_F(PostingTest, APostKilledAtAnyMomentPostsTheWholeLotOrNothing)
{
    addCharge(25000, "2026-12-05", 1, 0, 0, 5);
    addCharge(25001, "2026-12-06", 1, 0, 0, 6);
    auto list = openList(4);
    list->Refresca();
    answer = post("777", false);
    const auto postInChild = [&list] { list->Post(); };
    const auto postedInLot = [this] { return rows("SELECT COUNT(*) FROM PatientCharges WHERE PrintLot = 777"); };
    const int writes = writesOfRun(postInChild, 0);
    ASSERT_EQ(postedInLot(), QStringList({"5"}));
    for (int killAfter = 1; killAfter <= writes; ++killAfter) {
        // Puts lot 777's rows back to Ready so every attempt starts from the same five charges;
        // the lot 5 charge is not touched.
        run("UPDATE PatientCharges SET Status = 0, PrintLot = 0 WHERE PrintLot = 777");
        writesOfRun(postInChild, killAfter);
        const QString posted = postedInLot().join("");
        EXPECT_TRUE(posted == "0" || posted == "5")
            << posted.toStdString() << " of 5 posted when killed after write " << killAfter << " of " << writes;
    }
}

// On a full disk the post fails as a whole. One message gives the count, the lot and the database
// error, nothing prints although the box was ticked, and the rows and list stay Ready.
TEST_F(PostingTest, APostOnAFullDiskShowsOneMessageAndPostsNothing)
{
    auto list = openList(4);
    list->Refresca();
    putDatabaseOnFullDisk();
    answer = post("777", true);
    list->Post();
    EXPECT_EQ(shownMessages, QStringList({"Problems updating status: none of the 3 charges was posted in lot 777.\n\n"
                                          "The disk that holds the database is full. Please free some space and try "
                                          "again.\n\nDetails: database or disk is full"}))
        << shownMessages.join("|").toStdString();
    EXPECT_EQ(shownDialogs, QStringList({"frmPostCharges"})) << "a lot that was not posted is not printed";
    EXPECT_EQ(rows("SELECT ChargeTime, Status FROM PatientCharges ORDER BY ChargeTime"),
              QStringList({"10:00:01|0", "10:00:02|1", "10:00:03|0", "10:00:04|0"}));
    EXPECT_EQ(statuses(*list), QStringList({"Ready", "Ready", "Ready"}));
}

// Under filter 4 the posted rows stay visible as Posted until Refresca, which then lists none
// because no charge is Ready any more.
TEST_F(PostingTest, PostedRowsStayInTheReadyViewAndPrintingFollows)
{
    auto list = openList(4);
    list->Refresca();
    answer = post("202612071", true);
    list->Post();
    EXPECT_EQ(shownDialogs, QStringList({"frmPostCharges", "frmPrintGeneral"}));
    EXPECT_EQ(Globals().PrintChoiceTitle, "Print Charges");
    EXPECT_EQ(statuses(*list), QStringList({"Posted", "Posted", "Posted"})) << "until the next reload";
    list->Refresca();
    EXPECT_EQ(list->List()->topLevelItemCount(), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PatientCharges WHERE PrintLot = 202612071"), QStringList({"3"}));
}

// Each post of a day proposes the day's first lot that no charge holds (posted or archived);
// past the ninth none is proposed, the dialog says why and the clerk types one.
TEST_F(PostingTest, EachPostProposesTheFirstLotOfTheDayNoChargeHolds)
{
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    // An archived charge (Status 2) already holds today's lot 1, so the first post proposes lot 2.
    addCharge(25000, "2026-12-05", 1, 2, (today + "1").toInt(), 5);
    QString seenNote;
    const auto postAsProposed = [this, &seenNote](QDialog& dialog) {
        auto* note = dialog.findChild<QLabel*>("LblLotProposal");
        // A hidden note counts as no note.
        seenNote = note->isHidden() ? QString() : note->text();
        QTest::mouseClick(dialog.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    };
    answer = postAsProposed;
    auto list = openList(0);
    list->Refresca();
    list->Post();
    EXPECT_EQ(seenLot, today + "2");
    EXPECT_TRUE(seenNote.isEmpty());
    addCharge(25001, "2026-12-06", 1, 0, 0, 6);
    list->Refresca();
    list->Post();
    EXPECT_EQ(seenLot, today + "3") << "a second post of the day";
    // Lot 5 is the seeded posted charge, lot 1 the archived one, lot 2 the three Ready seeded
    // charges, and lot 3 the charge added before the second post.
    EXPECT_EQ(rows("SELECT PrintLot, COUNT(*) FROM PatientCharges GROUP BY PrintLot"),
              QStringList({"5|1", today + "1|1", today + "2|3", today + "3|1"}));

    // Charges at 10:00:14 to 10:00:19 hold today's lots 4 to 9, so with lots 1 to 3 all nine are
    // taken and the Ready charge at 10:00:20 gets no proposal.
    for (int lot = 4; lot <= 9; ++lot)
        addCharge(25001, "2026-12-07", 1, 1, (today + QString::number(lot)).toInt(), 10 + lot);
    addCharge(25001, "2026-12-08", 1, 0, 0, 20);
    list->Refresca();
    shownMessages.clear();
    // First clicks OK with the box empty, which is refused with a message, then types 555 and
    // posts under it.
    answer = [&postAsProposed](QDialog& dialog) {
        postAsProposed(dialog);
        QTest::keyClicks(dialog.findChild<QLineEdit*>("TxtLotNumber"), "555");
        QTest::mouseClick(dialog.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    };
    list->Post();
    EXPECT_EQ(seenLot, "");
    EXPECT_EQ(seenNote, "All nine lots of today, " + today + "1 to " + today +
                            "9, already hold charges, so no lot is proposed. Type the lot for this post.");
    EXPECT_EQ(shownMessages, QStringList({"The lot number must be a whole number from 1 to 2147483647."}))
        << "Post with no lot typed";
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PatientCharges WHERE PrintLot = 555"), QStringList({"1"}));
}

// The lot is the clerk's one input: the dialog opens in its box with the proposal selected, so
// what she types replaces it and Enter posts under it.
TEST_F(PostingTest, TheDialogOpensInTheLotBoxSoTypingALotAndEnterPostUnderIt)
{
    auto list = openList(0);
    list->Refresca();
    QString focused;
    answer = [&focused](QDialog& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        focused = dialog.focusWidget()->objectName();
        QTest::keyClicks(dialog.focusWidget(), "4242");
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    };
    list->Post();
    EXPECT_EQ(focused, "TxtLotNumber");
    // Lot 4242 holding all three charges shows that the typed digits replaced the proposal; lot 5
    // is the seeded posted charge.
    EXPECT_EQ(rows("SELECT PrintLot, COUNT(*) FROM PatientCharges WHERE Status = 1 GROUP BY PrintLot"),
              QStringList({"5|1", "4242|3"}));
}

// Each of -5, nan and abc is refused with the same message and leaves the result at 0, so the
// dialog stays open; Cancel then ends it, and only the seeded charge has Status 1.
TEST_F(PostingTest, ALotThatIsNoPositiveWholeNumberIsRefusedWithAMessage)
{
    auto list = openList(0);
    list->Refresca();
    QList<int> resultsAfterRefusal;
    answer = [&resultsAfterRefusal](QDialog& dialog) {
        auto* lot = dialog.findChild<QLineEdit*>("TxtLotNumber");
        for (const char* typed : {"-5", "nan", "abc"}) {
            // Selects the previous text so each entry replaces the last one.
            lot->selectAll();
            QTest::keyClicks(lot, typed);
            QTest::mouseClick(dialog.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
            resultsAfterRefusal << dialog.result();
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    };
    list->Post();
    EXPECT_EQ(resultsAfterRefusal, QList<int>({0, 0, 0})) << "the dialog stays open";
    EXPECT_EQ(shownMessages, QStringList(3, "The lot number must be a whole number from 1 to 2147483647."));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PatientCharges WHERE Status = 1"), QStringList({"1"}));
}

}  // namespace
