/*
 * Covers how the charge editor fills its choices when it opens for a new or a stored charge, and
 * how later picks refilter the dependent lists. The refusal tests empty the lookup tables one at a
 * time. Each expects a single message naming the first missing table, after which the form stores
 * nothing and closes as soon as it is shown. The new-charge tests start from startNewCharge with a
 * patient id, where 0 means none. They check the charge type, facility, E&M code and doctor lists
 * that follow from that patient's admission. The stored-charge tests seed one charge with two
 * diagnoses and one procedure. They check that each stored choice shows, or the first entry when
 * that choice is no longer listed.
 */
#include "ChargeEditorFixture.h"

#include "DatePicker.h"
#include "frmEditCharge.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Loading with lookups missing: each refusal names the first empty table and the dialog
// closes when shown, storing nothing.
class ChargeEditorRefusalTest : public ChargesTest {
protected:
    void expectRefusedWith(const QString& message)
    {
        // The message list is cleared on every call, so it holds only the message from this
        // opening.
        shownMessages.clear();
        // DialogAccepted is set to true first, so the last check proves that the refused form set
        // it to false.
        Globals().DialogAccepted = true;
        Globals().CurrentChargeDate = QDate(1900, 1, 1);
        frmEditCharge dialog;
        EXPECT_EQ(shownMessages, QStringList({message}));
        // CloseOnActivate is true for a form that refused to load.
        EXPECT_TRUE(dialog.CloseOnActivate());
        // Ok on a refused form must not insert a charge.
        dialog.findChild<QPushButton*>("btnOk")->click();
        EXPECT_TRUE(rows("SELECT * FROM PatientCharges").isEmpty());
        dialog.show();
        // QTest::qWait processes events for 20 ms, so a close posted when the form is activated
        // can take effect.
        QTest::qWait(20);
        EXPECT_FALSE(dialog.isVisible()) << "a refused dialog closes when it is shown";
        EXPECT_FALSE(Globals().DialogAccepted);
    }
};

TEST_F(ChargeEditorRefusalTest, NamesTheFirstEmptyLookupInOrder)
{
    // ChargeTypes is emptied up front. Each later insert fills the table named by the previous
    // message, so the refusals move down the order: E&M codes, facilities, charge types, doctors.
    run("DELETE FROM ChargeTypes");
    expectRefusedWith("You have to define Evaluation & Management Codes first!");
    run("INSERT INTO EvaluationManagement (EMCode, Description, FacilityTypeCode, ChargeTypeCode, AttentionTypeCode) "
        "VALUES (1, 'Visit', 1, 1, 2)");
    expectRefusedWith("You have to define Facilities first!");
    run("INSERT INTO Facility (FacilityCode, Description, FacilityTypeCode) VALUES (1, 'North Hospital', 1)");
    expectRefusedWith("You have to define Charge types first!");
    run("INSERT INTO ChargeTypes (ChargeTypeCode, Description, DoctorCaption) VALUES (1, 'Inpatient Visit', 'Attending')");
    expectRefusedWith("You have to define Doctors first!");
}

TEST_F(ChargeEditorRefusalTest, AnUnreadableLookupShowsTheDatabaseMessage)
{
    // A missing table gives a database error rather than the empty-table message, and that error
    // starts with the failing query.
    run("DROP TABLE EvaluationManagement");
    frmEditCharge dialog;
    ASSERT_EQ(shownMessages.size(), 1);
    EXPECT_TRUE(shownMessages.first().startsWith("select * from EvaluationManagement"));
    EXPECT_TRUE(dialog.CloseOnActivate());
}

