#pragma once

#include <QDate>

class QueryResult;

// Opens the rentals still out on `today` for more than `days` days, the oldest first:
// 会员编号, 会员姓名, 会员电话, 碟片编号, 片名, 借出日期 and 借出天数 (whole days since
// the rental). Throws DbError.
void OpenOverdueRentals(QueryResult &result, const QDate &today, int days);
