/*
 * Gives clerk tests a second clerk, counted writes and a full disk. asOtherClerk runs work on a
 * second connection by swapping it into Globals for the call. writesOfRun runs work in a forked
 * child, which reports each write over a pipe and can kill itself after a given one.
 * putDatabaseOnFullDisk moves the database onto a full private tmpfs. Where no tmpfs can be
 * mounted, it instead has diskfaults answer writes as a full disk. TearDown undoes the full-disk
 * setup and drops the connections.
 */
#include "ClerksFixture.h"

#include "DiskFaults.h"
#include "PracticeDatabase.h"
#include "PrivateDisk.h"
#include "Workgroup.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

void ClerksTest::TearDown()
{
    // Stops the full-disk answers first, then drops both connections before the tmpfs is detached.
    diskfaults::answerWritesAsFullDisk(false);
    otherClerk_.reset();
    if (!fullDiskMount_.empty()) {
        Globals().DbConnection.reset();
        ::umount2(fullDiskMount_.c_str(), MNT_DETACH);
    }
    ChargesListTest::TearDown();
}

std::unique_ptr<jet::Connection> ClerksTest::connectToDatabase() const
{
    std::string error;
    auto connection = jet::Connection::open(practicedb::connectionSettings(databasePath.toStdString()), error);
    EXPECT_TRUE(connection) << error;
    return connection;
}

void ClerksTest::asOtherClerk(const std::function<void()>& work)
{
    // The second connection is opened on first use and kept for later calls until TearDown.
    if (!otherClerk_)
        otherClerk_ = connectToDatabase();
    std::swap(Globals().DbConnection, otherClerk_);
    work();
    // The second swap puts the first clerk's connection back and keeps the other clerk's one for
    // the next call.
    std::swap(Globals().DbConnection, otherClerk_);
}

int ClerksTest::writesOfRun(const std::function<void()>& work, int killAfter)
{
    // No handle on the database may cross the fork: the child opens its own.
    Globals().DbConnection.reset();
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        int writes = 0;
        diskfaults::install();
        // Each write sends one byte to the parent before the count is checked, so the write that
        // triggers the kill is still counted. Example: killAfter 3 sends three bytes and then
        // raises SIGKILL.
        diskfaults::onWrite([&writes, killAfter, reportTo = pipeEnds[1]] {
            const char written = 'w';
            // If the report cannot be sent, the child ends with status 3.
            if (::write(reportTo, &written, 1) != 1)
                ::_exit(3);
            if (++writes == killAfter)
                ::raise(SIGKILL);
        });
        Globals().DbConnection = connectToDatabase();
        if (!Globals().DbConnection)
            ::_exit(4);
        work();
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    int writes = 0;
    char written = 0;
    // read returns one byte per reported write until every write end is closed, which happens when
    // the child ends. The loop therefore also waits for the child.
    while (::read(pipeEnds[0], &written, 1) == 1)
        ++writes;
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A kill is expected only when the child reported at least killAfter writes. A killAfter of 0
    // or less never expects one.
    if (killAfter > 0 && writes >= killAfter)
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill after write " << killAfter;
    else
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run without a kill, status " << status;
    // The parent reconnects so the test can inspect what the child left in the database.
    Globals().DbConnection = connectToDatabase();
    return writes;
}

void ClerksTest::putDatabaseOnFullDisk()
{
    Globals().DbConnection.reset();
    const std::filesystem::path mount = folder.file("full-disk");
    std::filesystem::create_directory(mount);
    const std::string database = databasePath.toStdString();
    const std::vector<std::string> copies =
        testsupport::copyOntoPrivateDisk(mount.string(), "2m", {database, jet::workgroupPathFor(database)});
    // An empty result means the private disk could not be set up; errno supplies the reason for
    // the message.
    if (copies.empty()) {
        std::cout << "[ DISK     ] no tmpfs may be mounted here (" << std::strerror(errno)
                  << "): writes to the database are answered as a full disk" << std::endl;
        diskfaults::install();
        Globals().DbConnection = connectToDatabase();
        diskfaults::answerWritesAsFullDisk(true);
        return;
    }
    fullDiskMount_ = mount.string();
    databasePath = QString::fromStdString(copies.front());
    Globals().DatabasePath = databasePath;
    // Open before the disk fills: the connection's shared memory takes its room now, its log none yet.
    Globals().DbConnection = connectToDatabase();
    // The filler file must end with ENOSPC, which shows the disk is full.
    EXPECT_EQ(testsupport::fillDisk(mount.string(), "filler"), ENOSPC);
    std::cout << "[ DISK     ] the database is on a full 2 MB tmpfs" << std::endl;
}
