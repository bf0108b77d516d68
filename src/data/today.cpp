/*
 * Supplies the current day, which a fixed one can override, and turns dates into text and back.
 */
#include "today.h"

namespace {

QDate &fixedDay()
{
    // Starts as a null, invalid date, so the clock answers until a day is set.
    static QDate day;
    return day;
}

}

QDate Today()
{
    return fixedDay().isValid() ? fixedDay() : QDate::currentDate();
}

void SetToday(const QDate &day)
{
    fixedDay() = day;
}

QString DateText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate DateFromText(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}