TEST_F(ChargeEditorTest, NewChargeWithoutPatientTakesTheFirstChoices)
{
    // Id 0 means no patient, so the patient field asks for one.
    startNewCharge(0);
    frmEditCharge dialog;
    EXPECT_TRUE(shownMessages.isEmpty());
    EXPECT_FALSE(dialog.CloseOnActivate());
    EXPECT_EQ(dialog.windowTitle(), "Charge");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("TxtPatient")->text(), "Select a Patient");
    EXPECT_EQ(entries(dialog, "CBChargeTypes"), QStringList({"Inpatient Visit", "Outpatient Visit", "Consultation"}));
    EXPECT_EQ(shown(dialog, "CBChargeTypes"), "Inpatient Visit");
    EXPECT_EQ(dialog.findChild<QLabel*>("LblDoctorCaption")->text(), "Attending:");
    EXPECT_FALSE(dialog.findChild<QComboBox*>("CBRefDoctors")->isEnabled());
    EXPECT_EQ(shown(dialog, "CBFacilities"), "North Hospital");
    // Facility type 1, charge type 1, attention type 2 (the doctor entries carry none).
    EXPECT_EQ(entries(dialog, "CBEMCodes"), QStringList({"Hospital visit (99221)"}));
    EXPECT_EQ(shown(dialog, "CBEMCodes"), "Hospital visit (99221)");
    // The list has one entry per doctor, plus one per covering arrangement shown as 'name
    // (Covering other)'.
    EXPECT_EQ(entries(dialog, "CBDoctors"),
              QStringList({"Dr. Avery", "Dr. Brook", "Dr. Cole", "Dr. Cole (Covering Dr. Avery)"}));
    EXPECT_EQ(shown(dialog, "CBDoctors"), "Dr. Avery");
    // The referrer list starts with '(none)'. It is disabled for this inpatient charge type.
    EXPECT_EQ(entries(dialog, "CBRefDoctors"), QStringList({"(none)", "Dr. Avery", "Dr. Brook", "Dr. Cole"}));
    EXPECT_EQ(shown(dialog, "CBRefDoctors"), "(none)");
    EXPECT_EQ(entries(dialog, "CBStatus"), QStringList({"Ready", "Posted", "Archived"}));
    EXPECT_EQ(shown(dialog, "CBStatus"), "Ready");
    EXPECT_EQ(dialog.findChild<DatePicker*>("DTDOC")->date(), QDate::currentDate());
    EXPECT_TRUE(items(dialog, "ListView1").isEmpty());
    EXPECT_TRUE(items(dialog, "ListView2").isEmpty());
    // PickPatientScope follows the charge type: it is 1 here, 2 for an outpatient charge and 3 for
    // a consultation, as the tests below show.
    EXPECT_EQ(Globals().CurrentAttentionTypeCode, 2);
    EXPECT_EQ(Globals().PickPatientScope, 1);
    // A new charge starts at time 00:00:00.
    EXPECT_EQ(Globals().CurrentChargeTime, QTime(0, 0, 0));
    // Command5, the patient picker, is enabled for a new charge. A stored charge disables it.
    EXPECT_TRUE(dialog.findChild<QToolButton*>("Command5")->isEnabled());
}

TEST_F(ChargeEditorTest, NewChargeForAnAdmittedPatientTakesTheFacilityOfAdmission)
{
    // Patient 100 is admitted, so the inpatient type and his facility of admission are chosen, and
    // the codes narrow to that facility's type.
    startNewCharge(100);
    frmEditCharge dialog;
    EXPECT_EQ(dialog.findChild<QLineEdit*>("TxtPatient")->text(), "Admitted, Ann");
    EXPECT_EQ(shown(dialog, "CBChargeTypes"), "Inpatient Visit");
    EXPECT_EQ(shown(dialog, "CBFacilities"), "Sunset Care");
    EXPECT_EQ(entries(dialog, "CBEMCodes"), QStringList({"Nursing visit (99304)"}));
}

TEST_F(ChargeEditorTest, AdmissionToAFacilityNoLongerListedFallsBackToTheFirst)
{
    // Facility 9 is not listed, so the form falls back to the first facility rather than refusing.
    run("UPDATE Patient SET InFacilityCode = 9 WHERE PatientId = 100");
    startNewCharge(100);
    frmEditCharge dialog;
    EXPECT_EQ(shown(dialog, "CBChargeTypes"), "Inpatient Visit");
    EXPECT_EQ(shown(dialog, "CBFacilities"), "North Hospital");
    EXPECT_EQ(entries(dialog, "CBEMCodes"), QStringList({"Hospital visit (99221)"}));
}

