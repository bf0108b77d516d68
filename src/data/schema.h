#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class DataSource;

// Marks a database file as one of this program's (PRAGMA application_id).
constexpr int DatabaseApplicationId = 1129929292;

// The tables every window relies on.
QStringList SchemaTables();

// One object of a schema as sqlite_master holds it: type "table", "index", "view" or
// "trigger", its name, the table it belongs to and the statement that makes it.
struct SchemaObject
{
    QString type;
    QString name;
    QString table;
    QString sql;
};

// The schema this program makes, built once in memory from its own script: its
// user_version and its objects in the order they are made. Throws DbError.
struct SchemaReference
{
    int version = 0;
    QVector<SchemaObject> objects;
};
const SchemaReference &ProgramSchema();

// Makes a new database file: tables, views, triggers, indexes, the first
// administrator (编号 1, role 管理员) with the given password, hashed, and whatever
// `fill` adds through the new file's data source. All of it is one transaction in a
// temporary file beside `path`, which takes the name only when complete: a failure or
// a kill leaves no file under the name. Refuses to overwrite a file. A server database
// (IsServerDatabase) gets the same in one transaction, unless it holds our tables
// already. Throws DbError.
void CreateDatabaseFile(const QString &path, const QString &adminName, const QString &adminPassword,
                        const std::function<void(DataSource &)> &fill = {});
// Makes this program's tables, views and rules on a server connection, in the first
// schema of its search path, inside the caller's transaction. Throws DbError.
void CreateServerSchema(const QSqlDatabase &db);
// The same without the administrator: the schema and what `fill` adds, one
// transaction, into a new file or a server database without our tables.
void CreateDatabase(const QString &database, const std::function<void(DataSource &)> &fill);

// True when the file is a database marked as this program's, with its accounts
// table; false when it is empty, no database, or another program's. Throws DbError
// when the file cannot be read at all (missing, locked). A server database is ours
// when its accounts table carries our mark.
bool IsOurDatabaseFile(const QString &path);

// Empty when the file holds exactly the database this program makes, at its current
// version: the same tables, columns, views, triggers and indexes with the same
// definitions and nothing more, the rollback journal, sound pages and at least one
// account with the role 管理员. Otherwise why not, for the clerk. A file of an
// older version of this program is refused.
QString CheckDatabaseFile(const QString &path);
// The same, except that a file of an older version of this program is first
// upgraded in place (UpgradeSchema): meant for a private copy of a chosen file.
QString AdmitDatabaseFile(const QString &path);
