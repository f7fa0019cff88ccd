/*
 * Configures a single-choice picker over every insurance, keyed on InsuranceCode and tied to
 * PickedInsuranceCode, with no row callback.
 */
#include "frmPickInsurance.h"

frmPickInsurance::frmPickInsurance(QWidget* parent)
    : SingleChoicePicker({"frmPickInsurance", "Insurance selection", [] { return QString("SELECT * FROM Insurance"); },
                          {{"Description", "Description", 2880}}, "InsuranceCode",
                          "insurance", GlobalCode(&AppGlobals::PickedInsuranceCode), {}, "Select an Insurance first"},
                         parent)
{
}
