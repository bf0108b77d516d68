/*
 * Compares names without the blanks around them, using one SQL condition for both finding a name's
 * rows and checking for duplicates.
 */
#include "listname.h"

#include "datasource.h"
#include "sqlutil.h"

QString StoredName(const QString &typed)
{
    return typed.trimmed();
}

void OpenRowsNamed(DataSource &list, const QString &table, const QString &column, const QString &name)
{
    list.open(table, TrimmedEquals(column), {Blanks(), name});
}

bool NameTakenByAnother(const DataSource &list, const QString &table, const QString &column, const QString &name,
                        const QVariant &number)
{
    DataSource others;
    others.shareConnection(list);
    // The values bind by position: two for TrimmedEquals, then the number whose own row must not
    // count as a duplicate.
    others.openQuery(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + TrimmedEquals(column)
                         + QStringLiteral(" and 编号 <> ?"),
                     {Blanks(), name, number});
    return others.valueAt(0, 0).toInt() > 0;
}
