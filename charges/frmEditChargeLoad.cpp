/*
 * Fills the charge edit dialog when it opens. Load opens the four lookup recordsets, fills the
 * charge type, facility and referring doctor combo boxes and loads the doctors. It then prepares
 * either a new charge or the stored one named by the CurrentPatientId, CurrentChargeDate and
 * CurrentChargeTime globals. A current charge date of 1 January 1900 marks a new charge. Any
 * failing step shows its message and returns false, which ends Load early with closeOnActivate_
 * still set.
 */
#include "frmEditCharge.h"

#include "AppGlobals.h"
#include "AsisRutinasRecordsets.h"
#include "Messages.h"
#include "SqlLiterals.h"
#include "VNSQLCharges.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Together with midnight, this date is also the key under which LoadNewCharge opens the code lists
// of a new charge.
const QDate kNewChargeDate(1900, 1, 1);

// Opens one lookup of the dialog; an open error or an empty table shows its message.
bool openLookup(RecordsetPtr& rows, const QString& sql, const QString& emptyMessage)
{
    QString error;
    if (OpenRecordset(rows, sql, error) != 0) {
        ShowMessage(error);
        return false;
    }
    if (rows->RecordCount() == 0) {
        ShowMessage(emptyMessage);
        return false;
    }
    return true;
}

// Each entry shows one row's field and carries its code.
void fillList(QComboBox& list, Recordset& rows, const QString& shownField, const QString& codeField)
{
    // Blocked so that clearing and refilling the box emit no selection-change signals.
    const QSignalBlocker quiet(list);
    list.clear();
    for (rows.MoveFirst(); !rows.EndOfFile(); rows.MoveNext())
        list.addItem(rows.Field(shownField).toString(), rows.Field(codeField));
}

}  // namespace

// Gives the combo entry that holds code, on the condition that entries were added in recordset
// order, as fillList adds them. AbsolutePosition counts from 1, so a code on the third row gives
// entry 2. An invalid or missing code gives entry 0, the first one.
int frmEditCharge::EntryOf(Recordset& rows, const QString& codeField, const QVariant& code)
{
    rows.MoveFirst();
    if (!code.isValid() || !rows.Find(codeField + " = " + QString::number(code.toLongLong())) || rows.EndOfFile())
        return 0;
    return rows.AbsolutePosition() - 1;
}

void frmEditCharge::Load()
{
    // Set before the steps and cleared only after all of them succeed.
    closeOnActivate_ = true;
    newCharge_ = Globals().CurrentChargeDate == kNewChargeDate;
    // The lookups must be open before the lists are filled from them; the && stops at the first
    // failure.
    if (!OpenLookups() || !FillLookupLists() || !LoadDoctors())
        return;
    if (newCharge_ ? !LoadNewCharge() : !LoadExistingCharge())
        return;
    closeOnActivate_ = false;
}

bool frmEditCharge::OpenLookups()
{
    return openLookup(rsEMCodes, "select * from EvaluationManagement",
                      "You have to define Evaluation & Management Codes first!") &&
           openLookup(rsFacilities, "select * from facility", "You have to define Facilities first!") &&
           openLookup(rsChargeTypes, "select * from ChargeTypes", "You have to define Charge types first!") &&
           openLookup(rsDoctors, "select * from Doctors", "You have to define Doctors first!");
}

bool frmEditCharge::FillLookupLists()
{
    fillList(*CBChargeTypes, *rsChargeTypes, "Description", "ChargeTypeCode");
    SelectEntry(*CBChargeTypes, 0);
    // If choosing the charge type fails, the load ends before the facility list is filled.
    if (!ChargeTypeChosen())
        return false;
    fillList(*CBFacilities, *rsFacilities, "Description", "FacilityCode");
    SelectEntry(*CBFacilities, 0);
    FacilityChosen();
    fillList(*CBRefDoctors, *rsDoctors, "Description", "DoctorCode");
    {
        const QSignalBlocker quiet(*CBRefDoctors);  // no clerk picked the doctor it shifts
        // After this insert, each doctor entry sits one place later than its recordset row, below
        // the "(none)" entry whose code is 0.
        CBRefDoctors->insertItem(0, "(none)", 0);
    }
    ShowReferDoctor();
    return true;
}

