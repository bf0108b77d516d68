#include "income.h"

#include "dberror.h"
#include "dialect.h"
#include "searchquery.h"
#include "sqlutil.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString TwoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// The number the two characters at `position` begin with, as the engine casts text to
// an integer: "3-" of "2010-3-5" is 3; none is 0.
int LeadingNumber(const QString &date, int position)
{
    int number = 0;
    for (const QChar c : date.mid(position, 2)) {
        if (c < u'0' || c > u'9')
            break;
        number = number * 10 + c.digitValue();
    }
    return number;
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

DateRange PeriodRange(const StatisticsPeriod &period)
{
    QString prefix = PeriodPattern(period);
    if (prefix.endsWith(QLatin1Char('%')))
        prefix.chop(1);
    StatisticsPeriod next = period;
    if (period.month == 0) {
        ++next.year;
    } else if (period.day > 0) {
        ++next.day;
    } else if (period.month == 12) {
        ++next.year;
        next.month = 1;
    } else {
        ++next.month;
    }
    QString before = PeriodPattern(next);
    if (before.endsWith(QLatin1Char('%')))
        before.chop(1);
    return {prefix, before};
}

SearchQuery WithinPeriod(const QSqlDatabase &db, const SearchQuery &query, const StatisticsPeriod &period)
{
    const DateRange range = PeriodRange(period);
    SearchQuery within = query;
    within.columns.clear();
    within.condition = DialectOf(db).inPeriod(QuoteIdentifier(query.columns.value(0)));
    within.values = {PeriodPattern(period), range.from, range.before};
    return within;
}

QString IncomeSummaryStatement(const QSqlDatabase &db)
{
    // The rows of 收入查询 and the sums of 收入统计, read from the journal itself: the
    // view joins only on unique keys, so it lists one row of each journal row.
    const Dialect &dialect = DialectOf(db);
    return QStringLiteral("select 日期, count(*), ") + dialect.sum(QStringLiteral("交纳租金")) + QStringLiteral(", ")
        + dialect.sum(QStringLiteral("注册会费")) + QStringLiteral(", ") + dialect.sum(QStringLiteral("交纳会费"))
        + QStringLiteral(" from 交易 where 日期 like ? and 日期 >= ? and 日期 < ? and (")
        + BaseOfView(QStringLiteral("收入查询")).condition + QStringLiteral(") group by 日期 order by 日期");
}

QVariantList IncomeSummaryValues(const StatisticsPeriod &period)
{
    const DateRange range = PeriodRange(period);
    return {PeriodPattern(period), range.from, range.before};
}

IncomeSummary SummariseIncome(const QSqlDatabase &db, const StatisticsPeriod &period)
{
    IncomeSummary summary;
    if (period.month == 0) {
        for (int month = 1; month <= 12; ++month)
            summary.steps.append(IncomeStep{month, {}, {}, {}});
    } else if (period.day == 0) {
        for (int day = 1; day <= QDate(period.year, period.month, 1).daysInMonth(); ++day)
            summary.steps.append(IncomeStep{day, {}, {}, {}});
    } else {
        summary.steps.append(IncomeStep{period.day, {}, {}, {}});
    }
    // A year's steps are the months, from the 6th character of the date; the others
    // the days, from the 9th.
    const int position = period.month == 0 ? 5 : 8;
    QSqlQuery days = RunPrepared(db, IncomeSummaryStatement(db), IncomeSummaryValues(period));
    while (days.next()) {
        const Money rent = Money::fromStored(days.value(2));
        const Money fees = Money::fromStored(days.value(3));
        const Money paid = Money::fromStored(days.value(4));
        summary.rows += days.value(1).toInt();
        summary.rent += rent;
        summary.fees += fees;
        summary.paid += paid;
        const int index = LeadingNumber(days.value(0).toString(), position) - summary.steps.first().step;
        // Only a date not written as "yyyy-mm-dd" falls outside; the chart cannot place it.
        if (index < 0 || index >= summary.steps.size())
            continue;
        IncomeStep &step = summary.steps[index];
        step.rent += rent;
        step.fees += fees;
        step.paid += paid;
    }
    if (days.lastError().isValid())
        throw DbError::fromSql(days.lastError());
    return summary;
}
