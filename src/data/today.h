#pragma once

#include <QDate>
#include <QString>

// Today's date from the computer's clock, read each time it is asked for: a window
// left open past midnight dates what it stores on the new day.
QDate Today();
// Test seam: tests fix the day. An invalid date gives the clock back.
void SetToday(const QDate &day);

// "yyyy-mm-dd", as every date is stored.
QString DateText(const QDate &day);
// A stored date; an invalid QDate when the text is not one.
QDate DateFromText(const QString &text);
