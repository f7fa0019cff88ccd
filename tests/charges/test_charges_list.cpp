/*
 * Exercises the charges list form frmCharges against a test database. The fixture sets the view
 * number in mainForm.FiltroActual and calls Refresca to load rows, because a newly built list
 * reads nothing. Tests then check the rows shown, the SQL QueryText builds from the filter
 * options, the column widths kept in user settings, and what editing, deleting, posting and
 * Insertado do to the database and the rows. Checking a filter option reloads the list in these
 * tests. Pickers and the charge editor are answered through onDialog. The current patient,
 * insurance, doctor and charge key pass between the list and those dialogs through Globals().
 */
#include "ChargesListFixture.h"

#include "DatePicker.h"
#include "RecordsForms.h"
#include "UserSettings.h"
#include "frmCharges.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

class ChargesListFormTest : public ChargesListTest {
protected:
    // A new list under the view filter, reloaded as the main window does when it shows it.
    std::unique_ptr<frmCharges> openList(qint16 filter)
    {
        mainForm.FiltroActual = filter;
        auto list = std::make_unique<frmCharges>();
        list->Refresca();
        return list;
    }

    template <typename Widget>
    static Widget* control(frmCharges& list, const char* name)
    {
        // Looked up by object name. A missing control fails the test with its name.
        auto* widget = list.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static void choose(frmCharges& list, const char* option)
    {
        // Checking the option alone is enough for the form to apply it, as the reloads in the
        // tests below show.
        control<QRadioButton>(list, option)->setChecked(true);
    }

    // Each item as "patient|date of service|status".
    static QStringList shown(frmCharges& list)
    {
        QStringList items;
        ListView* view = list.List();
        for (int index = 0; index < view->topLevelItemCount(); ++index) {
            const QTreeWidgetItem* item = view->topLevelItem(index);
            // Columns 1, 0 and 6 of each row: patient name, date of service and status text.
            items << item->text(1) + "|" + item->text(0) + "|" + item->text(6);
        }
        return items;
    }

    static QStringList selected(frmCharges& list)
    {
        QStringList keys;
        for (const QTreeWidgetItem* item : list.List()->selectedItems())
            keys << ListView::ItemKey(*item);
        return keys;
    }

    // Four charges in December 2026 under the view All.
    void addDecemberCharges()
    {
        // Arguments as the tests use them: patient, date of service, doctor code, status, print
        // lot, and the seconds of the charge time that keep the keys apart. Here 25000 has doctors
        // 1 and 2 and 25001 has doctors 1 and 3. The second and third charges are Posted in one
        // lot, and the others are Ready with lot 0.
        addCharge(25000, "2026-12-01", 1, 0, 0, 1);
        addCharge(25000, "2026-12-05", 2, 1, 202612051, 2);
        addCharge(25001, "2026-12-07", 1, 1, 202612051, 3);
        addCharge(25001, "2026-12-09", 3, 0, 0, 4);
    }

    void chargeKey(int patientId, int second)
    {
        // Sets the key addCharge gives a charge with these seconds, so Insertado or an edit
        // reaches that row. The id is cut to qint16 because the globals hold 16-bit ids.
        Globals().CurrentPatientId = qint16(patientId);
        Globals().CurrentChargeDate = QDate(2026, 1, 1);
        Globals().CurrentChargeTime = QTime(10, 0, second);
    }
};

TEST_F(ChargesListFormTest, OpensOnTodaysChargesAndMarksTheSavedFilter)
{
    // A saved filter of 5 is activated on the main window when the list is built, even though
    // FiltroActual is 0.
    SaveSetting("Vantora", "Charges", "ActiveFilter", "5");
    addCharge(25000, QDate::currentDate().toString("yyyy-MM-dd"), 1, 0, 0, 1);
    addCharge(25001, "2026-01-05", 1, 0, 0, 2);
    mainForm.FiltroActual = 0;
    auto list = std::make_unique<frmCharges>();
    EXPECT_EQ(mainForm.activatedFilters, QList<qint16>({5}));
    EXPECT_EQ(list->List()->topLevelItemCount(), 0) << "nothing is read before the main window reloads";
    // The default options: selected dates, all patients, all lots, with the lot text disabled.
    EXPECT_TRUE(control<QRadioButton>(*list, "optSelectedDates")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*list, "optAllPatients")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*list, "optAllLots")->isChecked());
    EXPECT_FALSE(control<QLineEdit>(*list, "TxtLotNumber")->isEnabled());

    list->Refresca();
    // Only today's charge shows, so the selected dates start on today.
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|" + QDate::currentDate().toString("MM/dd/yyyy") + "|Ready"}));
    list.reset();
    // The list was last reloaded under view 0, and that is what it writes on destruction,
    // replacing the 5.
    EXPECT_EQ(GetSetting("Vantora", "Charges", "ActiveFilter"), "0") << "the filter of the last reload is kept";
}

