#pragma once

#include <QString>
#include <QVariant>

class DataSource;

// The names of the four list editors (member types, languages, categories,
// suppliers) are stored without the blanks around them, and a name is taken when a
// row carries it with or without such blanks (rows stored by an earlier version may).

// The name as it is stored: the typed text without the blanks around it.
QString StoredName(const QString &typed);

// Opens on `list` the rows of `table` that carry `name` in `column`.
void OpenRowsNamed(DataSource &list, const QString &table, const QString &column, const QString &name);

// Whether a row other than the one numbered `number` carries `name`; asked on the
// connection of `list`. Throws DbError.
bool NameTakenByAnother(const DataSource &list, const QString &table, const QString &column, const QString &name,
                        const QVariant &number);
