#pragma once

#include <QString>

// Backups of a shop on a server, made by the server's own dump tool in its custom format.

// Writes a dump of the server database `database` (as Database= names it) to the file
// `to`, its owner's only, replacing a regular file already there only when the dump is
// complete. The connection is the program's own, its password from ~/.pgpass or
// PGPASSFILE, never on the command line. Throws DbError with the reason in Chinese.
void BackupServerDatabase(const QString &database, const QString &to);