TEST_F(ChargesListFormTest, QueryAddsTheActiveCriteriaInTheirOrder)
{
    auto list = openList(4);
    control<DatePicker>(*list, "DTPicker1")->setDate(QDate(2026, 12, 1));
    control<DatePicker>(*list, "DTPicker2")->setDate(QDate(2026, 12, 7));
    Globals().CurrentDoctorCode = 3;
    choose(*list, "optSelectedDoctors");
    // View 4 adds [status]=0, then both date ends as inclusive #MM/dd/yyyy# bounds, then the
    // doctor.
    EXPECT_EQ(list->QueryText(4),
              "SELECT * FROM ChargesDescriptive Where [status]=0 and ChargeRealDate >= #12/01/2026# and "
              "ChargeRealDate <= #12/07/2026# and DoctorCode= 3");

    Globals().CurrentPatientId = 25001;
    Globals().CurrentInsuranceCode = 2;
    choose(*list, "optAllDates");
    choose(*list, "optSelectedPatients");
    choose(*list, "optSelectedInsurances");
    choose(*list, "optSelectedLot");
    control<QLineEdit>(*list, "TxtLotNumber")->setText(" 12.5abc");
    // View 0 excludes status 2. Criteria follow the order patient, insurance, doctor, lot, and the
    // lot text " 12.5abc" is read up to its leading number, 12.5.
    EXPECT_EQ(list->QueryText(0),
              "SELECT * FROM ChargesDescriptive Where [status]<>2 and PatientId= 25001 and InsuranceCode= 2 and "
              "DoctorCode= 3 and PrintLot = 12.5");
    control<QLineEdit>(*list, "TxtLotNumber")->setText("lot");
    // Text with no leading number gives lot 0, and view 13 asks for status 2.
    EXPECT_TRUE(list->QueryText(13).endsWith("[status]=2 and PatientId= 25001 and InsuranceCode= 2 and DoctorCode= 3 "
                                             "and PrintLot = 0"));
    EXPECT_EQ(list->QueryText(7), "") << "a view the charges list does not show";
}

TEST_F(ChargesListFormTest, StatusViewsShowTheirCharges)
{
    addCharge(25000, "2026-12-01", 1, 0, 0, 1);
    addCharge(25000, "2026-12-02", 1, 1, 5, 2);
    addCharge(25001, "2026-12-03", 1, 2, 5, 3);
    auto list = openList(0);
    choose(*list, "optAllDates");
    // View 0 hides the archived charge of patient 25001.
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Ready", "ANN ADAMS|12/02/2026|Posted"}));
    for (const auto& [filter, expected] :
         {std::pair<qint16, QString>{4, "ANN ADAMS|12/01/2026|Ready"}, {5, "ANN ADAMS|12/02/2026|Posted"},
          {13, "BOB BROWN|12/03/2026|Archived"}}) {
        mainForm.FiltroActual = filter;
        list->Refresca();
        EXPECT_EQ(shown(*list), QStringList({expected})) << filter;
        EXPECT_EQ(list->ActiveFilter(), filter);
    }
    // View 7 is not a view of this list: Refresca keeps the rows of the last view it loaded.
    mainForm.FiltroActual = 7;
    list->Refresca();
    EXPECT_EQ(shown(*list), QStringList({"BOB BROWN|12/03/2026|Archived"})) << "another view leaves the list";
}

