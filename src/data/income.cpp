#include "income.h"

#include "dberror.h"
#include "sqlutil.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString TwoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

}

QString PeriodPattern(const StatisticsPeriod &period)
{
    const QString year = QString::number(period.year) + QLatin1Char('-');
    if (period.month == 0)
        return year + QLatin1Char('%');
    const QString yearMonth = year + TwoDigits(period.month);
    if (period.day == 0)
        return yearMonth + QLatin1Char('%');
    return yearMonth + QLatin1Char('-') + TwoDigits(period.day);
}

QVector<IncomeStep> IncomeSteps(const QSqlDatabase &db, const StatisticsPeriod &period)
{
    QVector<IncomeStep> steps;
    if (period.month == 0) {
        for (int month = 1; month <= 12; ++month)
            steps.append(IncomeStep{month, {}, {}, {}});
    } else if (period.day == 0) {
        for (int day = 1; day <= QDate(period.year, period.month, 1).daysInMonth(); ++day)
            steps.append(IncomeStep{day, {}, {}, {}});
    } else {
        steps.append(IncomeStep{period.day, {}, {}, {}});
    }
    // A year's steps are the months, from the 6th character of the date; the others
    // the days, from the 9th.
    const int position = period.month == 0 ? 6 : 9;
    QSqlQuery rows = RunPrepared(db,
                                 QStringLiteral("select cast(substr(日期, %1, 2) as integer), total(交纳租金总计), "
                                                "total(注册会费总计), total(交纳会费总计) from 收入统计 "
                                                "where 日期 like ? group by 1")
                                     .arg(position),
                                 {PeriodPattern(period)});
    while (rows.next()) {
        const int index = rows.value(0).toInt() - steps.first().step;
        // Only a date not written as "yyyy-mm-dd" falls outside; the chart cannot place it.
        if (index < 0 || index >= steps.size())
            continue;
        IncomeStep &sums = steps[index];
        sums.rent += Money::fromStored(rows.value(1));
        sums.fees += Money::fromStored(rows.value(2));
        sums.paid += Money::fromStored(rows.value(3));
    }
    if (rows.lastError().isValid())
        throw DbError::fromSql(rows.lastError());
    return steps;
}
