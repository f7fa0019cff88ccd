/*
 * Resolves the program folder, the view file folder and the way the viewer is launched. Each is
 * held in a function-local static that tests replace through the Set functions, and an empty value
 * means the default. StartViewer builds the command from ProgramFolder and the view file's
 * absolute path.
 */
#include "ViewerCommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace {

// Function-local, so the value exists on first use whatever the order of static initialisation.
QString& replacedProgramFolder()
{
    static QString folder;
    return folder;
}

QString& replacedViewFileFolder()
{
    static QString folder;
    return folder;
}

ViewerLauncher& replacedLauncher()
{
    static ViewerLauncher launcher;
    return launcher;
}

bool startDetached(const ViewerCommand& command)
{
    return QProcess::startDetached(command.program, command.arguments);
}

}  // namespace

QString ProgramFolder()
{
    if (!replacedProgramFolder().isEmpty())
        return replacedProgramFolder();
    return QCoreApplication::applicationDirPath();
}

QString ViewFileFolder()
{
    if (!replacedViewFileFolder().isEmpty())
        return replacedViewFileFolder();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("vantora/views"));
}

QString ViewFilePath(const QString& name)
{
    return QDir(ViewFileFolder()).filePath(name + QStringLiteral(".lrm"));
}

ViewerCommand ViewerCommandLine(const QString& viewFilePath)
{
    return {QDir(ProgramFolder()).filePath(QStringLiteral("lorimand")), {QFileInfo(viewFilePath).absoluteFilePath()}};
}

bool StartViewer(const QString& viewFilePath, QString& error)
{
    const ViewerCommand command = ViewerCommandLine(viewFilePath);
    const bool started = replacedLauncher() ? replacedLauncher()(command) : startDetached(command);
    if (!started)
        error = QStringLiteral("The viewer \"%1\" could not be started for \"%2\".")
                    .arg(command.program, command.arguments.first());
    return started;
}

QString SetProgramFolder(const QString& folder)
{
    // std::exchange stores the new value and returns the old one, so a test can put it back
    // afterwards.
    return std::exchange(replacedProgramFolder(), folder);
}

QString SetViewFileFolder(const QString& folder)
{
    return std::exchange(replacedViewFileFolder(), folder);
}

ViewerLauncher SetViewerLauncher(ViewerLauncher launcher)
{
    return std::exchange(replacedLauncher(), std::move(launcher));
}