TEST_F(ChargeEditorTest, NewChargeForAPatientNotAdmittedIsAnOutpatientCharge)
{
    startNewCharge(101);
    frmEditCharge dialog;
    EXPECT_EQ(dialog.findChild<QLineEdit*>("TxtPatient")->text(), "Walkin, Will");
    EXPECT_EQ(shown(dialog, "CBChargeTypes"), "Outpatient Visit");
    EXPECT_EQ(dialog.findChild<QLabel*>("LblDoctorCaption")->text(), "Doctor:");
    EXPECT_TRUE(dialog.findChild<QComboBox*>("CBRefDoctors")->isEnabled());
    EXPECT_EQ(Globals().PickPatientScope, 2);
    EXPECT_EQ(shown(dialog, "CBFacilities"), "North Hospital");
    EXPECT_TRUE(entries(dialog, "CBEMCodes").isEmpty()) << "no outpatient code for a hospital";
    // An empty code list leaves the index at -1, not 0.
    EXPECT_EQ(dialog.findChild<QComboBox*>("CBEMCodes")->currentIndex(), -1);

    // Each facility change refilters the codes by the new facility's type, for the same charge
    // type.
    choose(dialog, "CBFacilities", "Main Office");
    EXPECT_EQ(entries(dialog, "CBEMCodes"), QStringList({"Office visit (99213)"}));
    choose(dialog, "CBFacilities", "Sunset Care");
    EXPECT_EQ(entries(dialog, "CBEMCodes"), QStringList({"Nursing outpatient (99307)"}));
}

TEST_F(ChargeEditorTest, ChargeTypeChoiceRefiltersCodesAndRenamesTheDoctor)
{
    startNewCharge(0);
    frmEditCharge dialog;
    // The doctor is picked before the type change, so the pick can be seen to survive the reload
    // of the doctor list.
    choose(dialog, "CBDoctors", "Dr. Brook");
    choose(dialog, "CBChargeTypes", "Consultation");
    EXPECT_EQ(entries(dialog, "CBEMCodes"), QStringList({"Hospital consult (99251)"}));
    EXPECT_EQ(dialog.findChild<QLabel*>("LblDoctorCaption")->text(), "Consultant:");
    EXPECT_TRUE(dialog.findChild<QComboBox*>("CBRefDoctors")->isEnabled());
    EXPECT_EQ(Globals().PickPatientScope, 3);
    EXPECT_EQ(shown(dialog, "CBDoctors"), "Dr. Brook") << "the doctor entries are loaded again, the pick kept";

    choose(dialog, "CBChargeTypes", "Inpatient Visit");
    EXPECT_EQ(entries(dialog, "CBEMCodes"), QStringList({"Hospital visit (99221)"}));
    EXPECT_FALSE(dialog.findChild<QComboBox*>("CBRefDoctors")->isEnabled());
}

TEST_F(ChargeEditorTest, DoctorEntryAttentionTypeFiltersTheCodes)
{
    // A doctor choice with a role of its own (1: attending) lists that role's codes; none
    // gives the default role 2.
    run("DROP VIEW DoctorsDescriptive");
    run("CREATE VIEW DoctorsDescriptive AS SELECT DoctorCode, Description AS Names, "
        "(CASE DoctorCode WHEN 2 THEN 1 ELSE 0 END) AS AttentionTypeCode FROM Doctors");
    startNewCharge(0);
    frmEditCharge dialog;
    // A trace of the attention type: the first entry carries 0 and keeps type 2 (99221). Doctor 2
    // carries 1 and lists 99222. The covering entry carries 0 and goes back to 2.
    EXPECT_EQ(entries(dialog, "CBEMCodes"), QStringList({"Hospital visit (99221)"}));
    choose(dialog, "CBDoctors", "Dr. Brook");
    EXPECT_EQ(Globals().CurrentAttentionTypeCode, 1);
    EXPECT_EQ(entries(dialog, "CBEMCodes"), QStringList({"Hospital admission (99222)"}));
    choose(dialog, "CBDoctors", "Dr. Cole (Covering Dr. Avery)");
    EXPECT_EQ(Globals().CurrentAttentionTypeCode, 2);
    EXPECT_EQ(entries(dialog, "CBEMCodes"), QStringList({"Hospital visit (99221)"}));
}