TEST_F(ChargesListFormTest, EachFilterNarrowsTheRows)
{
    addDecemberCharges();
    auto list = openList(0);
    control<DatePicker>(*list, "DTPicker1")->setDate(QDate(2026, 12, 5));
    control<DatePicker>(*list, "DTPicker2")->setDate(QDate(2026, 12, 7));
    control<QPushButton>(*list, "btnGo")->click();
    // Between two picked dates, both ends included: the charges at the 5th and 7th, not the 1st or
    // 9th.
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/05/2026|Posted", "BOB BROWN|12/07/2026|Posted"}))
        << "both ends of the dates are included";
    choose(*list, "optAllDates");
    EXPECT_FALSE(control<DatePicker>(*list, "DTPicker1")->isEnabled());
    EXPECT_EQ(shown(*list).size(), 4);

    Globals().CurrentPatientId = 25001;
    choose(*list, "optSelectedPatients");
    // Patient 25001 alone, with the dates no longer restricting.
    EXPECT_EQ(shown(*list), QStringList({"BOB BROWN|12/07/2026|Posted", "BOB BROWN|12/09/2026|Ready"}));
    choose(*list, "optAllPatients");

    Globals().CurrentInsuranceCode = 1;
    choose(*list, "optSelectedInsurances");
    // Insurance 1 matches only patient 25000's charges.
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Ready", "ANN ADAMS|12/05/2026|Posted"}));

    Globals().CurrentDoctorCode = 1;
    choose(*list, "optSelectedDoctors");
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Ready"})) << "criteria combine";
    choose(*list, "optAllInsurances");
    // Doctor 1 alone matches the first and third charges.
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Ready", "BOB BROWN|12/07/2026|Posted"}));
    choose(*list, "optAllDoctors");

    choose(*list, "optSelectedLot");
    EXPECT_TRUE(control<QLineEdit>(*list, "TxtLotNumber")->isEnabled());
    // Selecting the lot before typing anything filters on lot 0, which leaves the Ready charges.
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Ready", "BOB BROWN|12/09/2026|Ready"}))
        << "an empty lot text filters on lot 0";
    control<QLineEdit>(*list, "TxtLotNumber")->setText("202612051");
    control<QPushButton>(*list, "btnGo2")->click();
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/05/2026|Posted", "BOB BROWN|12/07/2026|Posted"}));
    choose(*list, "optAllLots");
    EXPECT_EQ(control<QLineEdit>(*list, "TxtLotNumber")->text(), "202612051") << "the lot text stays";
    // Unchecking the lot filter keeps the text but shows every charge again.
    EXPECT_EQ(shown(*list).size(), 4);
}

TEST_F(ChargesListFormTest, FilteredColumnsHideAndKeepTheirEarlierWidth)
{
    auto list = openList(0);
    ListView* view = list->List();
    const int names = view->ColumnWithKey("Names");
    const int doctor = view->ColumnWithKey("Doctor");
    view->SetColumnWidth(doctor, 1500);
    EXPECT_FALSE(control<QLineEdit>(*list, "TxtPatient")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(*list, "btnSearchPatient")->isEnabled());
    choose(*list, "optSelectedPatients");
    choose(*list, "optSelectedDoctors");
    // A column whose filter is on hides at width 0.
    EXPECT_EQ(view->ColumnWidth(names), 0);
    EXPECT_EQ(view->ColumnWidth(doctor), 0);
    EXPECT_TRUE(control<QLineEdit>(*list, "TxtPatient")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(*list, "btnSearchPatient")->isEnabled());
    choose(*list, "optAllDoctors");
    // Turning the doctor filter off restores the 1500 set before it hid.
    EXPECT_EQ(view->ColumnWidth(doctor), 1500);

    list.reset();
    // On destruction the list stores the width a column had before hiding, here 2160, which a new
    // list then reads back.
    EXPECT_EQ(GetSetting("Vantora", "Charges", "NamesWidth"), "2160") << "a hidden column is never stored as 0";
    EXPECT_EQ(GetSetting("Vantora", "Charges", "DoctorWidth"), "1500");
    list = openList(0);
    EXPECT_EQ(list->List()->ColumnWidth(names), 2160);
}

