#pragma once

#include <QString>

// Copies of the database file for backup and restore. Both throw DbError with the
// reason in Chinese; after a failure the target is as it was.

// Writes a consistent copy of the database at `from` to `to`, replacing a file
// already there. The copy is made beside the target and renamed over it only when
// complete, so a failed backup never leaves a half-written file under the name.
void BackupDatabase(const QString &from, const QString &to);

// Writes the content of the backup `from` (the caller has checked it with
// CheckDatabaseFile) into the database file `to`, in place and in one transaction:
// connections that other windows hold open on `to` read the restored rows at their
// next statement, and a failure rolls back to the old content. A target that is no
// database at all (a damaged file) is replaced by a copy instead.
void RestoreDatabase(const QString &from, const QString &to);
