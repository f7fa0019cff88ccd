// Enter after a dialog that adds to a sub-list of the charge editor or the admission dialog.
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

class ChargeEditorSubListKeysTest : public ChargeEditorTest {};

TEST_F(ChargeEditorSubListKeysTest, AfterAPickerEnterPressesOk)
{
    QStringList pickers;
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
    for (const char* add : {"Command1", "Command4"}) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(add), Qt::LeftButton);
        focusAfterPicker << dialog.focusWidget()->objectName();
    }
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(pickers, QStringList({"frmPickDiagnosis", "frmPickProcedures"}));
    EXPECT_EQ(focusAfterPicker, QStringList({"ListView1", "ListView2"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ChargeDiagnosis"), QStringList({"1"}));
}

class AdmissionSubListKeysTest : public ChargesListTest {};

TEST_F(AdmissionSubListKeysTest, AfterAddingAVisitingDoctorEnterPressesOk)
{
    int addDialogs = 0;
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
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PatientDoctors WHERE PatientId = 25000"), QStringList({"2"}));
}

}  // namespace
