/*
 * Keeps the dialog's dependent choices in step. The charge type sets the patient picker's scope,
 * the doctor caption and whether a referring doctor can be chosen, then reloads the doctors. The
 * doctor sets the attention type, and the E&M list is filtered by facility type, plus charge type
 * and attention type for a new charge. The state is shared through the globals and through
 * rsFacilities, rsChargeTypes and rsDoctorChoices, which are positioned on the chosen entries
 * before LoadEMCodes reads their current rows.
 */
#include "frmEditCharge.h"

#include "AppGlobals.h"
#include "AsisRutinasRecordsets.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "VNSQLPatients.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The attention type that E&M codes are filtered by when a doctor entry has none.
constexpr qint16 kDefaultAttentionType = 2;
constexpr qint16 kInpatientChargeType = 1;

// A Null field reads as "0".
QString numberOf(const Recordset& rows, const QString& field)
{
    return QString::number(rows.Field(field).toLongLong());
}

// Adds the E&M row as an entry of the list, which keeps its code.
void addEMEntry(QComboBox& list, const Recordset& row)
{
    // The entry shows "Description (BillingEMCode)", for instance "Visit (A1)", and holds the
    // EMCode as its data.
    list.addItem(row.Field("Description").toString() + " (" + row.Field("BillingEMCode").toString() + ")",
                 qint32(row.Field("EMCode").toLongLong()));
}

}  // namespace

void frmEditCharge::LoadEMCodes()
{
    // A stored charge keeps its E&M code when its charge type or doctor changed, so only
    // the facility type limits its list.
    QString filter = "FacilityTypeCode=" + numberOf(*rsFacilities, "FacilityTypeCode");
    // For example, a new charge gives "FacilityTypeCode=3 and ChargeTypeCode=1 and
    // AttentionTypeCode=2".
    if (newCharge_) {
        filter += " and ChargeTypeCode=" + numberOf(*rsChargeTypes, "ChargeTypeCode") +
                  " and AttentionTypeCode=" + QString::number(Globals().CurrentAttentionTypeCode);
    }
    rsEMCodes->SetFilter(filter);
    // Blocked so that clearing and refilling does not run KeepShown and overwrite the kept choice.
    const QSignalBlocker quiet(*CBEMCodes);
    CBEMCodes->clear();
    for (rsEMCodes->MoveFirst(); !rsEMCodes->EndOfFile(); rsEMCodes->MoveNext())
        addEMEntry(*CBEMCodes, *rsEMCodes);
    // A stored charge whose facility's type no longer offers its code still shows it, so that
    // OK on an untouched charge keeps it.
    if (storedEMCode_ != 0 && CBEMCodes->findData(storedEMCode_) < 0) {
        // The filter is lifted so Find searches every E&M row, then restored so the recordset
        // matches the list again.
        rsEMCodes->SetFilter("");
        if (rsEMCodes->Find("EMCode=" + QString::number(storedEMCode_)) && !rsEMCodes->EndOfFile())
            addEMEntry(*CBEMCodes, *rsEMCodes);
        rsEMCodes->SetFilter(filter);
    }
    // An empty list leaves the kept choice untouched.
    if (CBEMCodes->count() == 0)
        return;
    CurrentChargeEMCode.Show(*CBEMCodes);
}

bool frmEditCharge::LoadDoctors()
{
    QString error;
    RecordsetPtr coveringEntries;
    // A failure in either query returns before CBDoctors is touched.
    if (OpenRecordset(coveringEntries, "select * from PatientDoctorsDescriptive where PatientId=0", error) != 0 ||
        OpenRecordset(rsDoctorChoices, "select * from DoctorsDescriptive", error) != 0) {
        ShowMessage(error);
        return false;
    }
    // Covering entries are collected apart and appended after the walk over the doctors.
    for (rsDoctorChoices->MoveFirst(); !rsDoctorChoices->EndOfFile(); rsDoctorChoices->MoveNext()) {
        RecordsetPtr coverage;
        // One Coverage query per doctor; any failure stops the whole load.
        if (OpenRecordset(coverage, "select * from Coverage where DoctorCode=" + numberOf(*rsDoctorChoices, "DoctorCode"),
                          error) != 0) {
            ShowMessage(error);
            return false;
        }
        for (coverage->MoveFirst(); !coverage->EndOfFile(); coverage->MoveNext()) {
            // Each covering row takes the covering doctor's code, the name "X (Covering Y)" and
            // the covered doctor's attention type.
            coveringEntries->AddNew();
            coveringEntries->SetField("DoctorCode", coverage->Field("CoveringDoctorCode"));
            coveringEntries->SetField("Names", coverage->Field("Names").toString() + " (Covering " +
                                                   rsDoctorChoices->Field("Names").toString() + ")");
            coveringEntries->SetField("AttentionTypeCode", rsDoctorChoices->Field("AttentionTypeCode"));
            coveringEntries->Update();
        }
    }
    // The covering rows are appended after all the doctors, so entry i stays row i + 1 in the
    // order DoctorChosen relies on.
    CopyAllRows(*rsDoctorChoices, *coveringEntries);

    {
        const QSignalBlocker quiet(*CBDoctors);
        CBDoctors->clear();
        for (rsDoctorChoices->MoveFirst(); !rsDoctorChoices->EndOfFile(); rsDoctorChoices->MoveNext())
            CBDoctors->addItem(rsDoctorChoices->Field("Names").toString(), rsDoctorChoices->Field("DoctorCode"));
    }
    CurrentChargeDoctorCode.Show(*CBDoctors);
    // Run explicitly because the refill was made with signals blocked; it positions the row and
    // reloads the E&M list.
    DoctorChosen();
    return true;
}

