// bench_serverrestore [ROWS]: a shop on a throwaway PostgreSQL cluster with ROWS journal
// rows (default 200 000) backed up and restored through the code the backup window
// uses, with the time each takes and the dump's size. The restore includes its dump of
// the shop as it was, so it takes about one backup more than its own work.

#include "dbfile.h"
#include "module1.h"
#include "pgcluster.h"
#include "schema.h"
#include "serverbackup.h"
#include "sqlutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 200000;
    PgCluster cluster;
    cluster.createDatabase(QStringLiteral("shop"));
    const QString shop = cluster.database(QStringLiteral("shop"));
    CreateDatabaseFile(shop, QStringLiteral("admin"), QStringLiteral("bench"));
    {
        Connection connection(shop);
        RunPrepared(connection.database(),
                    QStringLiteral("insert into 交易 (交易编号, 会员编号, 交纳会费, 日期, 备注) "
                                   "select 'JY' || lpad(i::text, 8, '0'), 'HY' || lpad((i % 10000)::text, 6, '0'), "
                                   "1.5 + i % 50, to_char(date '2023-01-01' + i % 365, 'YYYY-MM-DD'), '冲值' "
                                   "from generate_series(1, ?) as i"),
                    {rows});
    }
    QTemporaryDir folder;
    const QString dump = folder.filePath(QStringLiteral("Data.dump"));

    QElapsedTimer clock;
    clock.start();
    BackupServerDatabase(shop, dump);
    const double backup = clock.nsecsElapsed() / 1e9;
    clock.restart();
    const RestoreOutcome outcome = RestoreServerDatabase(dump, shop, folder.path());
    const double restore = clock.nsecsElapsed() / 1e9;
    if (!outcome.refusal.isEmpty()) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(outcome.refusal));
        return 1;
    }
    std::printf("%10s %12s %12s %12s\n", "rows", "dump (KB)", "backup (s)", "restore (s)");
    std::printf("%10d %12lld %12.2f %12.2f\n", rows, QFileInfo(dump).size() / 1024, backup, restore);
    return 0;
}
