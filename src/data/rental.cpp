/*
 * Carries out the rent and the return of a disc and finds the years the journal covers. Both
 * actions follow one pattern: open a WriteTransaction, read the stored rows, decide, and only then
 * write to the disc, member and journal tables and commit. A refusal the clerk can act on comes
 * back as an outcome, while a missing record is thrown. ReturnDisc leaves the arithmetic to
 * WorkOutReturn, which touches no database and can also serve to show the amounts beforehand.
 */
#include "rental.h"

#include "dberror.h"
#include "dialect.h"
#include "journalkind.h"
#include "recordnumber.h"
#include "sqlutil.h"
#include "today.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

DbError gone(const QString &what)
{
    return DbError(what, DbCode::NotFound);
}

// An amount as stored: exactly the fen it holds, or empty.
QVariant storedMoney(const QVariant &yuan)
{
    return yuan.isNull() ? QVariant() : Money::fromStored(yuan).stored();
}

}

Rental RentDisc(const QSqlDatabase &db, const QString &memberNumber, const QString &discNumber, const QDate &day)
{
    WriteTransaction transaction(db);
    Rental rental;

    QSqlQuery member = RunPrepared(db, QStringLiteral("select 借阅数量, 可借数量, 每日租金 from 会员查询 where 会员编号 = ?"),
                                   {memberNumber});
    if (!member.next())
        throw gone(QStringLiteral("会员“") + memberNumber + QStringLiteral("”已不存在"));
    const int borrowed = member.value(0).toInt();
    // A member whose type is gone has no allowance.
    const int limit = member.value(1).toInt();
    const QVariant dailyRent = member.value(2);
    // Finishing resets the statement, so no half-read cursor stays open on these rows while the
    // updates below run.
    member.finish();

    QSqlQuery disc = RunPrepared(db, QStringLiteral("select 库存数量 from 碟片 where 碟片编号 = ?"), {discNumber});
    if (!disc.next())
        throw gone(QStringLiteral("碟片“") + discNumber + QStringLiteral("”已不存在"));
    const int stock = disc.value(0).toInt();
    disc.finish();

    rental.borrowed = borrowed;
    // A null count or limit has been read as 0. The allowance can fall below zero when the member
    // holds more discs than the limit now permits, which is why the test is for less than one and
    // not for zero.
    rental.allowance = limit - borrowed;
    rental.stock = stock;
    // Both refusals come before the first update, so nothing has been written when they return.
    // The figures filled in above still tell the caller why.
    if (rental.allowance < 1) {
        rental.outcome = Rental::Outcome::NoAllowance;
        return rental;
    }
    if (stock < 1) {
        rental.outcome = Rental::Outcome::OutOfStock;
        return rental;
    }

    RunPrepared(db, QStringLiteral("update 碟片 set 库存数量 = 库存数量 - 1, 借出次数 = 借出次数 + 1 where 碟片编号 = ?"),
                {discNumber});
    RunPrepared(db, QStringLiteral("update 会员 set 借阅数量 = 借阅数量 + 1 where 会员编号 = ?"), {memberNumber});
    rental.transactionNumber = NextRecordNumber(RecordNumberKind::Transaction, db);
    RunPrepared(db,
                QStringLiteral("insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 备注) "
                               "values (?, ?, ?, ?, ?, ?)"),
                {rental.transactionNumber, memberNumber, discNumber, DateText(day), storedMoney(dailyRent),
                 StoredText(JournalKind::Rental)});
    transaction.commit();

    // Worked out from the values read above instead of being queried again: with 2 discs out of 5
    // allowed and 3 copies on the shelf, the result is 3 out, 2 still allowed and 2 copies left.
    rental.borrowed = borrowed + 1;
    rental.allowance = limit - rental.borrowed;
    rental.stock = stock - 1;
    return rental;
}

int RentalDays(const QString &rentedOn, const QDate &returnDay)
{
    const QDate rented = DateFromText(rentedOn);
    if (!rented.isValid())
        throw DbError(QStringLiteral("借出日期“") + rentedOn + QStringLiteral("”不是有效的日期"), DbCode::Mismatch);
    // Rented on 1 May and returned on 4 May counts 3 days; returned on 1 May gives 0 and a day
    // before that gives -1, both charged as 1.
    const qint64 days = rented.daysTo(returnDay);
    return days <= 0 ? 1 : int(days);
}

ReturnAmounts WorkOutReturn(const QString &rentedOn, Money dailyRent, Money balance, Money cash, const QDate &returnDay)
{
    ReturnAmounts amounts;
    amounts.days = RentalDays(rentedOn, returnDay);
    amounts.rent = dailyRent * amounts.days;
    // With a daily rent of 2.00 for 3 days, a balance of 5.00 and 2.00 in cash, the rent is 6.00
    // and 1.00 remains.
    amounts.balance = balance + cash - amounts.rent;
    return amounts;
}

