#pragma once

#include <QString>

class DataSource;

// Reference data a newcomer can try every window with: member types, languages,
// categories, suppliers, discs and members with their registration rows. Written
// through the program's own data sources, in one transaction. Throws DbError.
void AddDemoData(const QString &databasePath);
// The same through `db`, inside the caller's transaction.
void AddDemoData(DataSource &db);
