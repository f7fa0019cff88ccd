// The patient merge: which patients it offers, and the charges it moves to the destination.
#include "test_patients_support.h"

#include "frmMergePatients.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// MergeListEntry pads an id with zeros to ten characters, and MergeListIds cuts a string back into
// ten-character pieces in the order they appear. 32767, the highest qint16, survives the round
// trip. The empty string gives no ids.
TEST(MergeList, EachIdTakesTenCharactersLeftFilledWithZeros)
{
    EXPECT_EQ(MergeListEntry(25001), "0000025001");
    EXPECT_EQ(MergeListEntry(7), "0000000007");
    // "00000250030000025001" splits into "0000025003" and "0000025001", so the ids come back as
    // 25003 and then 25001, in string order rather than sorted order.
    EXPECT_EQ(MergeListIds("00000250030000025001"), (QList<qint32>{25003, 25001}));
    EXPECT_EQ(MergeListIds(MergeListEntry(32767) + MergeListEntry(1)), (QList<qint32>{32767, 1}));
    EXPECT_TRUE(MergeListIds("").isEmpty());
    // A trailing piece shorter than an entry names no patient.
    EXPECT_EQ(MergeListIds("000002500125"), (QList<qint32>{25001}));
}

// Three patients share the birth date 1950-01-31 and have near names. 25004 is never put in a
// merge list, so its single charge shows whether the merge touches anything outside the list. The
// starting charge counts are: 25001 one, 25002 two, 25003 none, 25004 one.
class MergePatientsTest : public PatientsTest {
protected:
    void SetUp() override
    {
        PatientsTest::SetUp();
        addPatient(25001, "SMITH, ANN", "1950-01-31", "S1");
        addPatient(25002, "SMITH, ANNE", "1950-01-31", "S2");
        addPatient(25003, "SMYTH, ANN", "1950-01-31", "S3");
        addPatient(25004, "OTHER, PERSON", "1960-01-01", "O1");
        addCharge(25001, "2026-11-01", "08:00:00");
        addCharge(25002, "2026-11-02", "09:00:00");
        addCharge(25002, "2026-11-03", "10:00:00");
        addCharge(25004, "2026-11-04", "11:00:00");
        // This history row lets a merge test show that history stays with 25002 and is not moved
        // or deleted.
        run("INSERT INTO PatientHistory VALUES (25002, 1, 0)");
    }

    // The dialog reads MergePatientList while it is being constructed, so the list is filled
    // before make_unique. Loading and any load-time message happen in the constructor, which is
    // why tests can read shownMessages right after this call.
    std::unique_ptr<frmMergePatients> openMerge(const QList<qint16>& ids)
    {
        Globals().MergePatientList.clear();
        for (qint16 id : ids)
            Globals().MergePatientList += MergeListEntry(id);
        // DialogAccepted is set to true so the tests can see the dialog clear it on open and on
        // cancel.
        Globals().DialogAccepted = true;  // left by an earlier dialog
        return std::make_unique<frmMergePatients>();
    }

    int chargesOf(int patientId)
    {
        return count(QString("SELECT COUNT(*) FROM PatientCharges WHERE PatientId = %1").arg(patientId));
    }

    // Selects the row of the patient as the destination.
    void chooseDestination(frmMergePatients& dialog, int patientId)
    {
        // The destination is found by column 4, the account. SetUp fills it as "S" plus the id
        // minus 25000, so 25001 gives "S1". The ASSERT fails the helper when no row or several
        // rows match. In gtest a fatal failure in a void helper returns only from the helper, so
        // the calling test keeps running.
        ListView& list = listOf(dialog);
        list.clearSelection();
        for (int index = 0; index < list.topLevelItemCount(); ++index) {
            if (list.topLevelItem(index)->text(4) == QString("S%1").arg(patientId - 25000))
                list.topLevelItem(index)->setSelected(true);
        }
        ASSERT_EQ(list.selectedItems().size(), 1);
    }
};