bool frmEditCharge::LoadNewCharge()
{
    AppGlobals& globals = Globals();
    bool facilityOfAdmission = false;
    // Patient id 0 means no patient is chosen yet. The name field then asks for one, and the
    // charge type stays as FillLookupLists left it.
    if (globals.CurrentPatientId != 0) {
        RecordsetPtr patient;
        QString error;
        if (OpenRecordset(patient, "select * from Patient Where PatientId =" + QString::number(globals.CurrentPatientId),
                          error) != 0) {
            ShowMessage(error);
            return false;
        }
        if (patient->RecordCount() == 0) {
            ShowMessage("Error recovering patient information.");
            return false;
        }
        patient->MoveFirst();
        TxtPatient->setText(patient->Field("Names").toString());
        attendingDoctor_.Keep(AttendingDoctorOf(*patient));
        const QVariant admittedTo = patient->Field("InFacilityCode");
        // A positive InFacilityCode means the patient is admitted there. The first charge type is
        // taken and then the facility of admission is selected; a code missing from the list falls
        // back to the first facility.
        if (admittedTo.toLongLong() > 0) {
            SelectEntry(*CBChargeTypes, 0);
            if (!ChargeTypeChosen())
                return false;
            SelectEntry(*CBFacilities, EntryOf(*rsFacilities, "FacilityCode", admittedTo));
            FacilityChosen();
            facilityOfAdmission = true;
        } else {
            // The second charge type bills a patient seen outside an admission; a practice
            // with one charge type keeps its first.
            SelectEntry(*CBChargeTypes, CBChargeTypes->count() > 1 ? 1 : 0);
            if (!ChargeTypeChosen())
                return false;
        }
    } else {
        TxtPatient->setText("Select a Patient");
    }
    // A new charge starts at midnight, and OpenCodeLists below uses the same date and time key.
    globals.CurrentChargeTime = QTime(0, 0, 0);
    DTDOC->setDate(QDate::currentDate());
    // Skipped when the facility of admission was already selected above.
    if (!facilityOfAdmission) {
        SelectEntry(*CBFacilities, 0);
        FacilityChosen();
    }
    CBStatus->setCurrentIndex(0);
    return OpenCodeLists(globals.CurrentPatientId, kNewChargeDate, QTime(0, 0, 0));
}

bool frmEditCharge::LoadExistingCharge()
{
    const AppGlobals& globals = Globals();
    Command5->setEnabled(false);  // the patient of a stored charge cannot change
    QString error;
    // Read before the charge is shown: a change made after it is seen by UpdateCharge.
    const StoredRecord stored =
        StoredCharge(globals.CurrentPatientId, globals.CurrentChargeDate, globals.CurrentChargeTime);
    if (!loadedCharge_.Read(stored, error)) {
        ShowMessage(error);
        return false;
    }
    RecordsetPtr charge;
    if (OpenRecordset(charge,
                      "Select * From ChargesDescriptive Where PatientId=" + QString::number(globals.CurrentPatientId) +
                          " and ChargeDate=#" + SqlDateMonthFirst(globals.CurrentChargeDate) + "# and ChargeTime=#" +
                          SqlTime(globals.CurrentChargeTime) + "#",
                      error) != 0) {
        ShowMessage(error);
        return false;
    }
    // No row means the charge is gone. DeletedByAnotherUser builds the message from the record
    // read above.
    if (charge->RecordCount() == 0) {
        ShowMessage(DeletedByAnotherUser(stored));  // the charges list takes its row out
        return false;
    }
    charge->MoveFirst();
    if (!OpenCodeLists(globals.CurrentPatientId, globals.CurrentChargeDate, globals.CurrentChargeTime))
        return false;

    // The charge type is the stored E&M code's, whatever facility type the E&M list shows
    // now; without it the first charge type stays.
    storedEMCode_ = qint32(charge->Field("EMCode").toLongLong());
    CurrentChargeEMCode.Keep(storedEMCode_);
    // The filter is saved and cleared so that Find searches every E&M code. It is restored on both
    // branches.
    const QString shownCodes = rsEMCodes->Filter();
    rsEMCodes->SetFilter("");
    if (rsEMCodes->Find("EMCode=" + QString::number(storedEMCode_)) && !rsEMCodes->EndOfFile()) {
        // Read while the cursor still rests on the found row, before the filter is put back.
        const QVariant chargeType = rsEMCodes->Field("ChargeTypeCode");
        rsEMCodes->SetFilter(shownCodes);
        // If the E&M code's charge type is not in the list, the first charge type is selected.
        SelectEntry(*CBChargeTypes, EntryOf(*rsChargeTypes, "ChargeTypeCode", chargeType));
        if (!ChargeTypeChosen())
            return false;
    } else {
        rsEMCodes->SetFilter(shownCodes);
    }

    TxtPatient->setText(charge->Field("Names").toString());
    // Status is stored as the combo index itself.
    CBStatus->setCurrentIndex(int(charge->Field("Status").toLongLong()));
    DTDOC->setDate(charge->Field("ChargeRealDate").toDate());
    SelectEntry(*CBFacilities, EntryOf(*rsFacilities, "FacilityCode", charge->Field("FacilityCode")));
    FacilityChosen();
    // The doctor code is kept before it is shown in CBDoctors, and DoctorChosen then reacts to the
    // shown doctor.
    CurrentChargeDoctorCode.Keep(charge->Field("DoctorCode").toLongLong());
    CurrentChargeDoctorCode.Show(*CBDoctors);
    DoctorChosen();
    CurrentChargeReferDoctorCode.Keep(charge->Field("ReferDoctorCode").toLongLong());
    ShowReferDoctor();
    return true;
}
