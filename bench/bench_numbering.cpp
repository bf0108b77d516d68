// bench_numbering [ROWS]: the next transaction number on a journal of ten rows and on
// one of ROWS rows (default 1 000 000, a shop of ten years), through the code the
// windows use, beside the same lookup run bare on the engine. The cost must not grow
// with the journal.

#include "datasource.h"
#include "journalfill.h"
#include "module1.h"
#include "recordnumber.h"
#include "schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

void fillJournal(const QString &path, int rows)
{
    FillJournal(path, rows,
                "insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 备注) "
                "values (printf('JY%08d', ?1), printf('HY%06d', ?1 % 10000), printf('DP%06d', ?1 % 20000), "
                "printf('%04d-%02d-%02d', 2016 + ?1 % 10, 1 + ?1 % 12, 1 + ?1 % 28), 1.5, '租出')");
}

template<typename F>
double medianMicroseconds(F &&run)
{
    std::vector<double> times;
    for (int i = 0; i < 101; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::nth_element(times.begin(), times.begin() + 50, times.end());
    return times[50];
}

double bareLookup(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const double t = medianMicroseconds([db] {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "select 交易编号 from 交易 order by rowid desc limit 1", -1, &s, nullptr);
        sqlite3_step(s);
        sqlite3_finalize(s);
    });
    sqlite3_close(db);
    return t;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int big = argc > 1 ? std::max(10, atoi(argv[1])) : 1000000;
    QTemporaryDir dir;
    std::printf("%10s %14s %14s %8s  %s\n", "rows", "program (us)", "bare SQL (us)", "ratio", "next number");
    for (const int rows : {10, big}) {
        const QString path = dir.filePath(QStringLiteral("shop%1.mdb").arg(rows));
        CreateDatabaseFile(path, QStringLiteral("admin"), QStringLiteral("bench"));
        fillJournal(path, rows);
        DataSource window;
        window.setConnectionString(ConnectionStringFor(path));
        QString next;
        const double program = medianMicroseconds([&] { next = NextRecordNumber(RecordNumberKind::Transaction, window); });
        const double bare = bareLookup(path);
        std::printf("%10d %14.1f %14.1f %8.2f  %s\n", rows, program, bare, program / bare, qPrintable(next));
    }
    return 0;
}