TEST_F(ChargesListFormTest, SearchButtonsFilterOnAnotherPickedRecord)
{
    addDecemberCharges();
    registerStandInDialog("frmPickPatient");
    registerStandInDialog("frmPickInsurance");
    registerStandInDialog("frmPickDoctor");
    qint16 pick = 25001;
    // Each picker writes the picked id into its global. A pick of 0 is a cancelled picker.
    onDialog = [&pick](QDialog& dialog) {
        AppGlobals& globals = Globals();
        if (dialog.objectName() == "frmPickPatient")
            globals.PickedPatientId = pick;
        else if (dialog.objectName() == "frmPickInsurance")
            globals.PickedInsuranceCode = pick;
        else
            globals.PickedDoctorCode = pick;
        return pick ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    auto list = openList(0);
    choose(*list, "optAllDates");
    choose(*list, "optSelectedPatients");
    // With no patient picked yet the filter asks for patient 0, which matches nothing.
    EXPECT_TRUE(shown(*list).isEmpty()) << "patient 0 before anyone was picked";

    control<QPushButton>(*list, "btnSearchPatient")->click();
    EXPECT_EQ(shownDialogs, QStringList({"frmPickPatient"}));
    // An accepted pick fills the text box with the patient's name and makes him the current
    // patient.
    EXPECT_EQ(control<QLineEdit>(*list, "TxtPatient")->text(), "BOB BROWN");
    EXPECT_EQ(Globals().CurrentPatientId, 25001);
    EXPECT_EQ(shown(*list).size(), 2);

    addCharge(25001, "2026-12-10", 1, 0, 0, 9);
    control<QPushButton>(*list, "btnSearchPatient")->click();
    // The charge added after the last load stays hidden, so picking the same patient skips the
    // reload.
    EXPECT_EQ(shown(*list).size(), 2) << "picking the patient shown does not reload";
    pick = 0;
    control<QPushButton>(*list, "btnSearchPatient")->click();
    EXPECT_EQ(shown(*list).size(), 2) << "a cancelled pick changes nothing";
    EXPECT_EQ(Globals().CurrentPatientId, 25001);
    choose(*list, "optAllPatients");

    pick = 2;
    choose(*list, "optSelectedInsurances");
    control<QPushButton>(*list, "btnSearchInsurance")->click();
    // Insurance and doctor picks fill their text boxes the same way.
    EXPECT_EQ(control<QLineEdit>(*list, "TxtInsurance")->text(), "Blue Plan");
    EXPECT_EQ(Globals().CurrentInsuranceCode, 2);
    choose(*list, "optSelectedDoctors");
    control<QPushButton>(*list, "btnSearchDoctor")->click();
    EXPECT_EQ(control<QLineEdit>(*list, "TxtDoctor")->text(), "Dr Two");
    // Insurance 2 and doctor 2 match no charge together, so the list empties.
    EXPECT_TRUE(shown(*list).isEmpty()) << "Blue Plan's patient has no charge of Dr Two";

    pick = 99;
    control<QPushButton>(*list, "btnSearchDoctor")->click();
    // Doctor 99 has no record, so both the shown name and the current code keep the last valid
    // pick.
    EXPECT_EQ(control<QLineEdit>(*list, "TxtDoctor")->text(), "Dr Two") << "a doctor that is gone";
    EXPECT_EQ(Globals().CurrentDoctorCode, 2);
}

TEST_F(ChargesListFormTest, ThePatientFilterOffersEveryPatientWhateverScopeTheChargeEditorLeft)
{
    // Makes patient 25001 admitted, so an inpatient-scoped picker would offer him alone.
    run("UPDATE Patient SET InFacilityCode = 1, InWardCode = 1, InDoctorCode = 1 WHERE PatientId = 25001");
    addDecemberCharges();
    // The real patient picker is used here. onDialog shows it, records the names it offers, clicks
    // the wanted row and presses OK.
    RegisterListFormBasics();
    QString wanted;
    QStringList offered;
    onDialog = [&wanted, &offered](QDialog& picker) {
        picker.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&picker));
        auto* patients = picker.findChild<ListView*>("ListView1");
        offered.clear();
        for (int index = 0; index < patients->topLevelItemCount(); ++index)
            offered << patients->topLevelItem(index)->text(0);
        const QList<QTreeWidgetItem*> found = patients->findItems(wanted, Qt::MatchExactly, 0);
        if (!found.isEmpty())
            QTest::mouseClick(patients->viewport(), Qt::LeftButton, {},
                              patients->visualItemRect(found.first()).center());
        QTest::mouseClick(picker.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        return picker.result();
    };
    auto list = openList(0);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    QTest::mouseClick(control<QRadioButton>(*list, "optAllDates"), Qt::LeftButton);
    QTest::mouseClick(control<QRadioButton>(*list, "optSelectedPatients"), Qt::LeftButton);

    // Left behind by an inpatient charge at the Clinic, then by an outpatient charge.
    const QList<std::pair<qint16, QString>> leftScopes = {{1, "BOB BROWN"}, {2, "ANN ADAMS"}};
    for (const auto& [scope, patient] : leftScopes) {
        // Scope and facility as the charge editor might leave them. The list's picker must offer
        // both patients for each one.
        Globals().PickPatientScope = scope;
        Globals().PickPatientFacilityCode = 2;
        wanted = patient;
        QTest::mouseClick(control<QPushButton>(*list, "btnSearchPatient"), Qt::LeftButton);
        EXPECT_EQ(offered, QStringList({"ANN ADAMS", "BOB BROWN"})) << "scope " << scope;
        EXPECT_EQ(control<QLineEdit>(*list, "TxtPatient")->text(), patient);
    }
    // The last pick, patient 25000, sets the filter.
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Ready", "ANN ADAMS|12/05/2026|Posted"}));
}

