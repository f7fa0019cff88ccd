#include "HotSyncLogFile.h"

#include "HotSyncDirectory.h"
#include "HotSyncLog.h"
#include "PosixFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace hotsync {

namespace {

constexpr mode_t kOwnerOnlyFolder = 0700;
constexpr mode_t kOwnerOnlyFile = 0600;
constexpr mode_t kGroupAndOthers = 077;

// Creates the HotSync directory owner-only, or makes an existing one of the user's so. A folder of
// another user (one the user chose to share) stays as it is; the log in it is still the user's alone.
bool makeFolderPrivate(const std::string& folder)
{
    const std::filesystem::path path(folder);
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    if (::mkdir(folder.c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST)
        return false;
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return false;
    if (status.st_uid == ::geteuid() && (status.st_mode & kGroupAndOthers) != 0)
        return ::chmod(folder.c_str(), kOwnerOnlyFolder) == 0;
    return true;
}

// Whether the open file is a plain file of the user's own that no other name reaches; one that
// others may read is made owner-only.
bool isOwnPlainFile(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        status.st_nlink != 1)
        return false;
    return (status.st_mode & kGroupAndOthers) == 0 || ::fchmod(descriptor, kOwnerOnlyFile) == 0;
}

// Reads up to size bytes from offset; false on failure.
bool readAt(int descriptor, std::string& bytes, std::uintmax_t size, std::uintmax_t offset)
{
    bytes.assign(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::pread(descriptor, bytes.data() + done, size - done, off_t(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        done += std::size_t(count);
    }
    bytes.resize(done);
    return done == size;
}

std::uintmax_t sizeOf(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 ? std::uintmax_t(status.st_size) : 0;
}

// Moves the newest whole lines, up to half the bound, to the start of the open log and cuts it there.
bool keepNewestLines(int descriptor, std::uintmax_t size)
{
    std::string newest;
    const std::uintmax_t kept = kHotSyncLogBound / 2;
    if (!readAt(descriptor, newest, kept, size - kept))
        return false;
    const std::size_t firstWholeLine = newest.find('\n');
    newest.erase(0, firstWholeLine == std::string::npos ? newest.size() : firstWholeLine + 1);
    return ::lseek(descriptor, 0, SEEK_SET) == 0 && posixfile::writeAll(descriptor, newest) &&
           ::ftruncate(descriptor, off_t(newest.size())) == 0;
}

}  // namespace

std::string hotSyncLogPath()
{
    return hotSyncDirectory() + "/" + HOTSYNC_LOG_FILE_NAME;
}

int openHotSyncLog(int accessFlags)
{
    const bool writing = (accessFlags & O_ACCMODE) != O_RDONLY;
    if (writing && !makeFolderPrivate(hotSyncDirectory()))
        return -1;
    const std::string path = hotSyncLogPath();
    const int flags = accessFlags | (writing ? O_CREAT : 0) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int descriptor = ::open(path.c_str(), flags, kOwnerOnlyFile);
        if (descriptor >= 0 && isOwnPlainFile(descriptor))
            return descriptor;
        if (descriptor >= 0)
            ::close(descriptor);
        else if (errno != ELOOP)  // ELOOP: a symbolic link
            return -1;
        // What was planted at the log's path goes, not what it leads to; a new log takes its place.
        if (!writing || ::unlink(path.c_str()) != 0) {
            errno = EPERM;
            return -1;
        }
    }
    errno = EPERM;
    return -1;
}

std::uintmax_t hotSyncLogSize()
{
    const int descriptor = openHotSyncLog(O_RDONLY);
    if (descriptor < 0)
        return 0;
    const std::uintmax_t size = sizeOf(descriptor);
    ::close(descriptor);
    return size;
}

std::string hotSyncLogFrom(std::uintmax_t offset)
{
    std::string bytes;
    const int descriptor = openHotSyncLog(O_RDONLY);
    if (descriptor < 0)
        return bytes;
    const std::uintmax_t size = sizeOf(descriptor);
    if (size > offset)
        readAt(descriptor, bytes, size - offset, offset);
    ::close(descriptor);
    return bytes;
}

bool keepHotSyncLogBounded()
{
    const int descriptor = openHotSyncLog(O_RDWR);
    if (descriptor < 0)
        return false;
    bool kept = ::flock(descriptor, LOCK_EX) == 0;
    const std::uintmax_t size = sizeOf(descriptor);
    if (kept && size > kHotSyncLogBound)
        kept = keepNewestLines(descriptor, size);
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return kept;
}

}  // namespace hotsync
