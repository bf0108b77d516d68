#pragma once

#include "money.h"

#include <QSqlDatabase>
#include <QString>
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

// The income of one step of a period: a day of a month, a month of a year, or the
// one day chosen.
struct IncomeStep
{
    int step = 0; // the day of the month or the month of the year
    Money rent;
    Money fees;
    Money paid;
};

// The sums of "收入统计" over the period, per day for a month and per month for a
// year, every step of the period in order, those without a row at 0; a day is one
// step. The steps add up to the sums of the whole period. Throws DbError.
QVector<IncomeStep> IncomeSteps(const QSqlDatabase &db, const StatisticsPeriod &period);
