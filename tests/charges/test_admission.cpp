/*
 * Drives the admission form, its add-visiting-doctor form and the discharge form against the
 * fixture database. It checks what each form shows when it opens and which Patient and
 * PatientDoctors rows its Ok button writes. SetUp admits patient 25001 with one visiting doctor
 * and installs an onDialog hook. Through that hook a test can script the nested add form by
 * setting addDialog, and the hook then hands back whatever result the script left. The helpers
 * find widgets by object name, turn combos and the visiting list into plain strings, and read back
 * the stored visiting rows. watchVisitingWrites installs a statement observer, and TearDown
 * removes it before the fixture goes away.
 */
#include "ClerksFixture.h"

#include "ListView.h"
#include "SqlExecution.h"
#include "frmAdmitPatient.h"
#include "frmAdmitPatientDoctors.h"
#include "frmDischargePatient.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

class AdmissionTest : public ClerksTest {
protected:
    void SetUp() override
    {
        ChargesListTest::SetUp();
        // BOB BROWN lies in General, ward South, under Dr Three, visited by Dr Two.
        run("UPDATE Patient SET InFacilityCode = 1, InWardCode = 2, InDoctorCode = 3 WHERE PatientId = 25001");
        // This row is the one the tests on 25001 later expect back as '2|2|4' from visitingStored,
        // and as a single line in the visiting list.
        run("INSERT INTO PatientDoctors (PatientId, DoctorCode, AttentionTypeCode, Frequency) VALUES (25001, 2, 2, 4)");
        // The hook runs for every modal dialog the forms open. Only the add form is scripted, and
        // only while addDialog is set. Any other dialog, or an unscripted add form, returns the
        // result it already had.
        onDialog = [this](QDialog& dialog) {
            if (dialog.objectName() == "frmAdmitPatientDoctors" && addDialog)
                addDialog(dialog);
            return dialog.result();
        };
    }

    void TearDown() override
    {
        // The observer lambda captures this fixture, so it is cleared before the base teardown to
        // keep it from outliving the fixture.
        SetStatementObserver({});
        ClerksTest::TearDown();
    }

