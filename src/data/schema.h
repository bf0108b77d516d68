#pragma once

#include <QString>
#include <QStringList>

// Marks a database file as one of this program's (PRAGMA application_id).
constexpr int DatabaseApplicationId = 1129929292;

// The tables and saved queries every window relies on.
QStringList SchemaTables();
QStringList SchemaViews();

// Makes a new database file: tables, views, triggers, indexes, and the first
// administrator (编号 1, role 管理员) with the given password, hashed. Refuses to
// overwrite a file; leaves nothing behind when it fails. Throws DbError.
void CreateDatabaseFile(const QString &path, const QString &adminName, const QString &adminPassword);

// Empty when the file is a sound database of this program, else why not (for the
// clerk). Opens the file read-only.
QString CheckDatabaseFile(const QString &path);
