#include "catalogue.h"

#include "journalkind.h"
#include "sqlutil.h"

#include <QSqlQuery>
#include <QStringList>

DiscDeletion DeleteDisc(const QSqlDatabase &db, const QVariantMap &disc)
{
    const QVariant number = disc.value(QStringLiteral("碟片编号"));
    const QStringList compared{QStringLiteral("片名"), QStringLiteral("拼音简码"), QStringLiteral("主演"),
                               QStringLiteral("语言"), QStringLiteral("类别"),     QStringLiteral("价格"),
                               QStringLiteral("供货商"), QStringLiteral("入库日期")};
    QVariantList details;
    for (const QString &column : compared)
        details.append(disc.value(column));
    WriteTransaction transaction(db);
    QSqlQuery found = RunPrepared(db,
                                  QStringLiteral("select ") + HoldsValues(db, compared)
                                      + QStringLiteral(", exists (select 1 from 交易 where 碟片编号 = ? and 备注 = ?) "
                                                       "from 碟片 where 碟片编号 = ?"),
                                  details + QVariantList{number, StoredText(JournalKind::Rental), number});
    if (!found.next())
        return DiscDeletion::Gone;
    if (!found.value(0).toBool())
        return DiscDeletion::Changed;
    if (found.value(1).toBool())
        return DiscDeletion::CopiesOut;
    found.finish();
    RunPrepared(db, QStringLiteral("delete from 碟片 where 碟片编号 = ?"), {number});
    transaction.commit();
    return DiscDeletion::Deleted;
}
