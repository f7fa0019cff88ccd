/*
 * Gives the test process a tmpfs that no other program sees. mountPrivateDisk first enters a new
 * mount namespace, falling back to a fresh user namespace that maps the caller to root inside it
 * when plain unsharing is refused. It then makes the whole mount tree private, so the new mount
 * cannot propagate outward, and only then mounts the tmpfs. copyOntoPrivateDisk and fillDisk both
 * work on a folder mounted this way.
 */
#include "PrivateDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace testsupport {
namespace {

bool enterMountNamespace()
{
    // Unsharing the mount namespace alone needs CAP_SYS_ADMIN, so an unprivileged process fails
    // here and tries the user namespace instead.
    if (::unshare(CLONE_NEWNS) == 0)
        return true;
    // The ids are read before unsharing, because inside the new user namespace they read as the
    // overflow id until the maps below are written.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // An unprivileged process may write gid_map only after setgroups is denied; each map gives one
    // id, 0 inside, for the caller's id outside.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    return true;
}

}  // namespace

bool mountPrivateDisk(const std::string& folder, const std::string& size)
{
    // The calls short-circuit in order: a recursive private remount of / keeps the tmpfs out of
    // any shared peer mounts, so it must come before the tmpfs mount.
    return enterMountNamespace() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
}

std::vector<std::string> copyOntoPrivateDisk(const std::string& folder, const std::string& size,
                                             const std::vector<std::string>& files)
{
    if (!mountPrivateDisk(folder, size))
        return {};
    std::vector<std::string> copies;
    for (const std::filesystem::path file : files) {
        copies.push_back((std::filesystem::path(folder) / file.filename()).string());
        // The throwing overload of copy_file is used, so an existing target or a full disk raises
        // rather than leaving a gap in the returned paths.
        std::filesystem::copy_file(file, copies.back());
    }
    return copies;
}

int fillDisk(const std::string& folder, const std::string& fileName)
{
    const int filler = ::open((folder + "/" + fileName).c_str(), O_WRONLY | O_CREAT, 0600);
    if (filler < 0)
        return errno;
    const std::string block(4096, 'f');
    // Writes 4096-byte blocks until write returns 0 or -1.
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    // errno is saved before close, which could overwrite it.
    const int refusal = errno;
    ::close(filler);
    return refusal;
}

}  // namespace testsupport
