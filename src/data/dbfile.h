#pragma once

#include <QString>

// Copies of the database file for backup and restore. Both throw DbError with the
// reason in Chinese; after a failure the target is as it was.

// Writes a consistent copy of the database at `from` to `to`, replacing a regular
// file already there. The copy is made beside the target and renamed over it only
// when complete, so a failed backup never leaves a half-written file under the name.
// A target that is a folder, a device or a pipe, or the program's own database, is
// refused.
void BackupDatabase(const QString &from, const QString &to);

// A consistent copy of the database at `path` in `folder`, named after the file, the
// moment and the occasion ("Data20240315-142501清空前.mdb"); a name taken gets "-2",
// "-3". Gives the copy's path, or an empty path when there is no file to keep.
QString KeepDatedCopy(const QString &path, const QString &folder, const QString &occasion);

struct RestoreOutcome
{
    // Why the chosen file may not replace the database (for the clerk); empty when
    // it was restored.
    QString refusal;
    // Where the database's content before the restore was kept; empty when there
    // was no file to keep.
    QString keptCopy;
};

// Restores the backup `from` into the database file `to`. What is checked and
// written is a private copy of `from`, taken first; it must hold exactly this
// program's database, a file of an older version being upgraded first
// (AdmitDatabaseFile). The accounts of `to` are kept: a restore
// never changes who may log in or with which rights, unless `to` holds no accounts
// of ours (missing, damaged). Before writing, the content of `to` is kept in
// `keepFolder` under a dated name. The content is written into `to` in place and in
// one transaction: connections that other windows hold open read the restored rows
// at their next statement, and a failure rolls back to the old content. A target
// that is no database at all is replaced by a copy instead.
RestoreOutcome RestoreDatabase(const QString &from, const QString &to, const QString &keepFolder);
