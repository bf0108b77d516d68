#include "catalogue.h"

#include "sqlutil.h"

#include <QSqlQuery>

DiscDeletion DeleteDisc(const QSqlDatabase &db, const QString &discNumber)
{
    WriteTransaction transaction(db);
    QSqlQuery disc = RunPrepared(db,
                                 QStringLiteral("select exists (select 1 from 交易 where 碟片编号 = ? and 备注 = '租出') "
                                                "from 碟片 where 碟片编号 = ?"),
                                 {discNumber, discNumber});
    if (!disc.next())
        return DiscDeletion::Gone;
    if (disc.value(0).toBool())
        return DiscDeletion::CopiesOut;
    disc.finish();
    RunPrepared(db, QStringLiteral("delete from 碟片 where 碟片编号 = ?"), {discNumber});
    transaction.commit();
    return DiscDeletion::Deleted;
}
