#pragma once
#include "JetError.h"

#include <QString>

// The clerk's reading of a database failure, by its kind. Key clashes name what is entered
// twice; a busy, read-only, full, unreadable or replaced database file says so in a plain
// sentence with the database's own text as a detail. Any other failure (a trigger's message, a
// missing table) reads as the database's text.
QString PlainDatabaseFailure(const jet::Error& failure);