// Only 25003 and 25001 are listed. 25002 has a near name and the same birth date but must not
// appear. The names are sorted because row order is not what this test checks.
TEST_F(MergePatientsTest, OffersOnlyThePatientsOfTheMergeList)
{
    auto dialog = openMerge({25003, 25001});
    // CloseOnActivate false means the load succeeded. DialogAccepted false shows that the
    // constructor cleared the value openMerge left.
    EXPECT_FALSE(dialog->CloseOnActivate());
    EXPECT_FALSE(Globals().DialogAccepted);
    EXPECT_EQ(dialog->windowTitle(), "Merge Patient Info");
    EXPECT_EQ(dialog->findChild<QLabel*>("Label1")->text(), "Select destination patient and press merge button.");
    EXPECT_EQ(dialog->findChild<QPushButton*>("btnOk")->text(), "Merge");
    QStringList names = columnTexts(listOf(*dialog));
    names.sort();
    EXPECT_EQ(names, QStringList({"SMITH, ANN", "SMYTH, ANN"}));
    EXPECT_TRUE(shownMessages.isEmpty());
}

// 25001 is the destination. 25002's two charges move to it (1 + 2 = 3). 25003 has nothing to move
// and is reported by name. 25004 is not in the list and keeps its one charge.
TEST_F(MergePatientsTest, MovesTheOtherPatientsChargesAndReportsAPatientWithoutAny)
{
    auto dialog = openMerge({25003, 25002, 25001});
    chooseDestination(*dialog, 25001);
    clickButton(*dialog, "btnOk");

    EXPECT_EQ(chargesOf(25001), 3);
    EXPECT_EQ(chargesOf(25002), 0);
    EXPECT_EQ(chargesOf(25004), 1);
    EXPECT_EQ(shownMessages, QStringList({"SMYTH, ANN : No Charges to transfer!"}));
    EXPECT_TRUE(Globals().DialogAccepted);
    // The Merge button closes the dialog with Accepted on its own. No exec or onDialog is involved
    // here.
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    // Only charges move: the merged patients and their history stay.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId IN (25001, 25002, 25003)"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PatientHistory WHERE PatientId = 25002"), 1);
}

// 25003 is the destination and gets a charge with the same date and time as one of 25002's. Moving
// 25002's charges therefore fails, and both of its charges stay (2), so each patient's move is all
// or nothing. 25001's one charge still moves, leaving 25003 with 2 + 1 = 3.
TEST_F(MergePatientsTest, AFailingMoveIsReportedByNameAndTheOthersStillMove)
{
    // The same charge key under the destination: that move breaks the key and is rolled back.
    addCharge(25003, "2026-11-02", "09:00:00");
    addCharge(25003, "2026-11-09", "09:00:00");
    auto dialog = openMerge({25003, 25002, 25001});
    chooseDestination(*dialog, 25003);
    clickButton(*dialog, "btnOk");

    ASSERT_EQ(shownMessages.size(), 1);
    // Only the patient-name prefix is checked. The rest of the message is the database's error
    // text.
    EXPECT_TRUE(shownMessages.first().startsWith("SMITH, ANNE : ")) << shownMessages.first().toStdString();
    EXPECT_EQ(chargesOf(25002), 2);
    EXPECT_EQ(chargesOf(25001), 0);
    EXPECT_EQ(chargesOf(25003), 3);
    EXPECT_TRUE(Globals().DialogAccepted);
}

TEST_F(MergePatientsTest, MergeWithNoDestinationChosenMovesNothingButIsAccepted)
{
    // With no row selected, Merge moves nothing yet still accepts the dialog.
    auto dialog = openMerge({25001, 25002});
    listOf(*dialog).clearSelection();
    clickButton(*dialog, "btnOk");
    EXPECT_EQ(chargesOf(25001), 1);
    EXPECT_EQ(chargesOf(25002), 2);
    EXPECT_TRUE(Globals().DialogAccepted);
}

