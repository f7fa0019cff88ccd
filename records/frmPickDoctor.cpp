/*
 * Configures a single-choice picker over all doctors, keyed on DoctorCode and tied to
 * PickedDoctorCode; its row callback also copies the row's Description into
 * AppGlobals::PickedDoctorName.
 */
#include "frmPickDoctor.h"

frmPickDoctor::frmPickDoctor(QWidget* parent)
    : SingleChoicePicker({"frmPickDoctor", "Doctor selection", [] { return QString("SELECT * FROM Doctors"); },
                          {{"Description", "Description", 2880}}, "DoctorCode",
                          "doctor", GlobalCode(&AppGlobals::PickedDoctorCode),
                          [](const Recordset& row) { Globals().PickedDoctorName = row.Field("Description").toString(); },
                          "Select an Doctor first"},
                         parent)
{
}
