#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// The view files the desktop program writes, each under a fixed name in the user's private
// folder, and the start of the page viewer of the program's folder on one of them.

namespace viewfilename {
inline constexpr const char* Patients = "PatientView";
inline constexpr const char* Facilities = "FacilitiesView";
inline constexpr const char* Doctors = "DoctorsView";
inline constexpr const char* HistoryItems = "HistoryItemsView";
inline constexpr const char* Insurances = "InsurancesView";
inline constexpr const char* Procedures = "ProceduresView";
inline constexpr const char* Diagnoses = "DiagnosisView";
inline constexpr const char* EMCodes = "EMCodesView";
inline constexpr const char* DiagnosisFamilies = "DiagnosisFamiliesView";
inline constexpr const char* Charges = "ChargesView";
inline constexpr const char* ChargesDetail = "ChargesDetail";
inline constexpr const char* ChargesDetailWithBillingCodes = "ChargesDetailB";
inline constexpr const char* ChargesDataEntry = "ChargesBilling";
inline constexpr const char* ChargesDataEntryWithBillingCodes = "ChargesBillingB";
}  // namespace viewfilename

// The folder of the running program, where the viewer lives.
QString ProgramFolder();

// The user's own folder of view files, "$XDG_DATA_HOME/vantora/views" (by default
// "~/.local/share/vantora/views"): view files hold patient data, and users who share one
// installation (which they may not be allowed to write) each keep their own reports. The
// first report written there makes it, for its owner only.
QString ViewFileFolder();

// "<view file folder>/<name>.lrm".
QString ViewFilePath(const QString& name);

// The viewer program of the program folder and its one argument, the view file's full path.
struct ViewerCommand {
    QString program;
    QStringList arguments;
};
ViewerCommand ViewerCommandLine(const QString& viewFilePath);

// Starts the viewer on the file as a process of its own, without waiting for it.
// False with a text when it cannot be started.
bool StartViewer(const QString& viewFilePath, QString& error);

// Tests replace the program folder (empty: the running program's), the view file folder
// (empty: the user's) and the way the viewer is started (an empty function: a detached
// process). Each returns the previous one.
QString SetProgramFolder(const QString& folder);
QString SetViewFileFolder(const QString& folder);
using ViewerLauncher = std::function<bool(const ViewerCommand& command)>;
ViewerLauncher SetViewerLauncher(ViewerLauncher launcher);
