#pragma once

#include <QString>

// Backups of a shop on a server, made by the server's own dump tool in its custom format.

// Writes a dump of the server database `database` (as Database= names it) to the file
// `to`, its owner's only, replacing a regular file already there only when the dump is
// complete. The connection is the program's own, its password from ~/.pgpass or
// PGPASSFILE, never on the command line. Throws DbError with the reason in Chinese.
void BackupServerDatabase(const QString &database, const QString &to);

struct RestoreOutcome;

// Restores the dump `from` (as BackupServerDatabase writes it) into the server
// database `database`, which must hold this program's shop. Before anything is
// touched, the dump's table of contents must list exactly the objects of this
// program's schema, as the program's own script makes them. The dump's definitions
// are never run: a fresh schema is made from the program's script and only the
// dump's rows and counters are taken into it, each table's columns checked against
// ours. It must hold an account with the role 管理员; the accounts of the shop are
// kept, as a restore of a file keeps them. Then the shop is dumped into `keepFolder`
// under a dated name, and the fresh schema takes the place of the shop's in the same
// transaction, which holds the shop's writer turn throughout: other counters see the
// shop as it was until the commit and the restored one after it, and a failure or an
// interruption leaves it as it was. Throws DbError with the reason in Chinese.
RestoreOutcome RestoreServerDatabase(const QString &from, const QString &database, const QString &keepFolder);
