#pragma once
#include "JetError.h"

struct sqlite3;

namespace jet {

// The failure SQLite reported last on the handle, by its extended result code, with SQLite's
// message kept for showing.
Error databaseError(sqlite3* handle);

}  // namespace jet
