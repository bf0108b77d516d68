#pragma once

#include "money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

// The counter's rent and return. Each takes the calling window's connection and
// stores everything of one action in one transaction: all of it or nothing. The
// checks read the stored rows inside that transaction, so what is checked is what is
// written, and the counts move from what is stored, not from what a window showed.
// Failures throw DbError.

struct Rental
{
    enum class Outcome {
        Rented,
        NoAllowance, // the member has as many discs out as the type allows
        OutOfStock,  // no copy of the title is on the shelf
    };
    Outcome outcome = Outcome::Rented;
    QString transactionNumber; // of the "租出" row stored
    int borrowed = 0;          // the member's discs out, as stored now
    int allowance = 0;         // what the member may still rent
    int stock = 0;             // copies of the title on the shelf
};

// Rents one copy of the disc to the member on the given day. The allowance is checked
// before the stock. Then the stock falls by one, the disc's rental count and the
// member's count of discs out rise by one, and a "租出" row carrying the member type's
// daily rent is appended under the next transaction number, taken inside the
// transaction so that no other row can have taken it meanwhile.
Rental RentDisc(const QSqlDatabase &db, const QString &memberNumber, const QString &discNumber, const QDate &day);

// What a return costs.
struct ReturnAmounts
{
    int days = 1;  // charged: at least one
    Money rent;    // the daily rent times the days
    Money balance; // the account after the cash is paid in and the rent taken
};

// Calendar days from renting to returning, at least one: a disc back on the day it was
// rented, on the day after, or dated after the return is charged one day. Throws
// DbError when the rental date is no date.
int RentalDays(const QString &rentedOn, const QDate &returnDay);
// balance + cash - daily rent x days. The cash is not negative.
ReturnAmounts WorkOutReturn(const QString &rentedOn, Money dailyRent, Money balance, Money cash, const QDate &returnDay);

struct Return
{
    enum class Outcome {
        Returned,
        BalanceTooLow, // the account would not stay above zero; nothing is stored
    };
    Outcome outcome = Outcome::Returned;
    ReturnAmounts amounts;
};

// Returns the open rental with this transaction number on the given day, the member
// paying the cash into the account first. The amounts are worked out from the stored
// rental, rate and balance. The account must end above zero. The rental's own row
// becomes "归还" with the return date and the amounts; the stock rises by one, the
// member's count of discs out falls by one and the balance takes its new value, each
// table written itself in the one transaction. A rental already returned, or whose member is gone,
// is refused with DbError (DbCode::NotFound) and nothing changes; a rental whose disc
// was deleted is returned without a stock to raise.
Return ReturnDisc(const QSqlDatabase &db, const QString &transactionNumber, Money cash, const QDate &day);

// The years the journal's dates fall in: the first and the last year of "借出日期",
// "归还日期" and "日期"; both 0 for a journal without a date.
struct YearSpan
{
    int first = 0;
    int last = 0;
};
YearSpan JournalYears(const QSqlDatabase &db);
