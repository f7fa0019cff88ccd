// Enter after a dialog that adds to a sub-list of the charge editor or the admission dialog, or
// after its remove button.
#include "ChargeEditorFixture.h"
#include "ChargesListFixture.h"

#include "frmAdmitPatient.h"
#include "frmEditCharge.h"

#include <QApplication>
#include <QTest>

namespace {

// Shows the dialog active, as the clerk sees it.
void showActive(QDialog& dialog)
{
    dialog.show();
    // Waits until the dialog is the active window, so that keys sent to its window handle reach
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Clicks the list's first line and then the remove button, with the mouse; answers where the
// keyboard is afterwards.
QString removeFirstLineWithTheMouse(QDialog& dialog, const char* list, const char* remove)
{
    auto* view = dialog.findChild<ListView*>(list);
    // Clicks the centre of the first item's rectangle, in viewport coordinates, to select that
    // line for the remove button.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->topLevelItem(0)).center());
    QTest::mouseClick(dialog.findChild<QPushButton*>(remove), Qt::LeftButton);
    // Read after the remove, so it names the widget that an Enter sent to the window would reach.
    return dialog.focusWidget()->objectName();
}

// An empty subclass that gives these tests their own fixture name.
class ChargeEditorSubListKeysTest : public ChargeEditorTest {};

TEST_F(ChargeEditorSubListKeysTest, AfterAPickerEnterPressesOk)
{
    QStringList pickers;
    // Each picker is shown active, hands its pick to the editor through the PickedItems property
    // on its parent, and accepts; the diagnosis picker picks Cough and any other picker picks
    // X-ray.
    onDialog = [&](QDialog& picker) {
        showActive(picker);
        pickers << picker.objectName();
        const QString picked = picker.objectName() == "frmPickDiagnosis" ? pickedRecord(3, "Cough")
                                                                          : pickedRecord(2, "X-ray");
        picker.parentWidget()->setProperty("PickedItems", picked);
        picker.accept();
        return picker.result();
    };
    startNewCharge(101);
    frmEditCharge dialog;
    choose(dialog, "CBFacilities", "Main Office");
    showActive(dialog);
    QStringList focusAfterPicker;
    // Command1 opens the diagnosis picker and Command4 the procedures picker, as the pickers list
    // checked below shows.
    for (const char* add : {"Command1", "Command4"}) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(add), Qt::LeftButton);
        focusAfterPicker << dialog.focusWidget()->objectName();
    }
    // Sent to the window, so the key goes to the widget with focus, here the procedures list; the
    // test passes only if that still presses OK.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(pickers, QStringList({"frmPickDiagnosis", "frmPickProcedures"}));
    EXPECT_EQ(focusAfterPicker, QStringList({"ListView1", "ListView2"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ChargeDiagnosis"), QStringList({"1"}));
}

TEST_F(ChargeEditorSubListKeysTest, AfterRemovingACodeEnterPressesOk)
{
    const QDate created(2026, 12, 1);
    // A stored charge with one diagnosis and one procedure; the test removes both before pressing
    // Enter.
    run("INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime, ChargeRealDate, FacilityCode, EMCode, "
        "DoctorCode, ReferDoctorCode, Status) VALUES (101, '2026-12-01', '09:00:00', '2026-12-01', 3, 14, 1, 0, 0)");
    run("INSERT INTO ChargeDiagnosis VALUES (101, '2026-12-01', '09:00:00', 3)");
    run("INSERT INTO ChargeProcedures VALUES (101, '2026-12-01', '09:00:00', 2)");
    startStoredCharge(101, created, QTime(9, 0, 0));
    frmEditCharge dialog;
    showActive(dialog);
    const QStringList focusAfterRemoval = {removeFirstLineWithTheMouse(dialog, "ListView1", "Command2"),
                                           removeFirstLineWithTheMouse(dialog, "ListView2", "Command3")};
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(focusAfterRemoval, QStringList({"ListView1", "ListView2"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM ChargeDiagnosis) + (SELECT COUNT(*) FROM ChargeProcedures)"),
              QStringList({"0"}));
}

class AdmissionSubListKeysTest : public ChargesListTest {};

TEST_F(AdmissionSubListKeysTest, AfterAddingAVisitingDoctorEnterPressesOk)
{
    int addDialogs = 0;
    // Chooses the second entry of the doctor box in the add dialog and clicks OK.
    onDialog = [&](QDialog& add) {
        showActive(add);
        ++addDialogs;
        add.findChild<QComboBox*>("CBDoctors")->setCurrentIndex(1);
        QTest::mouseClick(add.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        return add.result();
    };
    Globals().CurrentPatientId = 25000;
    frmAdmitPatient dialog;
    showActive(dialog);
    QTest::mouseClick(dialog.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    const QString focusAfterAdd = dialog.focusWidget()->objectName();
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(addDialogs, 1);
    EXPECT_EQ(focusAfterAdd, "ListView1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // After the add and the accepted dialog, the patient has two PatientDoctors rows.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PatientDoctors WHERE PatientId = 25000"), QStringList({"2"}));
}

TEST_F(AdmissionSubListKeysTest, AfterRemovingAVisitingDoctorEnterPressesOk)
{
    // Seeds one row with DoctorCode 2 for patient 25000; that row is the line removed below.
    run("INSERT INTO PatientDoctors VALUES (25000, 2, 2, 1)");
    Globals().CurrentPatientId = 25000;
    frmAdmitPatient dialog;
    showActive(dialog);
    const QString focusAfterRemoval = removeFirstLineWithTheMouse(dialog, "ListView1", "Command2");
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(focusAfterRemoval, "ListView1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rows("SELECT DoctorCode FROM PatientDoctors WHERE PatientId = 25000"), QStringList({"1"}))
        << "the visiting doctor removed, the attending one added";
}

}  // namespace
