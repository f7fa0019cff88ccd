/*
 * Exercises the save path of the charge editor frmEditCharge against a test database. Each test
 * seeds a new or stored charge, builds the dialog, and drives its combo boxes, pickers and buttons
 * through fixture helpers. It then reads the tables back as rows of '|'-joined columns. The cases
 * cover what OK writes and what Cancel leaves behind, how the Remove buttons mark stored rows but
 * drop added ones, and how a save is refused when another clerk has deleted or changed the charge
 * or its patient in the meantime. The charge key goes in before the dialog is built, because a
 * dialog shows the key's rows as they stand when it is constructed. Results come back through
 * Globals(), the fixture's shownMessages and shownDialogs, and the dialog's result().
 */
#include "ChargeEditorFixture.h"

#include "DatePicker.h"
#include "RegisterChargeEditorForms.h"
#include "VNSQLPatients.h"
#include "frmEditCharge.h"

#include <QTest>

namespace {

// The key storeCharge inserts. The edited-charge test compares the globals to it after OK to prove
// a stored charge keeps its key.
const QDate kStoredDate(2026, 12, 1);
const QTime kStoredTime(8, 30, 0);

// The tests compare whole message lists, so this text must match the editor's message word for
// word.
const QString kChargeChanged = "This charge was changed by another user or a HotSync after you opened it. Nothing was "
                               "stored: close this window and open the charge again to see the change.";
const QString kChargeDeleted = "This charge was deleted by another user after you opened it. Nothing was stored.";

// The read-back helpers select from the whole table, not from one charge. That works because the
// tests here keep one charge at a time.
class ChargeEditorSavingTest : public ChargeEditorTest {
protected:
    // Codes are pasted into the SQL as they stand, so they must be numeric literals.
    // SkipEmptyParts makes "" add no rows, and "1,2" adds codes 1 and 2. startStoredCharge comes
    // last so that a dialog built afterwards finds every row.
    void storeCharge(const QString& diagnoses, const QString& procedures)
    {
        // These values come back from an unedited save as "…|2|13|2|3|0|0": facility 2, E&M code
        // 13, doctor 2, referrer 3, status 0, lot 0.
        run("INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime, ChargeRealDate, FacilityCode, EMCode, "
            "DoctorCode, ReferDoctorCode, Status, PrintLot) VALUES (100, '2026-12-01', '08:30:00', '2026-11-30', 2, 13, "
            "2, 3, 0, 0)");
        for (const QString& code : diagnoses.split(',', Qt::SkipEmptyParts))
            run("INSERT INTO ChargeDiagnosis VALUES (100, '2026-12-01', '08:30:00', " + code + ")");
        for (const QString& code : procedures.split(',', Qt::SkipEmptyParts))
            run("INSERT INTO ChargeProcedures VALUES (100, '2026-12-01', '08:30:00', " + code + ")");
        startStoredCharge(100, kStoredDate, kStoredTime);
    }

