#pragma once

#include "journalkind.h"
#include "money.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What a slip tells of one journal row, read back by its transaction number so that
// any transaction can be printed again.

struct SlipDisc
{
    QString number;
    QString title;      // empty when the disc was deleted since
    Money dailyRent;
    QString rentedOn;
    QString returnedOn; // returns only
    int days = 0;       // returns only: the days charged
    Money rent;         // returns only: the rent charged
};

struct SlipData
{
    JournalKind kind = JournalKind::Rental;
    QString transactionNumber;
    QString date; // the day of the transaction
    QString memberNumber;
    bool memberFound = false; // false when the member was deleted since
    QString memberName;
    QList<SlipDisc> discs;
    // Paid in: the whole amount at a registration, the recharge, the cash at a return.
    Money paid;
    // The member's balance as stored now: right after the transaction it is the
    // balance after it.
    Money balance;
};

// The journal row with this number, its member and its disc; blanks around the number
// and its letter case do not matter. Empty when no row has the number. Throws DbError
// when the row cannot be read or is not one of the four kinds.
std::optional<SlipData> ReadSlip(const QSqlDatabase &db, const QString &transactionNumber);
