#include "listname.h"

#include "datasource.h"

namespace {

// Every character QString::trimmed() removes, for the engine's trim().
QString blanks()
{
    static const QString characters = [] {
        QString found;
        for (char16_t c = 0; c < 0xffff; ++c) {
            if (QChar(c).isSpace())
                found.append(QChar(c));
        }
        return found;
    }();
    return characters;
}

QString sameName(const QString &column)
{
    return QStringLiteral("trim(") + column + QStringLiteral(", ?) = ?");
}

}

QString StoredName(const QString &typed)
{
    return typed.trimmed();
}

void OpenRowsNamed(DataSource &list, const QString &table, const QString &column, const QString &name)
{
    list.open(table, sameName(column), {blanks(), name});
}

bool NameTakenByAnother(const DataSource &list, const QString &table, const QString &column, const QString &name,
                        const QVariant &number)
{
    DataSource others;
    others.shareConnection(list);
    others.openQuery(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + sameName(column)
                         + QStringLiteral(" and 编号 <> ?"),
                     {blanks(), name, number});
    return others.valueAt(0, 0).toInt() > 0;
}
