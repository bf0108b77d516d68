#pragma once

#include "money.h"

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

// The dates the pattern can match, as lo <= date < hi in the column's own collation:
// the pattern's text with its last character raised for hi. Put beside the LIKE it
// changes no row, and lets the engine read a binary date index in its order.
struct DateRange
{
    QString from;
    QString before;
};
DateRange PeriodRange(const StatisticsPeriod &period);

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
