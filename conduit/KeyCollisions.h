#pragma once
// A handheld record that the mirror does not know (made on the handheld, or kept from a desktop
// since restored from an older copy) may hold a key that the desktop now gives another patient:
// after a restore the desktop gives its ids again, and a handheld registered again may make ids
// another handheld has made. Such a record is never merged into that patient's row: it gets an
// id of its own, on the handheld and on the desktop, and its sub-records follow it.
#include "SyncRun.h"

struct PalmRecordEntry;
struct SyncTableDescription;

// Whether the record, whose key found the desktop row read last (FindPCRow), is another patient
// than that row: the mirror does not know the record, and the columns that tell patients apart
// (names and birth date) differ. Only a table keyed by one number is told apart so. 0, or 1 when
// the mirror could not be read (logged).
int HoldsAnotherPatientsKey(const SyncRun& run, const SyncTableDescription& table, const PalmRecordEntry& entry,
                            bool& another);

// Gives such a record an id of its own: that of the desktop's patient with the same names and
// birth date whom this handheld neither holds nor was given, else the desktop's next id. The
// record's bytes take it and its formerKey the key it held; logged. 0, or 1 when no id is left or
// the desktop could not be read (logged).
int GiveRecordAnIdOfItsOwn(const SyncRun& run, SyncTableDescription& table, PalmRecordEntry& entry);

// Logs that the handheld deleted such a record, which leaves the desktop's patient as it is.
void LogDeletionOfAnotherPatientsKey(const SyncTableDescription& table, const PalmRecordEntry& entry);
