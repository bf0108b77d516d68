/*
 * Runs one dated select through the caller's QueryResult, which must already be connected, since
 * its database chooses the SQL dialect for the day count.
 */
#include "overdue.h"

#include "dialect.h"
#include "queryresult.h"

void OpenOverdueRentals(QueryResult &result, const QDate &today, int days)
{
    // Dates are "yyyy-mm-dd" text, so an earlier date is a smaller text.
    const QString format = QStringLiteral("yyyy-MM-dd");
    // The first ? is today, the second the cutoff, so the two values must keep this order. For
    // 2024-03-10 and 3 days the cutoff is 2024-03-07: a rental of 03-06 is listed, one of 03-07 is
    // not. The left join keeps rentals without a member row.
    result.open(QStringLiteral("select 出租查询.会员编号 as 会员编号, 出租查询.会员姓名 as 会员姓名, 会员.会员电话 as 会员电话, "
                               "出租查询.碟片编号 as 碟片编号, 出租查询.片名 as 片名, 出租查询.借出日期 as 借出日期, ")
                               + DialectOf(result.database()).daysBetween(QStringLiteral("出租查询.借出日期"), QStringLiteral("?"))
                               + QStringLiteral(" as 借出天数 "
                               "from 出租查询 left join 会员 on 会员.会员编号 = 出租查询.会员编号 "
                               "where 出租查询.借出日期 < ? "
                               "order by 出租查询.借出日期, 出租查询.交易编号"),
                {today.toString(format), today.addDays(-days).toString(format)});
}