TEST_F(ChargeEditorTest, TheEMCodeChosenStaysWhenTheDoctorOrFacilityChangesAndTheListHoldsIt)
{
    // This adds a second inpatient code of the same facility type and attention type, plus a
    // second facility of that type, so the chosen code can outlive a facility change.
    run("INSERT INTO EvaluationManagement (EMCode, Description, FacilityTypeCode, ChargeTypeCode, AttentionTypeCode, "
        "BillingEMCode) VALUES (16, 'Subsequent hospital care', 1, 1, 2, '99231')");
    run("INSERT INTO Facility (FacilityCode, Description, FacilityTypeCode) VALUES (4, 'South Hospital', 1)");
    startNewCharge(0);
    frmEditCharge dialog;
    showActive(dialog);
    // Filled top to bottom: patient, facility, E&M, then the doctor.
    pickedPatient = 101;
    // The patient picker answers with pickedPatient, here 101.
    QTest::mouseClick(dialog.findChild<QToolButton*>("Command5"), Qt::LeftButton);
    pickWithKeys(dialog, "CBFacilities", "South Hospital");
    pickWithKeys(dialog, "CBEMCodes", "Subsequent hospital care (99231)");
    pickWithKeys(dialog, "CBDoctors", "Dr. Brook");
    EXPECT_EQ(shown(dialog, "CBEMCodes"), "Subsequent hospital care (99231)");
    // Back up through facilities of other types to one of the same type.
    pickWithKeys(dialog, "CBFacilities", "North Hospital");
    // North Hospital shares the facility type, so its list still holds code 16 and the pick stays.
    EXPECT_EQ(shown(dialog, "CBEMCodes"), "Subsequent hospital care (99231)");
    // A facility whose list lacks the code shows that list's first.
    pickWithKeys(dialog, "CBFacilities", "Sunset Care");
    EXPECT_EQ(shown(dialog, "CBEMCodes"), "Nursing visit (99304)");
    pickWithKeys(dialog, "CBFacilities", "North Hospital");

    QTest::mouseClick(dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join('|').toStdString();
    // The stored row holds every pick, including the code that survived the facility changes.
    EXPECT_EQ(rows("SELECT PatientId, FacilityCode, EMCode, DoctorCode FROM PatientCharges"),
              QStringList({"101|1|16|2"}));
}

TEST_F(ChargeEditorTest, TheDoctorPickedStaysThroughEveryRefillOfTheListThatHoldsIt)
{
    startNewCharge(0);
    frmEditCharge dialog;
    showActive(dialog);
    pickWithKeys(dialog, "CBDoctors", "Dr. Brook");
    pickedPatient = 100;
    QTest::mouseClick(dialog.findChild<QToolButton*>("Command5"), Qt::LeftButton);
    // Picking patient 100 reloads the doctor list, and the pick survives the reload.
    EXPECT_EQ(shown(dialog, "CBDoctors"), "Dr. Brook") << "after a patient change";
    pickWithKeys(dialog, "CBDoctors", "Dr. Cole (Covering Dr. Avery)");
    pickWithKeys(dialog, "CBChargeTypes", "Consultation");
    pickedPatient = 101;
    QTest::mouseClick(dialog.findChild<QToolButton*>("Command5"), Qt::LeftButton);
    // The covering entry and the doctor's own entry both carry doctor 3, yet the entry that was
    // picked is the one shown.
    EXPECT_EQ(shown(dialog, "CBDoctors"), "Dr. Cole (Covering Dr. Avery)") << "the covering entry, not his own";
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join('|').toStdString();
    // EMCode 11 is the consultation code (99251), as the stored-charge test below shows.
    EXPECT_EQ(rows("SELECT PatientId, EMCode, DoctorCode FROM PatientCharges"), QStringList({"101|11|3"}));
}

TEST_F(ChargeEditorTest, ARefilledListWithoutTheEntryPickedShowsTheSameDoctorElseTheFirst)
{
    startNewCharge(0);
    frmEditCharge dialog;
    showActive(dialog);
    pickedPatient = 100;
    pickWithKeys(dialog, "CBDoctors", "Dr. Cole (Covering Dr. Avery)");
    run("DELETE FROM DoctorCoveringDoctors");  // by another clerk meanwhile
    QTest::mouseClick(dialog.findChild<QToolButton*>("Command5"), Qt::LeftButton);
    EXPECT_EQ(entries(dialog, "CBDoctors"), QStringList({"Dr. Avery", "Dr. Brook", "Dr. Cole"}));
    // The reload lacks the covering entry, so the same doctor's own entry is shown instead.
    EXPECT_EQ(shown(dialog, "CBDoctors"), "Dr. Cole");

    pickWithKeys(dialog, "CBDoctors", "Dr. Brook");
    run("DELETE FROM Doctors WHERE DoctorCode = 2");
    pickedPatient = 101;
    QTest::mouseClick(dialog.findChild<QToolButton*>("Command5"), Qt::LeftButton);
    // With doctor 2 deleted, no entry for that doctor remains, so the first entry is shown.
    EXPECT_EQ(shown(dialog, "CBDoctors"), "Dr. Avery");
}

TEST_F(ChargeEditorTest, AMissingPatientRefusesTheNewCharge)
{
    // Patient 999 does not exist, so opening the form refuses the charge.
    startNewCharge(999);
    frmEditCharge dialog;
    EXPECT_EQ(shownMessages, QStringList({"Error recovering patient information."}));
    EXPECT_TRUE(dialog.CloseOnActivate());
}

TEST_F(ChargeEditorTest, PatientPickerListsTheAdmittedOfTheFacilityForInpatientCharges)
{
    startNewCharge(0);
    frmEditCharge dialog;
    choose(dialog, "CBFacilities", "Sunset Care");
    pickedPatient = 100;
    click(dialog, "Command5");
    EXPECT_EQ(shownDialogs, QStringList({"frmPickPatient"}));
    // The picker receives three numbers. The third is the patient to preselect, which is 0 while
    // none is chosen.
    EXPECT_EQ(patientPickerInput, QList<int>({1, 2, 0}));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("TxtPatient")->text(), "Admitted, Ann");
    EXPECT_EQ(Globals().CurrentPatientId, 100);
    // Picking an admitted patient sets the referrer to that patient's attending doctor, while the
    // doctor pick stays.
    EXPECT_EQ(shown(dialog, "CBRefDoctors"), "Dr. Brook") << "the patient's attending doctor";
    EXPECT_EQ(shown(dialog, "CBDoctors"), "Dr. Avery");

    // Cancel in the picker (0) changes nothing; the preselection is the current patient.
    pickedPatient = 0;
    click(dialog, "Command5");
    // The preselection is now 100, the current patient.
    EXPECT_EQ(patientPickerInput, QList<int>({1, 2, 100}));
    EXPECT_EQ(Globals().CurrentPatientId, 100);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("TxtPatient")->text(), "Admitted, Ann");
}

