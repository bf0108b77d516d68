#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Marks a database file as one of this program's (PRAGMA application_id).
constexpr int DatabaseApplicationId = 1129929292;

// The tables and saved queries every window relies on.
QStringList SchemaTables();
QStringList SchemaViews();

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

// Makes a new database file: tables, views, triggers, indexes, and the first
// administrator (编号 1, role 管理员) with the given password, hashed. Refuses to
// overwrite a file; leaves nothing behind when it fails. Throws DbError.
void CreateDatabaseFile(const QString &path, const QString &adminName, const QString &adminPassword);

// Empty when the file is a sound database of this program, else why not (for the
// clerk). Opens the file read-only.
QString CheckDatabaseFile(const QString &path);
