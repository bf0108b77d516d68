#pragma once

#include "deletion.h"
#include "money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The counter's member actions. Each takes the calling window's connection and
// stores its rows in one transaction of its own: all of them or none. A failure of
// the database throws DbError, with nothing stored.

// A new member as the add-member window gives it.
struct NewMember
{
    QString name;
    QString sex;
    QString address;
    QString telephone;
    QString type;          // the member type as the list shows it
    std::optional<Money> fee; // the amount paid now; none when none was given
    bool writeBorrowCount; // false: the column's default applies
    QDate date;
};

struct Registration
{
    enum class Outcome {
        Stored,
        UnknownType, // no member type has that name (deleted or renamed meanwhile)
        MissingFee,
        FeeTooLow,   // below the type's registration fee
    };
    Outcome outcome = Outcome::Stored;
    QString memberNumber;      // the numbers the rows were stored under
    QString transactionNumber;
    Money registrationFee; // the type's, once it was found
    Money balance;
};

// Registers a member: finds the type by its name without the spaces at both ends,
// checks the fee against the type's registration fee, and stores the 会员 row with
// the fee less that registration fee as its balance, and the 注册 row with the whole
// fee. Both numbers are the next ones when the rows are stored, so a number another
// window took meanwhile is never stored twice. Anything but Stored stores nothing.
Registration RegisterMember(const QSqlDatabase &db, const NewMember &member);

struct Recharge
{
    enum class Outcome {
        Stored,
        MemberGone, // the member was deleted meanwhile
        BadAmount,  // the balance would pass the limit; see `message`
    };
    Outcome outcome = Outcome::Stored;
    Money balance; // the new balance
    QString transactionNumber; // of the 冲值 row stored
    QString message;
};

// Adds the amount to the member's balance as stored now and journals it as 冲值
// under the next transaction number, taken when the row is stored: a number another
// window took meanwhile is never stored twice.
Recharge RechargeMember(const QSqlDatabase &db, const QString &memberNumber, Money amount, const QDate &date);

// Deletes the member as it was read (deletion.h), and only that 会员 row. The row must
// still hold the details read, all but the balance and the discs out, which rentals
// and recharges change. A member with discs out (counted or in the journal) stays
// (StillOut).
Deletion DeleteMember(const QSqlDatabase &db, const QVariantMap &member);
