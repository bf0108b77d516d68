// bench_export [ROWS]: a year of income of ROWS journal rows (default 100 000) written
// to XLSX and to CSV through the code the windows use, with the time taken and the
// process's peak memory after each. The rows are read a chunk at a time, so the peak
// must not grow with the rows: compare a run of 10 000 rows with one of 1 000 000.

#include "export.h"
#include "journalfill.h"
#include "module1.h"
#include "queryresult.h"
#include "schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

void fillIncome(const QString &path, int rows)
{
    FillJournal(path, rows,
                "insert into 交易 (交易编号, 会员编号, 交纳会费, 日期, 备注) "
                "values (printf('JY%08d', ?1), printf('HY%06d', ?1 % 10000), 1.5 + ?1 % 50, "
                "date('2023-01-01', '+' || (?1 % 365) || ' days'), '冲值')");
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shop.mdb"));
    CreateDatabaseFile(path, QStringLiteral("admin"), QStringLiteral("bench"));
    fillIncome(path, rows);

    QueryResult income;
    income.setConnectionString(ConnectionStringFor(path));
    income.open(QStringLiteral("select * from 收入查询 where 日期 like ?"), {QStringLiteral("2023-%")});
    ExportRequest request;
    request.sheetName = QStringLiteral("收入统计");
    for (int column = 0; column < 8; ++column)
        request.columns.append({column, QStringLiteral("列%1").arg(column)});
    request.totals = {{QStringLiteral("交纳会费"), Money::fromYuan(income.total(QStringLiteral("交纳会费"))),
                       QStringLiteral("交纳会费")}};

    std::printf("%8s %10s %10s %12s %12s\n", "format", "rows", "seconds", "file (KB)", "peak (KB)");
    for (const ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Csv}) {
        const bool xlsx = format == ExportFormat::Xlsx;
        request.format = format;
        request.fileName = dir.filePath(xlsx ? QStringLiteral("收入.xlsx") : QStringLiteral("收入.csv"));
        QElapsedTimer timer;
        timer.start();
        ExportRows(income, request);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("%8s %10d %10.2f %12lld %12ld\n", xlsx ? "XLSX" : "CSV", income.count(), seconds,
                    QFileInfo(request.fileName).size() / 1024, peakKilobytes());
    }
    return 0;
}
