/*
 * Registers the overdue list, on rentals written straight into the transactions table so that each
 * can start on a chosen day in the past. The window is built after the rows are in.
 */
#include "FrmYuQi.h"
#include "gallery.h"
#include "module1.h"
#include "sqlutil.h"

#include <QDate>

namespace {

// Three demo members keep discs, three of them too long.
QWidget *overdueList()
{
    Connection connection(GetConnectionString());
    const QString rental = QStringLiteral("insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 备注) "
                                          "values (?, ?, ?, ?, 1.5, '租出')");
    // The disc out for 2 days is the one not overdue; those out for 9, 12 and 31 days are.
    const struct
    {
        const char *number, *member, *disc;
        int daysAgo;
    } rentals[] = {{"JY90000001", "HY000001", "DP000002", 12},
                   {"JY90000002", "HY000002", "DP000004", 31},
                   {"JY90000003", "HY000003", "DP000001", 2},
                   {"JY90000004", "HY000001", "DP000005", 9}};
    // Dates count back from the current day, so the list looks alike whenever the gallery runs.
    for (const auto &row : rentals)
        RunPrepared(connection.database(), rental,
                    {QString::fromLatin1(row.number), QString::fromLatin1(row.member), QString::fromLatin1(row.disc),
                     QDate::currentDate().addDays(-row.daysAgo).toString(QStringLiteral("yyyy-MM-dd"))});
    return new FrmYuQi;
}

}

GALLERY_SHOT(FrmYuQi, overdueList)