TEST_F(ChargeEditorTest, PatientPickerListsPatientsNotAdmittedForOtherCharges)
{
    startNewCharge(0);
    frmEditCharge dialog;
    choose(dialog, "CBChargeTypes", "Outpatient Visit");
    choose(dialog, "CBRefDoctors", "Dr. Avery");
    pickedPatient = 101;
    click(dialog, "Command5");
    // For an outpatient charge the picker receives 2, 0, 0.
    EXPECT_EQ(patientPickerInput, QList<int>({2, 0, 0}));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("TxtPatient")->text(), "Walkin, Will");
    EXPECT_EQ(shown(dialog, "CBRefDoctors"), "Dr. Avery") << "the referring doctor stays as chosen";

    // A patient that no longer exists changes nothing.
    pickedPatient = 555;
    // Patient 555 is not in the database, so the current patient and the field both stay as they
    // were.
    click(dialog, "Command5");
    EXPECT_EQ(Globals().CurrentPatientId, 101);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("TxtPatient")->text(), "Walkin, Will");
}

class StoredChargeLoadTest : public ChargeEditorTest {
protected:
    void SetUp() override
    {
        ChargeEditorTest::SetUp();
        // The charge date and ChargeRealDate differ by one day, so the date check can tell which
        // of the two the picker shows.
        run("INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime, ChargeRealDate, FacilityCode, EMCode, "
            "DoctorCode, ReferDoctorCode, Status, PrintLot) VALUES (100, '2026-12-01', '08:30:00', '2026-11-30', 3, 14, "
            "2, 3, 1, 7)");
        // The diagnosis and procedure rows share the charge's key of patient, date and time.
        run("INSERT INTO ChargeDiagnosis VALUES (100, '2026-12-01', '08:30:00', 1), (100, '2026-12-01', '08:30:00', 2)");
        run("INSERT INTO ChargeProcedures VALUES (100, '2026-12-01', '08:30:00', 1)");
        startStoredCharge(100, QDate(2026, 12, 1), QTime(8, 30, 0));
    }
};

