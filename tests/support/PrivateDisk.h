#pragma once
// A small disk of the test's own: a tmpfs in a mount namespace of the test process, which no
// other program sees and which goes with the process.
#include <string>
#include <vector>

namespace testsupport {

// Mounts a tmpfs of the size (as mount takes it, "2m") on the existing folder. Where the process
// may not mount, a user namespace of its own may still let it. False, with errno telling why,
// when the machine allows neither.
bool mountPrivateDisk(const std::string& folder, const std::string& size);

// Mounts a private disk of the size on the existing folder and copies the files onto it: the
// copies' paths, in order. Empty, with errno telling why, when the machine allows no disk.
std::vector<std::string> copyOntoPrivateDisk(const std::string& folder, const std::string& size,
                                             const std::vector<std::string>& files);

// Writes the file into the folder until its disk takes no more; the errno of that refusal
// (ENOSPC once the disk is full).
int fillDisk(const std::string& folder, const std::string& fileName);

}  // namespace testsupport