    template <typename Widget>
    static Widget* control(QDialog& dialog, const char* name)
    {
        // A missing widget records a non-fatal failure that names it, because ASSERT cannot return
        // a value. The pointer is still returned as found.
        auto* widget = dialog.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static QComboBox* combo(QDialog& dialog, const char* name) { return control<QComboBox>(dialog, name); }
    static QStringList entries(QComboBox* box)
    {
        // Texts are collected in index order, so a whole combo can be compared with a single
        // QStringList.
        QStringList texts;
        for (int index = 0; index < box->count(); ++index)
            texts << box->itemText(index);
        return texts;
    }

    static QStringList visiting(QDialog& dialog)
    {
        auto* list = control<ListView>(dialog, "ListView1");
        QStringList items;
        for (int index = 0; index < list->topLevelItemCount(); ++index) {
            const QTreeWidgetItem* item = list->topLevelItem(index);
            // Each row becomes 'doctor|attention type|frequency' as displayed, for example 'Dr
            // Two|Primary Care|Weekly'. A row marked for deletion carries a leading '*' in the
            // first column.
            items << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
        }
        return items;
    }

    static void selectVisiting(QDialog& dialog, int index)
    {
        auto* list = control<ListView>(dialog, "ListView1");
        // The selection is cleared first so that exactly one row is selected. Command2 acts on the
        // selected row.
        list->clearSelection();
        list->topLevelItem(index)->setSelected(true);
    }

    static void click(QDialog& dialog, const char* button) { control<QPushButton>(dialog, button)->click(); }

    // The add dialog chooses these entries and presses "Add".
    static std::function<void(QDialog&)> adds(int doctor, int attentionType, int frequency)
    {
        // The arguments are combo positions, not codes. For example, adds(2, 1, 5) yields doctor
        // code 3, attention type 2 and frequency 6, as TheAddDialogAnswersThroughTheGlobals shows.
        return [=](QDialog& dialog) {
            combo(dialog, "CBDoctors")->setCurrentIndex(doctor);
            combo(dialog, "CBAttentionTypes")->setCurrentIndex(attentionType);
            combo(dialog, "CBFrequency")->setCurrentIndex(frequency);
            click(dialog, "OKButton");
        };
    }

    QStringList visitingStored(int patientId)
    {
        // Rows come back ordered by doctor code, so a comparison does not depend on the order in
        // which they were inserted.
        return rows(QString("SELECT DoctorCode, AttentionTypeCode, Frequency FROM PatientDoctors "
                            "WHERE PatientId = %1 ORDER BY DoctorCode")
                        .arg(patientId));
    }

    // Every statement that writes visiting doctors from now on.
    void watchVisitingWrites()
    {
        SetStatementObserver([this](const QString& sql) {
            // Only statements that name PatientDoctors and do not begin with Select (in any case)
            // are kept, that is, the writes. Statements run before this call are never recorded.
            if (sql.contains("PatientDoctors") && !sql.startsWith("Select", Qt::CaseInsensitive))
                visitingWrites << sql;
        });
    }

    // This is the script for the nested add form. While it is empty, onDialog leaves that form
    // alone.
    std::function<void(QDialog&)> addDialog;
    QStringList visitingWrites;
};

TEST_F(AdmissionTest, APatientNotAdmittedOpensOnTheFirstEntries)
{
    Globals().CurrentPatientId = 25000;
    // CurrentFacilityCode is set to 9 first, so the last check proves that loading overwrote it
    // with the patient's stored facility, which is 0 for a patient who is not admitted.
    Globals().CurrentFacilityCode = 9;
    frmAdmitPatient dialog;
    EXPECT_EQ(dialog.windowTitle(), "Admission Information");
    EXPECT_EQ(control<QLineEdit>(dialog, "TxtPatient")->text(), "ANN ADAMS");
    EXPECT_EQ(entries(combo(dialog, "CBFacilities")), QStringList({"General", "Clinic"}));
    EXPECT_EQ(combo(dialog, "CBFacilities")->currentIndex(), 0);
    EXPECT_EQ(entries(combo(dialog, "CBFacilityWards")), QStringList({"North", "South"}));
    EXPECT_EQ(combo(dialog, "CBFacilityWards")->currentIndex(), 0);
    EXPECT_EQ(combo(dialog, "CBDoctors")->currentText(), "Dr One");
    EXPECT_TRUE(visiting(dialog).isEmpty());
    EXPECT_EQ(Globals().CurrentFacilityCode, 0);
}

TEST_F(AdmissionTest, AnAdmittedPatientOpensOnTheStoredLocation)
{
    Globals().CurrentPatientId = 25001;
    frmAdmitPatient dialog;
    EXPECT_EQ(combo(dialog, "CBFacilities")->currentText(), "General");
    EXPECT_EQ(combo(dialog, "CBFacilityWards")->currentText(), "South");
    EXPECT_EQ(combo(dialog, "CBDoctors")->currentText(), "Dr Three");
    EXPECT_EQ(visiting(dialog), QStringList({"Dr Two|Primary Care|Weekly"}));
    // No visiting row starts out selected, so Command2 has nothing to mark until a test selects
    // one.
    EXPECT_TRUE(control<ListView>(dialog, "ListView1")->selectedItems().isEmpty());
    EXPECT_EQ(Globals().CurrentFacilityCode, 1);
    EXPECT_EQ(Globals().CurrentWardCode, 2);
    EXPECT_EQ(Globals().CurrentDoctorCode, 3);

    // Cancel does not undo the globals that were set when the form loaded.
    click(dialog, "CancelButton");
    EXPECT_EQ(Globals().CurrentWardCode, 2) << "the stored location stays after Cancel";
}

TEST_F(AdmissionTest, AFacilityWithoutWardsCannotBeChosen)
{
    Globals().CurrentPatientId = 25000;
    frmAdmitPatient dialog;
    // Index 1 is the facility that has no wards, so its ward combo empties.
    combo(dialog, "CBFacilities")->setCurrentIndex(1);
    EXPECT_EQ(combo(dialog, "CBFacilityWards")->count(), 0);
    // With no ward chosen, Ok neither accepts nor writes, and InFacilityCode stays 0.
    click(dialog, "OKButton");
    EXPECT_NE(dialog.result(), int(QDialog::Accepted)) << "the dialog stays open";
    EXPECT_EQ(rows("SELECT InFacilityCode FROM Patient WHERE PatientId = 25000"), QStringList({"0"}));
    // Switching back refills the wards, so the ward list follows the facility every time.
    combo(dialog, "CBFacilities")->setCurrentIndex(0);
    EXPECT_EQ(entries(combo(dialog, "CBFacilityWards")), QStringList({"North", "South"}));
}

TEST_F(AdmissionTest, OkWritesTheLocationAndTheAttendingAsVisitingDoctor)
{
    Globals().CurrentPatientId = 25000;
    frmAdmitPatient dialog;
    // These pick ward code 2 and doctor code 2, as the stored '1|2|2' shows.
    combo(dialog, "CBFacilityWards")->setCurrentIndex(1);
    combo(dialog, "CBDoctors")->setCurrentIndex(1);
    click(dialog, "OKButton");
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // VXTS is checked only for being set. LastChargeDate stays null after an admission.
    EXPECT_EQ(rows("SELECT InFacilityCode, InWardCode, InDoctorCode, VXTS IS NOT NULL, LastChargeDate FROM Patient "
                   "WHERE PatientId = 25000"),
              QStringList({"1|2|2|1|<null>"}));
    // The attending doctor is stored as a visiting doctor as well, as doctor code 2.
    EXPECT_EQ(visitingStored(25000), QStringList({"2|1|1"})) << "attention type 1, frequency 1";
    EXPECT_TRUE(shownMessages.isEmpty());
}

TEST_F(AdmissionTest, AnAttendingAlreadyVisitingGetsNoExtraRowEvenWhenMarked)
{
    Globals().CurrentPatientId = 25001;
    frmAdmitPatient dialog;
    combo(dialog, "CBDoctors")->setCurrentIndex(1);  // Dr Two, who visits already
    selectVisiting(dialog, 0);
    // Command2 toggles a deletion mark on the selected row, shown as a leading '*'.
    click(dialog, "Command2");
    EXPECT_EQ(visiting(dialog), QStringList({"*Dr Two|Primary Care|Weekly"}));
    click(dialog, "OKButton");
    // On Ok, the new attending doctor already appears in the list (even though that row is
    // marked), so no row is inserted for him. The marked row is then deleted, which leaves 25001
    // with no visiting doctors.
    EXPECT_TRUE(visitingStored(25001).isEmpty()) << "the marked row is deleted and nothing is added";
    EXPECT_EQ(rows("SELECT InDoctorCode FROM Patient WHERE PatientId = 25001"), QStringList({"2"}));
}

TEST_F(AdmissionTest, UnmarkingARowLeavesItUntouched)
{
    Globals().CurrentPatientId = 25001;
    frmAdmitPatient dialog;
    combo(dialog, "CBDoctors")->setCurrentIndex(1);
    selectVisiting(dialog, 0);
    click(dialog, "Command2");
    // A second Command2 on the same row removes the mark again.
    click(dialog, "Command2");
    EXPECT_EQ(visiting(dialog), QStringList({"Dr Two|Primary Care|Weekly"}));
    // Watching starts only now, so only what Ok writes is seen. The attending doctor is already
    // listed and no row is marked, so Ok writes nothing.
    watchVisitingWrites();
    click(dialog, "OKButton");
    EXPECT_TRUE(visitingWrites.isEmpty()) << visitingWrites.join("\n").toStdString();
    EXPECT_EQ(visitingStored(25001), QStringList({"2|2|4"}));
}

TEST_F(AdmissionTest, VisitingDoctorsAddedHereAreInsertedOrDroppedWithoutAWrite)
{
    Globals().CurrentPatientId = 25000;
    frmAdmitPatient dialog;
    addDialog = adds(1, 2, 3);
    // Each Command1 click opens the add form once, scripted by the current addDialog. The third
    // form is cancelled and adds nothing.
    click(dialog, "Command1");
    addDialog = adds(2, 3, 0);
    click(dialog, "Command1");
    addDialog = [](QDialog& add) { click(add, "CancelButton"); };
    click(dialog, "Command1");
    EXPECT_EQ(shownDialogs, QStringList({"frmAdmitPatientDoctors", "frmAdmitPatientDoctors", "frmAdmitPatientDoctors"}));
    EXPECT_EQ(visiting(dialog), QStringList({"Dr Two|Consultant|Weekly", "Dr Three|Covering|Daily"}));

    selectVisiting(dialog, 0);
    // Removing a row that was added in this session only drops it from the list. It was never
    // stored, so no delete is written.
    click(dialog, "Command2");
    EXPECT_EQ(visiting(dialog), QStringList({"Dr Three|Covering|Daily"}));
    watchVisitingWrites();
    click(dialog, "OKButton");
    // The two writes are the attending doctor's row, stored as '1|1|1', and the remaining added
    // row, stored as '3|4|1'.
    EXPECT_EQ(visitingWrites.size(), 2) << "the attending and Dr Three only";
    EXPECT_EQ(visitingStored(25000), QStringList({"1|1|1", "3|4|1"}));
}

TEST_F(AdmissionTest, AFailedVisitingDoctorIsShownAndTheOthersAreWritten)
{
    Globals().CurrentPatientId = 25000;
    frmAdmitPatient dialog;
    addDialog = adds(1, 1, 1);
    click(dialog, "Command1");
    // Both clicks reuse the same script, so doctor index 1 is added twice with identical choices.
    click(dialog, "Command1");
    EXPECT_EQ(visiting(dialog).size(), 2) << "a doctor may be added twice";
    click(dialog, "OKButton");
    // The duplicate insert fails and shows one message. The earlier rows are still written, and
    // the form still accepts.
    EXPECT_EQ(shownMessages.size(), 1) << "the second insert of Dr Two breaks the key";
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // '2|2|2' comes from adds(1, 1, 1): doctor code 2, attention type 2, frequency 2.
    EXPECT_EQ(visitingStored(25000), QStringList({"1|1|1", "2|2|2"}));
}

TEST_F(AdmissionTest, ALocationThatCannotBeWrittenKeepsTheDialogOpen)
{
    Globals().CurrentPatientId = 24999;  // removed meanwhile
    frmAdmitPatient dialog;
    // The patient row does not exist, so the name is empty, yet the form still opens.
    EXPECT_EQ(control<QLineEdit>(dialog, "TxtPatient")->text(), "");
    click(dialog, "OKButton");
    EXPECT_EQ(shownMessages, QStringList({"There is no patient 24999 in the database: another user or a HotSync may "
                                          "have deleted it. Nothing was stored."}));
    // The location is written before the visiting doctors, so a failed location write stores no
    // visiting doctor either.
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    EXPECT_TRUE(visitingStored(24999).isEmpty()) << "no visiting doctor without the location";
}

TEST_F(AdmissionTest, AnAdmissionOrDischargeOpenedBeforeAnotherClerkMovedThePatientStoresNothing)
{
    const QString location = "SELECT InFacilityCode, InWardCode, InDoctorCode FROM Patient WHERE PatientId = 25001";
    // This opens a second admission form for the current patient (25001) and saves it with the
    // ward at the given index.
    const auto movesToWard = [](int ward) {
        frmAdmitPatient other;
        combo(other, "CBFacilityWards")->setCurrentIndex(ward);
        click(other, "OKButton");
    };
    Globals().CurrentPatientId = 25001;
    frmAdmitPatient admission;
    // The move runs after this form has read 25001's location, so the location this form holds is
    // stale.
    asOtherClerk([&] { movesToWard(0); });
    // Only the attending doctor is changed here: Ok would put the old ward back.
    combo(admission, "CBDoctors")->setCurrentIndex(0);
    // Ok finds the row changed and writes nothing. The ward stays 1, as the other save left it.
    click(admission, "OKButton");
    EXPECT_NE(admission.result(), int(QDialog::Accepted));
    ASSERT_EQ(shownMessages.size(), 1);
    EXPECT_TRUE(shownMessages.first().startsWith("This admission was changed by another user or a HotSync"));
    EXPECT_EQ(rows(location), QStringList({"1|1|3"}));
    // '3|1|1' is the attending doctor's row that the other save inserted for doctor 3.
    EXPECT_EQ(visitingStored(25001), QStringList({"2|2|4", "3|1|1"})) << "the other clerk's attending only";

    // The discharge form is opened before the next move, so its Ok also meets a changed row and
    // leaves the patient admitted in ward 2.
    frmDischargePatient discharge;
    asOtherClerk([&] { movesToWard(1); });
    click(discharge, "OKButton");
    EXPECT_NE(discharge.result(), int(QDialog::Accepted));
    EXPECT_EQ(shownMessages.size(), 2);
    EXPECT_EQ(rows(location), QStringList({"1|2|3"})) << "still admitted where the other clerk put him";
}

TEST_F(AdmissionTest, TheAddDialogAnswersThroughTheGlobals)
{
    frmAdmitPatientDoctors add;
    EXPECT_EQ(add.windowTitle(), "Add visiting Doctor");
    EXPECT_EQ(entries(combo(add, "CBAttentionTypes")),
              QStringList({"Attending", "Primary Care", "Consultant", "Covering"}));
    EXPECT_EQ(combo(add, "CBFrequency")->currentText(), "Daily");
    // The globals show the codes behind the positions picked: the third doctor, the second
    // attention type and the sixth frequency.
    adds(2, 1, 5)(add);
    const AppGlobals& globals = Globals();
    EXPECT_EQ(globals.PickedDoctorCode, 3);
    EXPECT_EQ(globals.PickedDoctorName, "Dr Three");
    EXPECT_EQ(globals.CurrentAttentionTypeCode, 2);
    EXPECT_EQ(globals.PickedAttentionTypeName, "Primary Care");
    EXPECT_EQ(globals.PickedFrequency, 6);
    EXPECT_EQ(globals.PickedFrequencyName, "Monthly");

    frmAdmitPatientDoctors cancelled;
    // After Cancel, PickedDoctorCode is 0, even though the previous form had set it to 3.
    click(cancelled, "CancelButton");
    EXPECT_EQ(globals.PickedDoctorCode, 0);
}

TEST_F(AdmissionTest, TheAddDialogRefusesAnEmptyChoice)
{
    // With no doctors the combo is empty, and Ok must refuse rather than report a doctor.
    run("DELETE FROM Doctors");
    frmAdmitPatientDoctors add;
    EXPECT_EQ(combo(add, "CBDoctors")->count(), 0);
    click(add, "OKButton");
    EXPECT_NE(add.result(), int(QDialog::Accepted));
    EXPECT_EQ(Globals().PickedDoctorCode, 0);
}

}  // namespace
