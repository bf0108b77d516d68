/*
 * Keeps a copy of the shop and empties a table, as two separate calls: EmptyTable() makes no copy
 * itself, so the caller has to run KeepShopBeforeClearing() first.
 */
#include "clearing.h"

#include "dberror.h"
#include "dbfile.h"
#include "dialect.h"
#include "places.h"
#include "serverbackup.h"
#include "sqlutil.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

const QString Occasion = QStringLiteral("清空前");

QString datedDumpName(const QString &folder)
{
    const QString stem = folder + QStringLiteral("/Data")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + Occasion;
    QString name = stem + QStringLiteral(".dump");
    // Counts up until a name is free: when the plain name and its "-2" both exist, n reaches 3 and
    // the name ends in "-3.dump".
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QStringLiteral("-%1.dump").arg(n);
    return name;
}

}

QString KeepShopBeforeClearing(const QString &folder)
{
    const QString database = GetDatabase();
    if (IsServerDatabase(database)) {
        const QString name = datedDumpName(folder);
        BackupServerDatabase(database, name);
        return name;
    }
    const QString kept = KeepDatedCopy(database, folder, Occasion);
    // Without a copy the clearing would go on as if the shop had been kept.
    if (kept.isEmpty())
        throw DbError(QStringLiteral("找不到数据库文件，无法备份：") + database, DbCode::CantOpen);
    return kept;
}

void EmptyTable(const QSqlDatabase &db, const QString &table)
{
    WriteTransaction write(db);
    RunPrepared(db, QStringLiteral("delete from ") + QuoteIdentifier(table));
    // A delete that throws never gets here, so nothing is committed.
    write.commit();
}
