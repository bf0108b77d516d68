/*
 * Numbers a new row from the list's last one: after 7 comes "8".
 */
#include "listnumber.h"

#include "datasource.h"

QString NextListNumber(DataSource &list)
{
    if (list.count() == 0)
        return QStringLiteral("1");
    list.moveLast();
    return QString::number(list.value(QStringLiteral("编号")).toLongLong() + 1);
}
