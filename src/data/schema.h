#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class DataSource;

// Marks a database file as one of this program's (PRAGMA application_id).
constexpr int DatabaseApplicationId = 1129929292;

// The tables every window relies on.
QStringList SchemaTables();

// Makes a new database file: tables, views, triggers, indexes, the first
// administrator (编号 1, role 管理员) with the given password, hashed, and whatever
// `fill` adds through the new file's data source. All of it is one transaction in a
// temporary file beside `path`, which takes the name only when complete: a failure or
// a kill leaves no file under the name. Refuses to overwrite a file. Throws DbError.
void CreateDatabaseFile(const QString &path, const QString &adminName, const QString &adminPassword,
                        const std::function<void(DataSource &)> &fill = {});

// True when the file is a database marked as this program's, with its accounts
// table; false when it is empty, no database, or another program's. Throws DbError
// when the file cannot be read at all (missing, locked).
bool IsOurDatabaseFile(const QString &path);

// Empty when the file holds exactly the database this program makes, at its current
// version: the same tables, columns, views, triggers and indexes with the same
// definitions and nothing more, the rollback journal, sound pages and at least one
// account with the role 管理员. Otherwise why not, for the clerk.
QString CheckDatabaseFile(const QString &path);
