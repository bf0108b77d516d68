#pragma once

#include <QString>

// The lock that marks a running copy of the program: a file in the user's runtime
// folder, named after the program folder. A copy that crashed leaves a lock naming a
// process that no longer runs, which the next start takes over.
QString InstanceLockPath();

// True when another copy of the program holds the lock. Otherwise this copy takes it
// and keeps it until it ends, so asking again later in the run gives false.
bool AnotherCopyRuns();
