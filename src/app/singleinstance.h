#pragma once

#include <QString>

// The lock that marks a running copy of the program on its database: a file beside
// the database, in Data/, so that every user of the computer who starts the program
// on that database meets it. The system drops the lock with the process, however it
// ends, so a copy that crashed never blocks the next start.
QString InstanceLockPath();

// True when another copy of the program holds the lock. Otherwise this copy takes it
// and keeps it until it ends, so asking again later in the run gives false.
bool AnotherCopyRuns();

// True when the lock this copy holds was taken on a file that an earlier copy left
// behind: that copy did not end as it should (a crash, a kill, a power cut).
bool LockWasLeftBehind();

// A copy that ends as it should gives the lock up and removes its file, so that a
// file found at the next start tells of an end that was not clean.
void ReleaseInstanceLock();