TEST_F(ChargesListFormTest, TheFilterKeepsThePatientItsBoxNamesWhateverOtherFormsDo)
{
    addDecemberCharges();
    registerStandInDialog("frmPickPatient");
    registerStandInDialog("frmEditCharge");
    onDialog = [](QDialog& dialog) {
        // The patient picker always picks 25000. The post dialog is confirmed, and anything else
        // is returned unaccepted.
        if (dialog.objectName() == "frmPickPatient") {
            Globals().PickedPatientId = 25000;
            return int(QDialog::Accepted);
        }
        if (dialog.objectName() == "frmPostCharges")
            QTest::mouseClick(dialog.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        return dialog.result();  // the charge editor is cancelled
    };
    auto list = openList(0);
    list->resize(900, 600);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    QTest::mouseClick(control<QRadioButton>(*list, "optAllDates"), Qt::LeftButton);
    QTest::mouseClick(control<QRadioButton>(*list, "optSelectedPatients"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(*list, "btnSearchPatient"), Qt::LeftButton);
    ASSERT_EQ(control<QLineEdit>(*list, "TxtPatient")->text(), "ANN ADAMS");

    // Another patient's charge opened and cancelled while all patients are shown.
    QTest::mouseClick(control<QRadioButton>(*list, "optAllPatients"), Qt::LeftButton);
    ListView* view = list->List();
    // Row 3 is patient 25001's last charge, since rows follow the date of service.
    const QRect bobsRow = view->visualItemRect(view->topLevelItem(3));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, bobsRow.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, bobsRow.center());
    ASSERT_EQ(shownDialogs.last(), "frmEditCharge");
    // Opening that charge made 25001 the current patient, even though the text box still names
    // 25000.
    ASSERT_EQ(Globals().CurrentPatientId, 25001);

    QTest::mouseClick(control<QRadioButton>(*list, "optSelectedPatients"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(*list, "TxtPatient")->text(), "ANN ADAMS");
    // Re-checking the patient filter uses the patient in its text box, not the current one.
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Ready", "ANN ADAMS|12/05/2026|Posted"}));
    list->Post();
    // Ordered by charge time, that is by the seconds addCharge gave. Only 25000's first charge
    // changed, from 0 to 1.
    EXPECT_EQ(rows("SELECT PatientId, Status FROM PatientCharges ORDER BY ChargeTime"),
              QStringList({"25000|1", "25000|1", "25001|1", "25001|0"}))
        << "only the named patient's Ready charge is posted";
}

TEST_F(ChargesListFormTest, InsertadoMergesTheChargeEvenWhenItLeftTheView)
{
    addDecemberCharges();
    // View 4 shows Ready charges only.
    auto list = openList(4);
    choose(*list, "optAllDates");
    ASSERT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Ready", "BOB BROWN|12/09/2026|Ready"}));

    // The charge is posted and given doctor 3 behind the list's back, and Insertado is then told
    // about it by its key.
    run("UPDATE PatientCharges SET Status = 1, DoctorCode = 3 WHERE PatientId = 25000 AND ChargeTime = '10:00:01'");
    chargeKey(25000, 1);
    list->Insertado();
    // Its row is re-read and kept in place even though a posted charge no longer fits view 4.
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Posted", "BOB BROWN|12/09/2026|Ready"}));
    EXPECT_EQ(list->List()->topLevelItem(0)->text(3), "Dr Three");
    EXPECT_EQ(selected(*list), QStringList({"K0000000001"}));

    // The new charge sits under patient 25000 with the earliest date of service, yet it is added
    // after the others.
    addCharge(25000, "2026-11-30", 2, 0, 0, 30);
    chargeKey(25000, 30);
    list->Insertado();
    EXPECT_EQ(shown(*list).size(), 3);
    EXPECT_EQ(shown(*list).last(), "ANN ADAMS|11/30/2026|Ready") << "appended at the end until the next reload";
    EXPECT_EQ(selected(*list), QStringList({"K0000000003"}));

    // Seconds 59 name no stored charge.
    chargeKey(25000, 59);
    list->Insertado();
    EXPECT_EQ(shown(*list).size(), 3) << "a charge that is not stored adds nothing";
    EXPECT_TRUE(shownMessages.isEmpty());
}

TEST_F(ChargesListFormTest, EliminarKeepsExactlyTheRowThatFailed)
{
    addDecemberCharges();
    auto list = openList(0);
    choose(*list, "optAllDates");
    // Cancel at the confirmation deletes none of the four selected charges.
    answerToOkCancel = MessageAnswer::Cancel;
    list->List()->selectAll();
    list->Eliminar();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PatientCharges"), QStringList({"4"}));

    answerToOkCancel = MessageAnswer::Ok;
    shownMessages.clear();
    run("DELETE FROM PatientCharges WHERE ChargeTime = '10:00:03'");  // removed by another user
    // Rows 1 to 3 stay selected from selectAll. The charge under row 2 is already gone, and row 0
    // is deselected.
    list->List()->topLevelItem(0)->setSelected(false);
    list->Eliminar();
    // The confirmation, then one further message for the row whose charge was already deleted.
    EXPECT_EQ(shownMessages,
              QStringList({"Are you sure you want to delete the selected Charges?", "U:IMPELIENT"}));
    // The unselected row and the row that failed stay in the list, and the other two leave it.
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Ready", "BOB BROWN|12/07/2026|Posted"}));
    EXPECT_EQ(rows("SELECT PatientId, ChargeRealDate FROM PatientCharges"), QStringList({"25000|2026-12-01"}))
        << "Posted charges are deleted like Ready ones";
}

TEST_F(ChargesListFormTest, DoubleClickEditsTheSelectedCharge)
{
    addDecemberCharges();
    registerStandInDialog("frmEditCharge");
    QString editedKey;
    bool store = true;
    // Records the key the editor would open, changes that charge behind the list, and accepts or
    // cancels by store.
    onDialog = [&](QDialog&) {
        const AppGlobals& globals = Globals();
        editedKey = QString::number(globals.CurrentPatientId) + " " + globals.CurrentChargeDate.toString(Qt::ISODate) +
                    " " + globals.CurrentChargeTime.toString("HH:mm:ss");
        run("UPDATE PatientCharges SET ChargeRealDate = '2026-12-31' WHERE ChargeTime = '10:00:02'");
        Globals().DialogAccepted = store;
        return store ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    auto list = openList(0);
    choose(*list, "optAllDates");
    list->List()->clearSelection();
    // With nothing selected no editor opens.
    list->ListView1DblClick();
    EXPECT_TRUE(shownDialogs.isEmpty()) << "nothing selected";

    list->List()->topLevelItem(1)->setSelected(true);
    store = false;
    list->ListView1DblClick();
    // Row 1 is the charge at seconds 2, and its key comes with the fixed key date addCharge uses.
    EXPECT_EQ(editedKey, "25000 2026-01-01 10:00:02");
    EXPECT_EQ(shown(*list)[1], "ANN ADAMS|12/05/2026|Posted") << "a cancelled edit is not re-read";

    store = true;
    list->ListView1DblClick();
    // An accepted edit re-reads the row, which shows the changed date and stays selected.
    EXPECT_EQ(shown(*list)[1], "ANN ADAMS|12/31/2026|Posted");
    EXPECT_EQ(selected(*list), QStringList({"K0000000002"}));
}

TEST_F(ChargesListFormTest, AChargeAnotherClerkDeletedIsSaidSoAndItsRowLeavesTheList)
{
    // An E&M code row so the real editor has a code to offer.
    run("INSERT INTO EvaluationManagement (EMCode, Description, FacilityTypeCode, ChargeTypeCode, AttentionTypeCode, "
        "BillingEMCode, RealEMCode) VALUES (10, 'Hospital visit', 1, 1, 2, '99221', 'R99221')");
    addDecemberCharges();
    auto list = openList(0);
    choose(*list, "optAllDates");
    list->resize(900, 600);
    list->show();
    asOtherClerk([&] { run("DELETE FROM PatientCharges WHERE ChargeTime = '10:00:02'"); });
    // The real editor is run. It finds its charge deleted and says so.
    onDialog = [](QDialog& dialog) { return dialog.exec(); };
    ListView& view = *list->List();
    const QPoint deleted = view.visualItemRect(view.topLevelItem(1)).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, deleted);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, deleted);
    EXPECT_EQ(shownDialogs, QStringList({"frmEditCharge"}));
    EXPECT_EQ(shownMessages, QStringList({"This charge was deleted by another user."}));
    // The deleted charge's row leaves the list and the other three stay.
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Ready", "BOB BROWN|12/07/2026|Posted",
                                         "BOB BROWN|12/09/2026|Ready"}));
}

