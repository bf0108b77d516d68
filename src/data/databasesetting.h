#pragma once

#include "dialect.h"

#include <QString>

// The shop's database as the administrator sees and changes it: where it is, whether
// a database named in the Database= form can be reached and holds our tables, and
// chengyu.conf's Database= line, which the program reads at its next start.

// Where a database is: its file, or on a server the host (a folder for a unix
// socket), port, database and user that libpq connects with, defaults and service
// file applied. Never a password.
struct DatabasePlace
{
    Engine engine = Engine::SQLite;
    QString file;
    QString host;
    QString port;
    QString name;
    QString user;
};

// The place of a database named as GetDatabase() names it; a server's is read from
// the connection. Throws DbError.
DatabasePlace PlaceOfDatabase(const QString &database);

// What testing a database found.
enum class ConnectionOutcome {
    Connected,       // reached, and it holds this program's tables
    NotOurs,         // reached, but no database of this program
    FileMissing,     // no file at the path
    BadParameters,   // the server's parameters are not written as libpq takes them
    PasswordWritten, // the parameters carry a password
    Failed,          // it could not be opened: the description tells why
};

struct ConnectionTest
{
    ConnectionOutcome outcome = ConnectionOutcome::Failed;
    QString detail;      // the engine's or system's own words, for the details of the box
    QString description; // of a failure, in the words every window tells it with (DbError)
};

// Tries the database named as GetDatabase() names it, as the program would open it.
ConnectionTest TestDatabase(const QString &database);

// The chengyu.conf a new Database= goes to: with the portable marker the one beside
// the executable, else the user's, which wins over the system's.
QString DatabaseSettingFile(bool portable, const QString &executableFolder);
// The Database= value written in the file, as written; empty when there is none.
QString WrittenDatabaseSetting(const QString &file);
// The database a Database= value in the file names, as the program takes it.
QString DatabaseOfSetting(const QString &file, const QString &value);
// Writes "Database=value" into the file in place of the line there, keeping every
// other line; the file is made (0600) when missing. A value with a password is
// refused. Throws DbError.
void StoreDatabaseSetting(const QString &file, const QString &value);