    QStringList storedDiagnoses() { return rows("SELECT DiagnosisCode FROM ChargeDiagnosis ORDER BY DiagnosisCode"); }
    QStringList storedProcedures() { return rows("SELECT ProcedureCode FROM ChargeProcedures ORDER BY ProcedureCode"); }
    // Columns in order are patient, date of service, facility, E&M code, doctor, referrer, status
    // and print lot. The key date and time are left out because a new charge takes them from the
    // clock.
    QStringList storedCharges()
    {
        return rows("SELECT PatientId, ChargeRealDate, FacilityCode, EMCode, DoctorCode, ReferDoctorCode, Status, "
                    "PrintLot FROM PatientCharges");
    }
};

TEST_F(ChargeEditorSavingTest, NewChargeIsStoredWithItsDiagnosesAndProcedures)
{
    startNewCharge(101);
    frmEditCharge dialog;
    choose(dialog, "CBFacilities", "Main Office");
    choose(dialog, "CBDoctors", "Dr. Cole (Covering Dr. Avery)");
    choose(dialog, "CBRefDoctors", "Dr. Brook");
    dialog.findChild<DatePicker*>("DTDOC")->setDate(QDate(2026, 12, 5));
    // Two picks in one picker visit. The list keeps pick order, while storedDiagnoses sorts by
    // code, giving "1", "3".
    addDiagnoses(dialog, pickedRecord(3, "Cough") + pickedRecord(1, "Asthma"));
    addProcedures(dialog, pickedRecord(2, "X-ray"));
    EXPECT_EQ(shownDialogs, QStringList({"frmPickDiagnosis", "frmPickProcedures"}));
    EXPECT_EQ(items(dialog, "ListView1"), QStringList({"Cough", "Asthma"}));
    EXPECT_EQ(items(dialog, "ListView2"), QStringList({"X-ray"}));
    // Adding codes leaves no row selected, so a Remove click right after them does nothing.
    EXPECT_EQ(selectedItemCount(dialog, "ListView1"), 0);
    EXPECT_TRUE(storedCharges().isEmpty()) << "nothing is written before OK";

    // Read before the click, so the key date the save takes from the clock can only be equal or
    // later.
    const QDate before = QDate::currentDate();
    click(dialog, "btnOk");
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join("\n").toStdString();
    // Traced: patient 101, the picked date of service, facility 3 for the chosen office, E&M code
    // 14 (which the test never sets), doctor 3, referrer 2, status 0, lot 0.
    EXPECT_EQ(storedCharges(), QStringList({"101|2026-12-05|3|14|3|2|0|0"}));
    EXPECT_EQ(storedDiagnoses(), QStringList({"1", "3"}));
    EXPECT_EQ(storedProcedures(), QStringList({"2"}));
    EXPECT_TRUE(Globals().DialogAccepted);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The key globals now name the stored charge.
    EXPECT_GE(Globals().CurrentChargeDate, before);
    // Both key parts must name the stored row, since code that runs after the editor finds the
    // charge through these globals.
    EXPECT_EQ(rows("SELECT ChargeDate, ChargeTime FROM PatientCharges"),
              QStringList({Globals().CurrentChargeDate.toString("yyyy-MM-dd") + "|" +
                           Globals().CurrentChargeTime.toString("hh:mm:ss")}));
}

TEST_F(ChargeEditorSavingTest, ANewChargeWithoutAPatientIsRefusedUntilOneIsPicked)
{
    // Patient 0 stands for no patient picked.
    startNewCharge(0);
    frmEditCharge dialog;
    choose(dialog, "CBStatus", "Posted");
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(shownMessages, QStringList({"Select the patient of this charge first."}));
    EXPECT_TRUE(storedCharges().isEmpty());
    // A result of 0 is neither Accepted nor Rejected: the dialog is still open and can be saved
    // again.
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";

    // With a patient the charge is stored, also without codes.
    pickedPatient = 100;
    // Command5 opens the patient picker, which the fixture answers with pickedPatient.
    QTest::mouseClick(dialog.findChild<QToolButton*>("Command5"), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    // Still one message, so the second save raised nothing.
    EXPECT_EQ(shownMessages.size(), 1);
    ASSERT_EQ(storedCharges().size(), 1);
    EXPECT_TRUE(storedCharges().first().startsWith("100|"));
    // Trace of the tail: facility 1, E&M code 10, doctor 1, referrer 2, status 1 from the Posted
    // choice, lot 0.
    EXPECT_TRUE(storedCharges().first().endsWith("|1|10|1|2|1|0"));
    EXPECT_TRUE(storedDiagnoses().isEmpty());
    EXPECT_TRUE(storedProcedures().isEmpty());
    EXPECT_TRUE(Globals().DialogAccepted);
}

TEST_F(ChargeEditorSavingTest, AnUnchangedDialogStoresTheReferringDoctorItLoaded)
{
    storeCharge("", "");
    // A stored referrer of 0 shows as "(none)". An unchanged OK must write 0 back rather than a
    // default.
    run("UPDATE PatientCharges SET ReferDoctorCode = 0");
    {
        frmEditCharge stored;
        EXPECT_EQ(shown(stored, "CBRefDoctors"), "(none)");
        QTest::mouseClick(stored.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    }
    // Only the referrer column differs from storeCharge's row.
    EXPECT_EQ(storedCharges(), QStringList({"100|2026-11-30|2|13|2|0|0|0"}));

    // A new inpatient charge is referred by the doctor the patient was admitted under.
    run("DELETE FROM PatientCharges");
    startNewCharge(100);
    frmEditCharge fresh;
    EXPECT_EQ(shown(fresh, "CBRefDoctors"), "Dr. Brook");
    QTest::mouseClick(fresh.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(rows("SELECT ReferDoctorCode FROM PatientCharges"), QStringList({"2"}));
}

// New Charge on an admitted patient, Escape, New Charge again (the list still names that
// patient), outpatient charge type, another patient: the referrer stored is one the clerk
// picked for this charge, the attending doctor of an inpatient charge's own patient, or none.
TEST_F(ChargeEditorSavingTest, NoReferringDoctorIsLeftOverFromAnotherPatient)
{
    // Patient 100 is admitted, so a new inpatient charge for him gets his attending doctor as
    // referrer.
    startNewCharge(100);
    {
        frmEditCharge escaped;
        showActive(escaped);
        EXPECT_EQ(shown(escaped, "CBRefDoctors"), "Dr. Brook");
        // Escape closes the dialog without saving, and the braces then destroy it.
        QTest::keyClick(&escaped, Qt::Key_Escape);
        EXPECT_FALSE(escaped.isVisible());
    }
    // Built without a new key, so this dialog still starts on patient 100.
    frmEditCharge dialog;
    showActive(dialog);
    pickWithKeys(dialog, "CBChargeTypes", "Outpatient Visit");
    EXPECT_EQ(shown(dialog, "CBRefDoctors"), "(none)") << "the attending refers inpatient charges only";
    // Switches the charge to patient 101 through the picker, as at the Command5 click above.
    pickedPatient = 101;
    QTest::mouseClick(dialog.findChild<QToolButton*>("Command5"), Qt::LeftButton);
    EXPECT_EQ(shown(dialog, "CBRefDoctors"), "(none)");

    // The clerk's pick refers any other charge, also after a round through the inpatient type.
    pickWithKeys(dialog, "CBRefDoctors", "Dr. Cole");
    // With the inpatient type, the referrer follows the patient's attending doctor, so the clerk's
    // pick is hidden.
    pickWithKeys(dialog, "CBChargeTypes", "Inpatient Visit");
    EXPECT_EQ(shown(dialog, "CBRefDoctors"), "(none)") << "Walkin, Will has no attending doctor";
    pickWithKeys(dialog, "CBChargeTypes", "Outpatient Visit");
    // Back on an outpatient type, the clerk's earlier pick is shown again.
    EXPECT_EQ(shown(dialog, "CBRefDoctors"), "Dr. Cole");
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join('|').toStdString();
    // Referrer 3 is the clerk's pick. Neither patient 100's attending doctor nor anything from the
    // escaped dialog reaches the row.
    EXPECT_EQ(rows("SELECT PatientId, ReferDoctorCode FROM PatientCharges"), QStringList({"101|3"}));
}

TEST_F(ChargeEditorSavingTest, OkDoesNothingWithoutAnEMCode)
{
    startNewCharge(101);  // an outpatient charge at a hospital: no E&M code fits
    frmEditCharge dialog;
    // Asserted, because with an E&M code chosen the rest of the test would prove nothing.
    ASSERT_EQ(dialog.findChild<QComboBox*>("CBEMCodes")->currentIndex(), -1);
    click(dialog, "btnOk");
    // OK is silent here: no message, no row written, DialogAccepted unchanged.
    EXPECT_TRUE(shownMessages.isEmpty());
    EXPECT_TRUE(storedCharges().isEmpty());
    EXPECT_FALSE(Globals().DialogAccepted);
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
}

TEST_F(ChargeEditorSavingTest, RemoveTogglesStoredRowsAndDropsAddedOnes)
{
    storeCharge("1,2", "");
    frmEditCharge dialog;
    selectItem(dialog, "ListView1", "Asthma");
    // Command2 removes diagnoses. On a stored row it toggles a leading '*' that marks the row for
    // deletion instead of removing it.
    click(dialog, "Command2");
    EXPECT_EQ(items(dialog, "ListView1"), QStringList({"*Asthma", "Bronchitis"}));
    selectItem(dialog, "ListView1", "*Asthma");
    click(dialog, "Command2");
    EXPECT_EQ(items(dialog, "ListView1"), QStringList({"Asthma", "Bronchitis"}));

    addDiagnoses(dialog, pickedRecord(3, "Cough"));
    selectItem(dialog, "ListView1", "Cough");
    // A row added in this dialog is taken out of the list outright, so its code is never written.
    click(dialog, "Command2");
    EXPECT_EQ(items(dialog, "ListView1"), QStringList({"Asthma", "Bronchitis"}));

    // Nothing selected: nothing changes.
    dialog.findChild<ListView*>("ListView1")->clearSelection();
    click(dialog, "Command2");
    EXPECT_EQ(items(dialog, "ListView1"), QStringList({"Asthma", "Bronchitis"}));

    click(dialog, "btnOk");
    EXPECT_TRUE(shownMessages.isEmpty());
    // Both marks were toggled off and the added code was dropped, so the stored rows are
    // unchanged.
    EXPECT_EQ(storedDiagnoses(), QStringList({"1", "2"}));
}

TEST_F(ChargeEditorSavingTest, RemovingAnAddedRowKeepsTheOthersAddressable)
{
    startNewCharge(100);
    frmEditCharge dialog;
    addProcedures(dialog, pickedRecord(1, "ECG") + pickedRecord(2, "X-ray"));
    selectItem(dialog, "ListView2", "ECG");
    // Command3 is the procedure list's Remove. After the first added row goes, the next one must
    // still be found and removed by its own selection.
    click(dialog, "Command3");
    EXPECT_EQ(items(dialog, "ListView2"), QStringList({"X-ray"}));
    selectItem(dialog, "ListView2", "X-ray");
    click(dialog, "Command3");
    EXPECT_TRUE(items(dialog, "ListView2").isEmpty());
    addProcedures(dialog, pickedRecord(2, "X-ray"));
    click(dialog, "btnOk");
    // Re-adding code 2 after removing it stores exactly one row.
    EXPECT_EQ(storedProcedures(), QStringList({"2"}));
}

TEST_F(ChargeEditorSavingTest, AMarkStaysShownWhenCodesAreAddedAfterIt)
{
    storeCharge("1", "");
    frmEditCharge dialog;
    selectItem(dialog, "ListView1", "Asthma");
    // Marks the stored row before a code is added, to check that adding keeps the mark shown.
    click(dialog, "Command2");
    addDiagnoses(dialog, pickedRecord(2, "Bronchitis"));
    EXPECT_EQ(items(dialog, "ListView1"), QStringList({"*Asthma", "Bronchitis"}));
    selectItem(dialog, "ListView1", "*Asthma");
    click(dialog, "Command2");
    EXPECT_EQ(items(dialog, "ListView1"), QStringList({"Asthma", "Bronchitis"}));
}

TEST_F(ChargeEditorSavingTest, EditedChargeReconcilesItsCodeLists)
{
    storeCharge("1,2", "1");
    frmEditCharge dialog;
    selectItem(dialog, "ListView1", "Asthma");
    click(dialog, "Command2");
    addDiagnoses(dialog, pickedRecord(3, "Cough"));
    selectItem(dialog, "ListView2", "ECG");
    click(dialog, "Command3");
    addProcedures(dialog, pickedRecord(2, "X-ray"));
    // Status Archived is stored as 2 and the chosen referrer as 1, as the expected row below
    // shows.
    choose(dialog, "CBStatus", "Archived");
    choose(dialog, "CBRefDoctors", "Dr. Avery");
    dialog.findChild<DatePicker*>("DTDOC")->setDate(QDate(2026, 11, 29));
    click(dialog, "btnOk");
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join("\n").toStdString();
    // Traced: diagnosis 1 was marked and deleted, 2 kept, 3 added; procedure 1 removed and 2
    // added.
    EXPECT_EQ(storedDiagnoses(), QStringList({"2", "3"}));
    EXPECT_EQ(storedProcedures(), QStringList({"2"}));
    EXPECT_EQ(storedCharges(), QStringList({"100|2026-11-29|2|13|2|1|2|0"}));
    EXPECT_TRUE(Globals().DialogAccepted);
    EXPECT_EQ(Globals().CurrentChargeDate, kStoredDate) << "a stored charge keeps its key";
    EXPECT_EQ(Globals().CurrentChargeTime, kStoredTime);
}

TEST_F(ChargeEditorSavingTest, ACodePickedTwiceFailsAndKeepsTheDialogOpen)
{
    storeCharge("1", "");
    frmEditCharge dialog;
    // The same record picked twice gives two list rows and two inserts of one code.
    addDiagnoses(dialog, pickedRecord(2, "Bronchitis") + pickedRecord(2, "Bronchitis"));
    EXPECT_EQ(items(dialog, "ListView1"), QStringList({"Asthma", "Bronchitis", "Bronchitis"}));
    click(dialog, "btnOk");
    EXPECT_EQ(shownMessages.size(), 1);
    // The save shows a single message and leaves the stored diagnoses as they were before OK.
    EXPECT_EQ(storedDiagnoses(), QStringList({"1"})) << "the whole update is rolled back";
    EXPECT_EQ(dialog.result(), 0);

    // The user drops the second copy and stores again.
    auto* diagnoses = dialog.findChild<ListView*>("ListView1");
    // Row 2 is the second copy, an added row, so Command2 drops it rather than marking it.
    diagnoses->setCurrentItem(diagnoses->topLevelItem(2));
    click(dialog, "Command2");
    click(dialog, "btnOk");
    // No new message after the second save.
    EXPECT_EQ(shownMessages.size(), 1);
    EXPECT_EQ(storedDiagnoses(), QStringList({"1", "2"}));
    EXPECT_TRUE(Globals().DialogAccepted);
}

TEST_F(ChargeEditorSavingTest, AChargeAnotherClerkDeletedWhileEditedIsSaidSoAndNothingIsStored)
{
    storeCharge("1", "");
    frmEditCharge dialog;
    // The deletion is made through asOtherClerk while this dialog is open on the charge.
    asOtherClerk([&] { run("DELETE FROM PatientCharges"); });
    click(dialog, "btnOk");
    EXPECT_EQ(shownMessages, QStringList({kChargeDeleted}));
    EXPECT_TRUE(storedCharges().isEmpty());
    // The diagnosis storeCharge added must be gone along with the charge.
    EXPECT_TRUE(storedDiagnoses().isEmpty()) << "no diagnosis is left without its charge";
    EXPECT_EQ(dialog.result(), 0);
    // After the refused save the dialog can still be cancelled, which leaves DialogAccepted false
    // and the result Rejected.
    click(dialog, "btnCancel");
    EXPECT_FALSE(Globals().DialogAccepted);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// A HotSync or another clerk deletes the patient, who had no charge yet, while the clerk enters
// his first one: stored, it would bill the next patient given his id.
TEST_F(ChargeEditorSavingTest, ANewChargeForAPatientDeletedMeanwhileIsRefusedAndKeepsTheDialog)
{
    startNewCharge(101);
    frmEditCharge dialog;
    choose(dialog, "CBFacilities", "Main Office");
    asOtherClerk([] {
        QString error;
        // DeletePatient returns 0 on success and fills error otherwise.
        ASSERT_EQ(DeletePatient(101, error), 0) << error.toStdString();
    });
    // Cleared first so the check below proves the refused save did not set it.
    Globals().DialogAccepted = false;
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(shownMessages, QStringList({"There is no patient 101 in the database: another user or a HotSync may "
                                          "have deleted it. Nothing was stored."}));
    EXPECT_TRUE(storedCharges().isEmpty());
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
    EXPECT_FALSE(Globals().DialogAccepted);
}

// Clerk B saves the charge while clerk A's editor is open on it: A's save would put back
// what B replaced, so it is refused and A keeps what was typed.
TEST_F(ChargeEditorSavingTest, ASaveOverAChargeAnotherClerkChangedIsRefusedAndKeepsTheDialog)
{
    storeCharge("1", "");
    frmEditCharge clerkA;
    // Clerk B's editor opens, changes the doctor and saves while clerk A's editor is still open on
    // the same charge.
    asOtherClerk([&] {
        frmEditCharge clerkB;
        choose(clerkB, "CBDoctors", "Dr. Avery");
        click(clerkB, "btnOk");
    });
    // B's row has doctor 1 in place of storeCharge's 2.
    const QStringList savedByB = {"100|2026-11-30|2|13|1|3|0|0"};
    ASSERT_EQ(storedCharges(), savedByB);

    Globals().DialogAccepted = false;
    clerkA.findChild<DatePicker*>("DTDOC")->setDate(QDate(2026, 11, 29));
    click(clerkA, "btnOk");
    EXPECT_EQ(shownMessages, QStringList({kChargeChanged}));
    EXPECT_EQ(storedCharges(), savedByB);
    EXPECT_EQ(storedDiagnoses(), QStringList({"1"}));
    EXPECT_EQ(clerkA.result(), 0) << "the dialog stays open";
    EXPECT_FALSE(Globals().DialogAccepted);
    // A's typed date and A's loaded doctor stay on screen, so nothing A entered is lost.
    EXPECT_EQ(clerkA.findChild<DatePicker*>("DTDOC")->date(), QDate(2026, 11, 29));
    EXPECT_EQ(shown(clerkA, "CBDoctors"), "Dr. Brook");
}

TEST_F(ChargeEditorSavingTest, ADiagnosisAnotherClerkAddedIsNotDeletedByAnOlderEditor)
{
    // B adds a diagnosis and saves. A then changes only the referrer, and that is refused too: a
    // change to the code lists counts the same as one to the charge row.
    storeCharge("1", "2");
    frmEditCharge clerkA;
    asOtherClerk([&] {
        frmEditCharge clerkB;
        addDiagnoses(clerkB, pickedRecord(3, "Cough"));
        click(clerkB, "btnOk");
    });
    ASSERT_EQ(storedDiagnoses(), QStringList({"1", "3"}));
    const QStringList savedByB = storedCharges();

    choose(clerkA, "CBRefDoctors", "Dr. Avery");
    click(clerkA, "btnOk");
    EXPECT_EQ(shownMessages, QStringList({kChargeChanged}));
    EXPECT_EQ(storedDiagnoses(), QStringList({"1", "3"}));
    EXPECT_EQ(storedProcedures(), QStringList({"2"}));
    EXPECT_EQ(storedCharges(), savedByB);
    // A's list still shows only the diagnosis it loaded, without B's addition.
    EXPECT_EQ(items(clerkA, "ListView1"), QStringList({"Asthma"}));
}

// Clerk B posts the charge (status 1 in lot L) while A's editor shows it Ready: A's Ok without
// a change must not make it Ready again inside lot L, to be posted a second time.
TEST_F(ChargeEditorSavingTest, AnEditorOpenedBeforeAPostDoesNotUnpostTheCharge)
{
    storeCharge("", "");
    frmEditCharge clerkA;
    ASSERT_EQ(shown(clerkA, "CBStatus"), "Ready");
    // Status 1 with a lot number stands for the posted charge. A's dialog still shows it Ready.
    asOtherClerk([&] { run("UPDATE PatientCharges SET PrintLot = 202612011, [Status] = 1"); });

    click(clerkA, "btnOk");
    EXPECT_EQ(shownMessages, QStringList({kChargeChanged}));
    // The posted status and lot are kept, with the rest of the row as storeCharge made it.
    EXPECT_EQ(storedCharges(), QStringList({"100|2026-11-30|2|13|2|3|1|202612011"}));
    EXPECT_EQ(clerkA.result(), 0);
}

TEST_F(ChargeEditorSavingTest, CancelStoresNothing)
{
    startNewCharge(100);
    frmEditCharge fresh;
    addDiagnoses(fresh, pickedRecord(1, "Asthma"));
    // Preset to true so that Cancel has to clear it.
    Globals().DialogAccepted = true;
    click(fresh, "btnCancel");
    EXPECT_FALSE(Globals().DialogAccepted);
    EXPECT_TRUE(storedCharges().isEmpty());
    EXPECT_TRUE(storedDiagnoses().isEmpty());

    storeCharge("1", "1");
    frmEditCharge stored;
    selectItem(stored, "ListView1", "Asthma");
    click(stored, "Command2");
    choose(stored, "CBStatus", "Posted");
    // A diagnosis mark and a status change, both cancelled, leave the stored row and diagnosis
    // untouched.
    click(stored, "btnCancel");
    EXPECT_FALSE(Globals().DialogAccepted);
    EXPECT_EQ(storedCharges(), QStringList({"100|2026-11-30|2|13|2|3|0|0"}));
    EXPECT_EQ(storedDiagnoses(), QStringList({"1"}));
}

TEST_F(ChargeEditorSavingTest, APickerCancelledAddsNothing)
{
    startNewCharge(100);
    frmEditCharge dialog;
    addDiagnoses(dialog, pickedRecord(1, "Asthma"));
    // An empty pick is what a cancelled picker returns.
    addDiagnoses(dialog, "");
    EXPECT_EQ(items(dialog, "ListView1"), QStringList({"Asthma"}));
    // A picker that is not there leaves nothing behind either.
    UnregisterForm("frmPickDiagnosis");
    click(dialog, "Command1");
    EXPECT_EQ(items(dialog, "ListView1"), QStringList({"Asthma"}));
}

TEST_F(ChargeEditorSavingTest, OpensByNameAndAnswersInDialogAccepted)
{
    // Registers the editor under its form name so ShowDialogByName can build it.
    RegisterChargeEditorForms();
    startNewCharge(100);
    // The earlier handler is kept so the picker dialogs opened inside the editor are still
    // answered.
    const auto pickers = onDialog;
    onDialog = [&](QDialog& dialog) {
        if (dialog.objectName() != "frmEditCharge")
            return pickers(dialog);
        EXPECT_FALSE(static_cast<frmEditCharge&>(dialog).CloseOnActivate());
        addDiagnoses(dialog, pickedRecord(2, "Bronchitis"));
        click(dialog, "btnOk");
        return dialog.result();
    };
    ASSERT_TRUE(ShowDialogByName("frmEditCharge", nullptr));
    EXPECT_EQ(shownDialogs, QStringList({"frmEditCharge", "frmPickDiagnosis"}));
    EXPECT_TRUE(Globals().DialogAccepted);
    // Traced: patient 100, today as the date of service, facility 2, E&M code 13, doctor 1,
    // referrer 2, status 0, lot 0.
    EXPECT_EQ(storedCharges(), QStringList({"100|" + QDate::currentDate().toString("yyyy-MM-dd") + "|2|13|1|2|0|0"}))
        << "referred by the attending doctor of the admission";
    EXPECT_EQ(storedDiagnoses(), QStringList({"2"}));
}

}  // namespace
