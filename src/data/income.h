#pragma once

#include "money.h"
#include "searchquery.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <QtGlobal>

// A period of the statistics: a year, a month of it, or a day of that month.
struct StatisticsPeriod
{
    int year = 0;
    int month = 0; // 0: the whole year
    int day = 0;   // 0: the whole month; only with a month
};

// The period as one LIKE pattern over "yyyy-mm-dd" dates: "2010-%", "2010-03%", or
// the date itself.
QString PeriodPattern(const StatisticsPeriod &period);

// The dates the pattern can match, as from <= date < before: the pattern's text, and
// the next period's. Both end in a digit or the dash after one, so that the range
// holds in a collation that passes over dashes too. Put beside the LIKE it changes no
// row, and lets the engine read a date index in its order.
struct DateRange
{
    QString from;
    QString before;
};
DateRange PeriodRange(const StatisticsPeriod &period);

// A statistic's search for one period: its date column (the one it matches) held to
// the period's pattern and, which changes no row, to the period's range, so that the
// engine walks the date index from the period's first day in the list's order instead
// of from the journal's first, and counts the period on that index. The pattern is
// bound in the condition: the search then takes none of its own.
SearchQuery WithinPeriod(const QSqlDatabase &db, const SearchQuery &query, const StatisticsPeriod &period);

// The income of one step of a period: a day of a month, a month of a year, or the
// one day chosen.
struct IncomeStep
{
    int step = 0; // the day of the month or the month of the year
    Money rent;
    Money fees;
    Money paid;
};

// What "收入统计" gives for a period, read once in the order of its index: the rows
// of "收入查询" in the period, the three sums, and the same per day for a month and
// per month for a year (every step of the period in order, those without a row at 0;
// a day is one step). The steps add up to the sums. Throws DbError.
struct IncomeSummary
{
    int rows = 0;
    Money rent;
    Money fees;
    Money paid;
    QVector<IncomeStep> steps;
};
IncomeSummary SummariseIncome(const QSqlDatabase &db, const StatisticsPeriod &period);

// The statement SummariseIncome runs, with its values.
QString IncomeSummaryStatement(const QSqlDatabase &db);
QVariantList IncomeSummaryValues(const StatisticsPeriod &period);