Return ReturnDisc(const QSqlDatabase &db, const QString &transactionNumber, Money cash, const QDate &day)
{
    WriteTransaction transaction(db);
    Return result;

    QSqlQuery rental = RunPrepared(db,
                                   QStringLiteral("select 借出日期, 每日租金, 帐户余额, 会员编号, 碟片编号 from 出租查询 "
                                                  "where 交易编号 = ?"),
                                   {transactionNumber});
    if (!rental.next())
        throw gone(QStringLiteral("交易“") + transactionNumber + QStringLiteral("”不是未归还的出租"));
    const QString rentedOn = rental.value(0).toString();
    const Money dailyRent = Money::fromStored(rental.value(1));
    const Money balance = Money::fromStored(rental.value(2));
    const QString memberNumber = rental.value(3).toString();
    // Kept as a QVariant so that a null stays null: in SQL it equals no key, and the stock update
    // below then changes no row.
    const QVariant discNumber = rental.value(4);
    rental.finish();

    // Nobody's account to take the rent from.
    QSqlQuery member = RunPrepared(db, QStringLiteral("select 1 from 会员 where 会员编号 = ?"), {memberNumber});
    if (!member.next())
        throw gone(QStringLiteral("会员“") + memberNumber + QStringLiteral("”已不存在，不能归还"));
    member.finish();

    result.amounts = WorkOutReturn(rentedOn, dailyRent, balance, cash, day);
    // A balance of exactly zero is refused too: 4.00 plus 2.00 in cash less 6.00 rent does not
    // pass. No update has run yet at this point.
    if (result.amounts.balance <= Money()) {
        result.outcome = Return::Outcome::BalanceTooLow;
        return result;
    }

    const QString date = DateText(day);
    // The tables themselves, as the rent writes them; a rental whose disc was deleted
    // has no stock to raise.
    RunPrepared(db,
                QStringLiteral("update 交易 set 归还日期 = ?, 日期 = ?, 备注 = ?, 交纳租金 = ?, 交纳会费 = ? "
                               "where 交易编号 = ?"),
                {date, date, StoredText(JournalKind::Return), result.amounts.rent.stored(), cash.stored(),
                 transactionNumber});
    // A missing stock figure counts as zero, so the returned copy makes it 1; without coalesce the
    // sum would stay null.
    RunPrepared(db, QStringLiteral("update 碟片 set 库存数量 = coalesce(库存数量, 0) + 1 where 碟片编号 = ?"),
                {discNumber});
    // The count of discs out is held at zero or above, so a member whose stored count is already 0
    // does not end up with -1.
    RunPrepared(db,
                QStringLiteral("update 会员 set 借阅数量 = ")
                    + DialectOf(db).greater(QStringLiteral("借阅数量 - 1"), QStringLiteral("0"))
                    + QStringLiteral(", 帐户余额 = ? where 会员编号 = ?"),
                {result.amounts.balance.stored(), memberNumber});
    transaction.commit();
    return result;
}

YearSpan JournalYears(const QSqlDatabase &db)
{
    YearSpan span;
    for (const QString &column : {QStringLiteral("借出日期"), QStringLiteral("归还日期"), QStringLiteral("日期")}) {
        // Dates that start with a digit, read through the column's index at both ends.
        const QString name = QuoteIdentifier(column);
        const QString indexed = DialectOf(db).indexed(name);
        // The colon is the character right after '9', so the range holds the texts that begin with
        // a digit and leaves out nulls and empty texts.
        const QString range = QStringLiteral(" from 交易 where ") + indexed + QStringLiteral(" >= '0' and ")
            + indexed + QStringLiteral(" < ':' order by ") + indexed + QStringLiteral(" ");
        for (const QString &direction : {QStringLiteral("asc"), QStringLiteral("desc")}) {
            QSqlQuery end = RunPrepared(db, QStringLiteral("select ") + name + range + direction + QStringLiteral(" limit 1"));
            if (!end.next())
                continue;
            bool isYear = false;
            const QString text = end.value(0).toString();
            const int year = text.left(4).toInt(&isYear);
            // An end value without four leading digits adds nothing to the span; the column's
            // other end and the other columns are still read.
            if (!isYear || text.size() < 4)
                continue;
            // Zero marks a year not yet found. With dates from 2019 to 2023, the ascending read
            // sets both ends to 2019 and the descending one moves the last to 2023.
            if (span.first == 0 || year < span.first)
                span.first = year;
            if (year > span.last)
                span.last = year;
        }
    }
    return span;
}
