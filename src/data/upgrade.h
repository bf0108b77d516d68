#pragma once

#include <QSqlDatabase>

// The user_version of the schema this program makes.
int CurrentSchemaVersion();

// Brings a database of this program with an older user_version up to the current
// schema, in one transaction that keeps every row (and its rowid): tables whose
// definition changed are rebuilt, their indexes, views and triggers made anew.
// Where a stored row breaks a rule of the current schema, throws DbError naming the
// table and the row, and the file stays as it was. A file that is not a database of
// this program, or one that is current or newer, is left alone.
void UpgradeSchema(QSqlDatabase db);