TEST_F(MergePatientsTest, CancelMovesNothing)
{
    auto dialog = openMerge({25001, 25002});
    // DialogAccepted is set again after the constructor cleared it, so Cancel's clearing is what
    // the test sees.
    Globals().DialogAccepted = true;
    clickButton(*dialog, "btnCancel");
    EXPECT_EQ(chargesOf(25001), 1);
    EXPECT_EQ(chargesOf(25002), 2);
    EXPECT_FALSE(Globals().DialogAccepted);
}

TEST_F(MergePatientsTest, FewerThanTwoPatientsFoundClosesTheDialogAsSoonAsItShows)
{
    run("DELETE FROM Patient WHERE PatientId = 25002");
    // With 25002 deleted, the list {25001, 25002} finds one patient and the empty list finds none.
    // Both cases give the same message and an empty, close-pending dialog.
    for (const QList<qint16>& ids : {QList<qint16>{25001, 25002}, QList<qint16>{}}) {
        shownMessages.clear();
        auto dialog = openMerge(ids);
        EXPECT_EQ(shownMessages, QStringList({"At least two patients need to be selected to proceed with this operation!"}));
        EXPECT_TRUE(dialog->CloseOnActivate());
        EXPECT_EQ(listOf(*dialog).topLevelItemCount(), 0);
        EXPECT_FALSE(Globals().DialogAccepted);

        // processEvents lets the show and activation events run. CloseOnActivate makes the dialog
        // hide itself at that point.
        dialog->show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible());
        // Merge on a dialog that failed to load still does not accept it.
        clickButton(*dialog, "btnOk");
        EXPECT_FALSE(Globals().DialogAccepted);
    }
    EXPECT_EQ(chargesOf(25001), 1);
}

TEST_F(MergePatientsTest, AFailingQueryShowsItsErrorAndClosesTheDialog)
{
    // Dropping the view the dialog selects from makes its load query fail. The message starts with
    // that query, built as one "PatientId = n" term per id, joined by "or".
    run("DROP VIEW PatientsDescriptive");
    auto dialog = openMerge({25001, 25002});
    ASSERT_EQ(shownMessages.size(), 1);
    EXPECT_TRUE(shownMessages.first().startsWith("SELECT * FROM PatientsDescriptive Where PatientId = 25001 or "
                                                 "PatientId = 25002"))
        << shownMessages.first().toStdString();
    EXPECT_TRUE(dialog->CloseOnActivate());
}

TEST_F(MergePatientsTest, MergeFromThePatientsListLeavesTheMergedPatientsListedWithoutCharges)
{
    mainForm.FiltroActual = 0;
    // frmPatients is built by name through CreateForm, the way other forms reach it. Its Merge
    // slot then opens frmMergePatients, which onDialog drives.
    std::unique_ptr<QWidget> list(CreateForm("frmPatients", nullptr));
    ASSERT_TRUE(list);
    QMetaObject::invokeMethod(list.get(), "Refresca");
    ListView& rows = listOf(*list);
    selectItems(rows, {1, 2});  // SMITH, ANN and SMITH, ANNE
    // onDialog stands in for exec. It picks 25002 as the destination, presses Merge and returns
    // the dialog's own result.
    onDialog = [&](QDialog& dialog) {
        chooseDestination(static_cast<frmMergePatients&>(dialog), 25002);
        clickButton(dialog, "btnOk");
        return dialog.result();
    };
    QMetaObject::invokeMethod(list.get(), "Merge");

    EXPECT_EQ(shownDialogs, QStringList({"frmMergePatients"}));
    EXPECT_EQ(chargesOf(25002), 3);
    EXPECT_EQ(chargesOf(25001), 0);
    // All four patients remain after the list reloads, because the merge moves only charges.
    EXPECT_EQ(rows.topLevelItemCount(), 4);
}

}  // namespace
