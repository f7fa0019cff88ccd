#pragma once
// A clerk at the desk beside real HotSyncs: the desktop program's own routines, on a connection of
// their own to the practice database that the hotsync program synchronises. Tests that use it link
// the desktop's core.
#include "HotSyncProgram.h"

#include "AppGlobals.h"
#include "JetConnection.h"
#include "PracticeDatabase.h"

#include <string>

class ClerkAndHotSyncTest : public HotSyncProgramTest {
protected:
    void SetUp() override
    {
        HotSyncProgramTest::SetUp();
        registerConduit(VANTORA_BIN_DIR "/Velvix.dll");
        openClerksDesktop();
    }

    void TearDown() override
    {
        ResetGlobals();
        HotSyncProgramTest::TearDown();
    }

    void openClerksDesktop()
    {
        std::string error;
        Globals().DbConnection = jet::Connection::open(practicedb::connectionSettings(databasePath), error);
        ASSERT_TRUE(Globals().DbConnection) << error;
    }
};
