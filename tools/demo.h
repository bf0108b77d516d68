#pragma once

#include <QString>

// Reference data a newcomer can try every window with: member types, languages,
// categories, suppliers, discs and members with their registration rows. Written
// through the program's own data sources. Throws DbError.
void AddDemoData(const QString &databasePath);
