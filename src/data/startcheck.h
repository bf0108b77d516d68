#pragma once

#include <QString>

// What a start checks after the last run did not end cleanly (a crash, a kill, a power
// cut): a torn page is otherwise met only when a statement reaches it.

// True when a journal of a write that never finished lies beside the database at `path`.
bool JournalLeftBehind(const QString &path);

// SQLite's quick check of the database at `path`, after the engine has rolled back a
// journal left behind: empty when the file is sound, else why, for the clerk. Throws
// DbError when the file cannot be checked at all (in use, unreadable).
QString QuickCheckDamage(const QString &path);

// The backup in `folder` written last: an "*.mdb" that is neither a copy kept before
// a restore nor one left unfinished. Empty when there is none.
QString NewestBackup(const QString &folder);