TEST_F(StoredChargeLoadTest, ShowsEveryStoredChoice)
{
    frmEditCharge dialog;
    EXPECT_TRUE(shownMessages.isEmpty());
    EXPECT_FALSE(dialog.CloseOnActivate());
    // A stored charge keeps its patient, so the picker button is disabled.
    EXPECT_FALSE(dialog.findChild<QToolButton*>("Command5")->isEnabled());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("TxtPatient")->text(), "Admitted, Ann");
    // The charge type is the E&M code's, though the first facility is of another type.
    EXPECT_EQ(shown(dialog, "CBChargeTypes"), "Outpatient Visit");
    EXPECT_EQ(dialog.findChild<QLabel*>("LblDoctorCaption")->text(), "Doctor:");
    EXPECT_EQ(shown(dialog, "CBFacilities"), "Main Office");
    EXPECT_EQ(entries(dialog, "CBEMCodes"), QStringList({"Office visit (99213)"}));
    EXPECT_EQ(shown(dialog, "CBDoctors"), "Dr. Brook");
    EXPECT_EQ(shown(dialog, "CBRefDoctors"), "Dr. Cole");
    EXPECT_EQ(shown(dialog, "CBStatus"), "Posted");
    // The picker shows ChargeRealDate (11-30), not ChargeDate.
    EXPECT_EQ(dialog.findChild<DatePicker*>("DTDOC")->date(), QDate(2026, 11, 30));
    EXPECT_EQ(items(dialog, "ListView1"), QStringList({"Asthma", "Bronchitis"}));
    EXPECT_EQ(items(dialog, "ListView2"), QStringList({"ECG"}));
    // Stored diagnoses and procedures load unselected.
    EXPECT_EQ(selectedItemCount(dialog, "ListView1"), 0);
    EXPECT_EQ(selectedItemCount(dialog, "ListView2"), 0);
}

TEST_F(StoredChargeLoadTest, AStoredChargeListsEveryCodeOfItsFacilityType)
{
    run("UPDATE PatientCharges SET FacilityCode = 1, EMCode = 11");
    frmEditCharge dialog;
    EXPECT_EQ(shown(dialog, "CBChargeTypes"), "Consultation");
    // A stored charge lists every code of its facility's type, across all charge types, with the
    // stored code picked.
    EXPECT_EQ(entries(dialog, "CBEMCodes"),
              QStringList({"Hospital visit (99221)", "Hospital consult (99251)", "Hospital admission (99222)"}));
    EXPECT_EQ(shown(dialog, "CBEMCodes"), "Hospital consult (99251)");
    choose(dialog, "CBDoctors", "Dr. Avery");
    EXPECT_EQ(shown(dialog, "CBEMCodes"), "Hospital consult (99251)") << "a doctor change keeps the code";
}

