/*
 * Reads one journal row back by its number and turns it into the data of a printed slip. ReadSlip
 * fetches the row with its member and disc in one query and takes the kind from the remark. The
 * kind then decides which columns fill the disc, the date and the money paid. For a return,
 * ChargedDays computes the days again from the two stored dates.
 */
#include "slip.h"

#include "dberror.h"
#include "rental.h"
#include "sqlutil.h"
#include "today.h"

#include <QSqlQuery>

namespace {

// The days a return charged, worked out as the return worked them out.
int ChargedDays(const QString &rentedOn, const QString &returnedOn)
{
    // The return date is parsed and checked here because RentalDays takes it as a QDate, but the
    // rental date as text.
    const QDate returned = DateFromText(returnedOn);
    if (!returned.isValid())
        throw DbError(QStringLiteral("归还日期“") + returnedOn + QStringLiteral("”不是有效的日期"), DbCode::Mismatch);
    return RentalDays(rentedOn, returned);
}

}

std::optional<SlipData> ReadSlip(const QSqlDatabase &db, const QString &transactionNumber)
{
    // Left joins keep the journal row when its member or disc is gone; inner joins would lose the
    // slip. The values are read by position below, so a column put into the middle of this list
    // shifts the later ones.
    QSqlQuery row = RunPrepared(db, QStringLiteral(
        "select 交易.交易编号, 交易.会员编号, 交易.碟片编号, 交易.借出日期, 交易.每日租金, 交易.归还日期, "
        "       交易.交纳租金, 交易.注册会费, 交易.交纳会费, 交易.日期, 交易.备注, "
        "       会员.会员编号 is not null, 会员.会员姓名, 会员.帐户余额, 碟片.片名 "
        "  from 交易 "
        "  left join 会员 on 会员.会员编号 = 交易.会员编号 "
        "  left join 碟片 on 碟片.碟片编号 = 交易.碟片编号 "
        " where 交易.交易编号 = ?"),
        {transactionNumber.trimmed().toUpper()});
    if (!row.next()) {
        // next() gives false both for no row and for a failed read; only the error tells them
        // apart.
        if (row.lastError().isValid())
            throw DbError::fromSql(row.lastError());
        return std::nullopt;
    }

    const QString remark = row.value(10).toString();
    const std::optional<JournalKind> kind = JournalKindOf(remark);
    if (!kind)
        throw DbError(QStringLiteral("交易记录的类别无法识别：") + remark, DbCode::Mismatch);

    SlipData slip;
    slip.kind = *kind;
    slip.transactionNumber = row.value(0).toString();
    slip.memberNumber = row.value(1).toString();
    slip.memberFound = row.value(11).toBool();
    slip.memberName = row.value(12).toString();
    slip.balance = Money::fromStored(row.value(13));

    if (slip.kind == JournalKind::Rental || slip.kind == JournalKind::Return) {
        SlipDisc disc;
        disc.number = row.value(2).toString();
        disc.title = row.value(14).toString();
        disc.dailyRent = Money::fromStored(row.value(4));
        disc.rentedOn = row.value(3).toString();
        if (slip.kind == JournalKind::Return) {
            disc.returnedOn = row.value(5).toString();
            disc.days = ChargedDays(disc.rentedOn, disc.returnedOn);
            disc.rent = Money::fromStored(row.value(6));
        }
        slip.discs.append(disc);
    }

    switch (slip.kind) {
    case JournalKind::Registration:
        slip.date = row.value(9).toString();
        slip.paid = Money::fromStored(row.value(7));
        break;
    case JournalKind::Rental:
        // A rental is dated by its rental date, and paid keeps its initial value.
        slip.date = row.value(3).toString();
        break;
    case JournalKind::Return:
        slip.date = row.value(9).toString();
        slip.paid = Money::fromStored(row.value(8));
        break;
    case JournalKind::Recharge:
        slip.date = row.value(9).toString();
        slip.paid = Money::fromStored(row.value(8));
        break;
    }
    return slip;
}
