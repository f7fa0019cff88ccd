/*
 * Buffers each report line in pending_ and hands the buffer to a temporary file in the target's
 * folder in blocks of at least 64 KiB; commit then renames the temporary file over the target.
 * open must be called first: it resets the buffer, the counters and the kept failure, and it makes
 * the folder. Once a failure text is kept, every later write is skipped, and commit removes the
 * temporary file instead of renaming it.
 */
#include "ViewFile.h"

#include "ViewFileLimits.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace {
// Lines are handed to the file in blocks of about this size.
constexpr std::size_t kBlockSize = 64 * 1024;

// Encodes the path the way Qt does for the file system, so std::filesystem works on the same bytes
// that QFile uses.
std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Makes the folder of a view file when it is missing, for its owner only: the files in it hold
// patient data. A folder that is there stays as it is.
bool makeFolder(const std::filesystem::path& folder, std::error_code& error)
{
    if (std::filesystem::is_directory(folder, error))
        return true;
    std::filesystem::create_directories(folder.parent_path(), error);
    if (error)
        return false;
    // Parents are made with default permissions, and only the last folder gets owner-only access.
    // EEXIST passes, so a folder made meanwhile by another process does not fail the open.
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        error.assign(errno, std::generic_category());
        return false;
    }
    return true;
}
}  // namespace

bool ViewFile::open(const QString& path, QString& error)
{
    path_ = path;
    pending_.clear();
    // Room for one block plus the line that crosses it, so the buffer usually does not grow.
    pending_.reserve(kBlockSize + 1024);
    headerWritten_ = false;
    elements_ = 0;
    failure_.clear();
    std::error_code folderError;
    if (!makeFolder(nativePath(QFileInfo(path).absolutePath()), folderError)) {
        fail(QString::fromStdString(folderError.message()));
        error = failure_;
        return false;
    }
    // Owner only, as every file of patient data.
    file_.setFileTemplate(path + QStringLiteral(".XXXXXX"));
    if (!file_.open() || !file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        fail(file_.errorString());
        error = failure_;
        return false;
    }
    return true;
}

void ViewFile::endLine()
{
    // The viewer refuses an element line once it holds the most elements.
    if (headerWritten_ && failure_.isEmpty()) {
        // With a limit of N, the line that would be element N+1 sets the failure. The text is
        // stored directly, without the prefix that fail adds.
        if (elements_ == viewfile::kMostElements)
            failure_ = ReportTooLongText(QStringLiteral("it needs more than %1 texts and boxes, the most the viewer "
                                                        "holds of one report")
                                             .arg(CountText(viewfile::kMostElements)));
        ++elements_;
    }
    headerWritten_ = true;
    pending_ += "\r\n";
    if (pending_.size() >= kBlockSize)
        flush();
}

void ViewFile::flush()
{
    if (failure_.isEmpty() && !pending_.empty()) {
        const qint64 size = static_cast<qint64>(pending_.size());
        if (file_.write(pending_.data(), size) != size)
            fail(file_.errorString());
    }
    // Cleared even after a failure, so a failed file does not keep a growing buffer.
    pending_.clear();
}

void ViewFile::fail(const QString& reason)
{
    if (failure_.isEmpty())
        failure_ = QStringLiteral("The report file \"%1\" could not be written: %2").arg(path_, reason);
}

bool ViewFile::commit(QString& error)
{
    flush();
    if (failure_.isEmpty() && !file_.flush())
        fail(file_.errorString());
    file_.close();
    if (failure_.isEmpty()) {
        std::error_code renameError;
        std::filesystem::rename(nativePath(file_.fileName()), nativePath(path_), renameError);
        if (renameError)
            fail(QString::fromStdString(renameError.message()));
        else
            file_.setAutoRemove(false);
    }
    if (!failure_.isEmpty()) {
        file_.remove();
        error = failure_;
        return false;
    }
    return true;
}

QString ReportTooLongText(const QString& why)
{
    return QStringLiteral("The report is too long for one file: %1. Narrow the list, for example to a shorter "
                          "range of dates, and print again.")
        .arg(why);
}

QString CountText(qint64 count)
{
    // A fixed English locale, so the separators are commas whatever the user's locale: 32767 gives
    // 32,767.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
}