// A charge stored before for a patient beyond the program's 16-bit ids (a handheld's 40000):
// opening or deleting it is refused with a message naming his id, and a post marks it under
// its own key, not under the id cut to -25536.
TEST_F(ChargesListFormTest, AChargeOfAPatientBeyondTheProgramsIdsIsRefusedWithHisIdAndPostsUnderIt)
{
    run("INSERT INTO Patient (PatientId, Names, InsuranceCode, InFacilityCode, InWardCode, InDoctorCode) "
        "VALUES (40000, 'ZELLER, MARGUERITE', 1, 0, 0, 0)");
    addCharge(25000, "2026-12-01", 1, 0, 0, 1);
    addCharge(40000, "2026-12-02", 1, 0, 0, 2);
    registerStandInDialog("frmEditCharge");
    onDialog = [](QDialog& dialog) {
        if (dialog.objectName() == "frmPostCharges") {
            dialog.findChild<QCheckBox*>("chkPrint")->setChecked(false);
            QTest::mouseClick(dialog.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        }
        return dialog.result();
    };
    auto list = openList(0);
    choose(*list, "optAllDates");
    list->resize(900, 600);
    list->show();
    ListView& view = *list->List();
    const QPoint zeller = view.visualItemRect(view.topLevelItem(1)).center();
    // Double-click and then the Delete key each meet the 16-bit limit before any dialog opens, so
    // each shows the refusal.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, zeller);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, zeller);
    QTest::keyClick(&view, Qt::Key_Delete);
    const QString refused = "Patient id 40000 is beyond the highest id this program can hold (32767): nothing "
                            "can be stored for this patient here.";
    EXPECT_EQ(shownMessages, QStringList({refused, "Are you sure you want to delete the selected Charges?", refused}));
    EXPECT_TRUE(shownDialogs.isEmpty());
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Ready", "ZELLER, MARGUERITE|12/02/2026|Ready"}));

    shownMessages.clear();
    list->Post();
    // Posting marks the charge of patient 40000 too, without any message. The unchecked print box
    // skips printing.
    EXPECT_EQ(shownMessages, QStringList());
    EXPECT_EQ(rows("SELECT PatientId, Status FROM PatientCharges ORDER BY PatientId"),
              QStringList({"25000|1", "40000|1"}));
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Posted", "ZELLER, MARGUERITE|12/02/2026|Posted"}));
}

TEST_F(ChargesListFormTest, EnterEditsAndDeleteDeletesTheSelectedCharge)
{
    addDecemberCharges();
    registerStandInDialog("frmEditCharge");
    QString editedKey;
    onDialog = [&](QDialog&) {
        editedKey = QString::number(Globals().CurrentPatientId) + " " +
                    Globals().CurrentChargeTime.toString("HH:mm:ss");
        Globals().DialogAccepted = false;
        return int(QDialog::Rejected);
    };
    auto list = openList(0);
    choose(*list, "optAllDates");
    list->resize(900, 600);
    list->show();
    ListView& view = *list->List();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualItemRect(view.topLevelItem(2)).center());
    // Return opens the editor on the selected row, row 2, the charge at seconds 3 of patient
    // 25001.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(shownDialogs, QStringList({"frmEditCharge"}));
    EXPECT_EQ(editedKey, "25001 10:00:03");

    // Delete asks once, removes that charge from the table and its row from the list.
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(shownMessages, QStringList({"Are you sure you want to delete the selected Charges?"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PatientCharges WHERE ChargeTime = '10:00:03'"), QStringList({"0"}));
    EXPECT_EQ(shown(*list).size(), 3);
}

TEST_F(ChargesListFormTest, ColumnClickPutsItsKeyFirstInTheSort)
{
    addDecemberCharges();
    auto list = openList(0);
    choose(*list, "optAllDates");
    list->ListView1ColumnClick(list->List()->ColumnWithKey("Names"));
    // The clicked column's key goes first in the sort, ahead of the date of service.
    EXPECT_EQ(list->Records()->Sort(), "Names,ChargeRealDate");
    list->ListView1ColumnClick(list->List()->ColumnWithKey("Doctor"));
    // Doctor then patient, by doctor name: Dr One's two charges, then Dr Three, then Dr Two. The
    // Names key moved to second place.
    EXPECT_EQ(shown(*list), QStringList({"ANN ADAMS|12/01/2026|Ready", "BOB BROWN|12/07/2026|Posted",
                                         "BOB BROWN|12/09/2026|Ready", "ANN ADAMS|12/05/2026|Posted"}))
        << "by doctor, then by patient";
}

TEST_F(ChargesListFormTest, AFailingQueryIsShownAndTheListStays)
{
    addDecemberCharges();
    auto list = openList(0);
    choose(*list, "optAllDates");
    // Dropping the view makes the next reload fail.
    run("DROP VIEW ChargesDescriptive");
    list->Refresca();
    ASSERT_EQ(shownMessages.size(), 1);
    // The failed query's SQL is shown as the message, and the rows loaded before stay.
    EXPECT_TRUE(shownMessages[0].startsWith("SELECT * FROM ChargesDescriptive Where [status]<>2 ")) << shownMessages[0].toStdString();
    EXPECT_EQ(shown(*list).size(), 4);
    list->List()->topLevelItem(3)->setSelected(true);
    list->Eliminar();
    // The rows left from the earlier load still carry their keys, so deleting through them reaches
    // the table.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PatientCharges"), QStringList({"2"}))
        << "the rows shown still name their charges";
}

TEST_F(ChargesListFormTest, FramesAndListFollowTheFormWidth)
{
    auto list = openList(0);
    list->show();
    list->resize(900, 600);
    QCoreApplication::processEvents();
    for (const char* frame : {"frmFiltroFechas", "frmFiltroPaciente", "frmFiltroSeguro", "frmFiltroDoctor",
                              "frmFiltroLote"}) {
        // Every filter frame spans the whole width from the left edge, and the list takes the rest
        // of the height below them.
        EXPECT_EQ(control<QWidget>(*list, frame)->width(), 900) << frame;
        EXPECT_EQ(control<QWidget>(*list, frame)->x(), 0) << frame;
    }
    EXPECT_EQ(list->List()->geometry(), QRect(0, list->List()->y(), 900, 600 - list->List()->y()));
    EXPECT_GT(control<QWidget>(*list, "frmFiltroLote")->y(), control<QWidget>(*list, "frmFiltroDoctor")->y());
}

TEST_F(ChargesListFormTest, ANarrowWindowScrollsTheFiltersSoGoAndThePickButtonsStayReachable)
{
    auto list = openList(0);
    list->show();
    list->resize(360, 600);
    QCoreApplication::processEvents();
    QScrollBar* filtersBar = nullptr;
    for (QScrollBar* bar : list->findChildren<QScrollBar*>()) {
        // Looks for a visible horizontal scroll bar that is not inside the list itself.
        if (bar->orientation() == Qt::Horizontal && bar->isVisible() && !list->List()->isAncestorOf(bar))
            filtersBar = bar;
    }
    auto* go = control<QPushButton>(*list, "btnGo");
    ASSERT_NE(filtersBar, nullptr) << "Go starts at x " << go->mapTo(list.get(), QPoint()).x()
                                   << " of a form 360 wide, and nothing scrolls";
    EXPECT_LE(filtersBar->mapTo(list.get(), QPoint(0, filtersBar->height())).y(), list->List()->y())
        << "the list starts below the filters' scroll bar";
    EXPECT_EQ(list->List()->geometry(), QRect(0, list->List()->y(), 360, 600 - list->List()->y()));

    // Scrolled fully right, each button must lie inside the area above the list.
    filtersBar->setValue(filtersBar->maximum());
    QCoreApplication::processEvents();
    const QRect filterArea(0, 0, list->width(), list->List()->y());
    for (const char* name : {"btnGo", "btnSearchPatient", "btnSearchInsurance", "btnSearchDoctor", "btnGo2"}) {
        auto* button = control<QPushButton>(*list, name);
        EXPECT_TRUE(filterArea.contains(QRect(button->mapTo(list.get(), QPoint()), button->size()))) << name;
    }

    // Go, reached there, reloads the list.
    addCharge(25000, QDate::currentDate().toString(Qt::ISODate), 1, 0);
    QTest::mouseClick(go, Qt::LeftButton);
    EXPECT_EQ(shown(*list).size(), 1);
}

}  // namespace
