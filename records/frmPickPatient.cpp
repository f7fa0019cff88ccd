/*
 * Configures a single-choice picker over patients whose query comes from patientQuery, so its rows
 * depend on the AppGlobals scope and facility when the picker calls it.
 */
#include "frmPickPatient.h"

namespace {

QString patientQuery()
{
    // Scope 1 limits the list to one facility; PickEveryPatient lists everyone; any other scope
    // lists patients with facility code 0.
    if (Globals().PickPatientScope == 1)
        return "SELECT * FROM Patient where InFacilityCode=" + QString::number(Globals().PickPatientFacilityCode) +
               " ORDER BY [Names]";
    if (Globals().PickPatientScope == PickEveryPatient)
        return "SELECT * FROM Patient ORDER BY [Names]";
    return "SELECT * FROM Patient where InFacilityCode=0  ORDER BY [Names]";
}

}  // namespace

frmPickPatient::frmPickPatient(QWidget* parent)
    : SingleChoicePicker({"frmPickPatient", "Patient selection", patientQuery,
                          {{"Names", "Names", 2880}, {"DateOfBirth", "DOB", 1440}}, "PatientId",
                          "patient", GlobalCode(&AppGlobals::PickedPatientId), {}, "Select a Patiente first"},
                         parent)
{
}