bool frmEditCharge::ChargeTypeChosen()
{
    rsChargeTypes->SetAbsolutePosition(CBChargeTypes->currentIndex() + 1);
    const auto chargeType = qint16(rsChargeTypes->Field("ChargeTypeCode").toLongLong());
    // The charge type also serves as the patient picker's scope.
    Globals().PickPatientScope = chargeType;
    // This load uses the attention type of the doctor chosen before; LoadDoctors loads the list
    // again through DoctorChosen.
    LoadEMCodes();
    LblDoctorCaption->setText(rsChargeTypes->Field("DoctorCaption").toString() + ":");
    CBRefDoctors->setEnabled(chargeType != kInpatientChargeType);
    ShowReferDoctor();
    return LoadDoctors();
}

void frmEditCharge::FacilityChosen()
{
    rsFacilities->SetAbsolutePosition(CBFacilities->currentIndex() + 1);
    LoadEMCodes();
}

void frmEditCharge::DoctorChosen()
{
    rsDoctorChoices->SetAbsolutePosition(CBDoctors->currentIndex() + 1);
    const auto attentionType = qint16(rsDoctorChoices->Field("AttentionTypeCode").toLongLong());
    // An attention type of 0, including a Null one, falls back to the default of 2.
    Globals().CurrentAttentionTypeCode = attentionType != 0 ? attentionType : kDefaultAttentionType;
    LoadEMCodes();
}

void frmEditCharge::PickPatient()
{
    AppGlobals& globals = Globals();
    // An inpatient pick is limited to the chosen facility's patients; otherwise facility 0 is
    // passed.
    if (globals.PickPatientScope == kInpatientChargeType) {
        rsFacilities->SetAbsolutePosition(CBFacilities->currentIndex() + 1);
        globals.PickPatientFacilityCode = qint16(rsFacilities->Field("FacilityCode").toLongLong());
    } else {
        globals.PickPatientFacilityCode = 0;
    }
    // Seeded with the current patient, so an answer of 0 or the same patient changes nothing.
    globals.PickedPatientId = globals.CurrentPatientId;
    ShowDialogByName("frmPickPatient", this);
    if (globals.PickedPatientId == 0 || globals.PickedPatientId == globals.CurrentPatientId)
        return;
    const RecordsetPtr patient = GetPatient(globals.PickedPatientId);
    // A patient that cannot be read also changes nothing.
    if (!patient || patient->RecordCount() == 0)
        return;
    patient->MoveFirst();
    TxtPatient->setText(patient->Field("Names").toString());
    globals.CurrentPatientId = globals.PickedPatientId;
    // The attending doctor is kept before ShowReferDoctor shows it.
    attendingDoctor_.Keep(AttendingDoctorOf(*patient));
    ShowReferDoctor();
    LoadDoctors();
}

void frmEditCharge::ShowReferDoctor()
{
    if (newCharge_ && Globals().PickPatientScope == kInpatientChargeType)
        attendingDoctor_.Show(*CBRefDoctors);
    else
        CurrentChargeReferDoctorCode.Show(*CBRefDoctors);
}

qint16 frmEditCharge::AttendingDoctorOf(const Recordset& patient)
{
    // A patient with an InFacilityCode above 0 counts as admitted; the doctor code is narrowed to
    // 16 bits.
    return patient.Field("InFacilityCode").toLongLong() > 0 ? qint16(patient.Field("InDoctorCode").toLongLong()) : 0;
}