TEST_F(StoredChargeLoadTest, AnUntouchedChargeKeepsItsCodeAfterItsFacilityChangedType)
{
    run("UPDATE PatientCharges SET FacilityCode = 1, EMCode = 10");
    // Facility 1 now has type 2, whose codes exclude code 10. The stored code is appended after
    // that type's codes so the charge can still show it.
    run("UPDATE Facility SET FacilityTypeCode = 2 WHERE FacilityCode = 1");
    frmEditCharge dialog;
    showActive(dialog);
    EXPECT_EQ(entries(dialog, "CBEMCodes"),
              QStringList({"Nursing visit (99304)", "Nursing outpatient (99307)", "Hospital visit (99221)"}));
    EXPECT_EQ(shown(dialog, "CBEMCodes"), "Hospital visit (99221)");
    pickWithKeys(dialog, "CBFacilities", "Sunset Care");
    pickWithKeys(dialog, "CBFacilities", "North Hospital");
    // Moving away and back again leaves the stored code picked.
    EXPECT_EQ(shown(dialog, "CBEMCodes"), "Hospital visit (99221)");
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(rows("SELECT FacilityCode, EMCode FROM PatientCharges"), QStringList({"1|10"}));

    // Until the clerk picks another.
    frmEditCharge again;
    showActive(again);
    pickWithKeys(again, "CBEMCodes", "Nursing visit (99304)");
    QTest::mouseClick(again.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    // Once another code is picked, code 13 is saved. The stored code is kept only while the charge
    // is left untouched.
    EXPECT_EQ(rows("SELECT FacilityCode, EMCode FROM PatientCharges"), QStringList({"1|13"}));
}

TEST_F(StoredChargeLoadTest, ChoicesNoLongerListedShowTheFirstEntries)
{
    // Facility 2 still exists, but E&M 99 and doctors 8 and 9 are not listed.
    run("UPDATE PatientCharges SET FacilityCode = 2, EMCode = 99, DoctorCode = 8, ReferDoctorCode = 9");
    frmEditCharge dialog;
    EXPECT_TRUE(shownMessages.isEmpty());
    // With the code gone, the charge type falls back to the first one.
    EXPECT_EQ(shown(dialog, "CBChargeTypes"), "Inpatient Visit");
    EXPECT_EQ(shown(dialog, "CBFacilities"), "Sunset Care");
    EXPECT_EQ(shown(dialog, "CBEMCodes"), "Nursing visit (99304)");
    EXPECT_EQ(shown(dialog, "CBDoctors"), "Dr. Avery");
    EXPECT_EQ(shown(dialog, "CBRefDoctors"), "(none)") << "no referrer that nobody chose";

    run("UPDATE PatientCharges SET FacilityCode = 7");
    frmEditCharge again;
    // Facility 7 is not listed, so the first facility is shown.
    EXPECT_EQ(shown(again, "CBFacilities"), "North Hospital");
}

TEST_F(StoredChargeLoadTest, ACoveringDoctorShowsUnderHisOwnEntry)
{
    // Doctor 3 has both a plain entry and a covering entry. A stored charge shows the plain one.
    run("UPDATE PatientCharges SET DoctorCode = 3");
    frmEditCharge dialog;
    EXPECT_EQ(shown(dialog, "CBDoctors"), "Dr. Cole");
}

TEST_F(StoredChargeLoadTest, AChargeRemovedMeanwhileIsSaidToBeDeletedByAnotherUser)
{
    // The key set in SetUp no longer matches any row.
    run("DELETE FROM PatientCharges");
    frmEditCharge dialog;
    EXPECT_EQ(shownMessages, QStringList({"This charge was deleted by another user."}));
    EXPECT_TRUE(dialog.CloseOnActivate());
}

}  // namespace
