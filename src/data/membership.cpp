/*
 * Registers, recharges and deletes members. Registering and recharging follow one order: open the
 * write transaction, read what is stored, check it, take the next numbers, write the member and
 * the journal row, and commit last. A refusal returns before the commit with its outcome set, so a
 * new check belongs ahead of the first write. Deleting is handed whole to DeleteAsRead with a rule
 * for this table.
 */
#include "membership.h"

#include "journalkind.h"
#include "numbers.h"
#include "recordnumber.h"
#include "sqlutil.h"

#include <QSqlQuery>

namespace {

QString DateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

}

Registration RegisterMember(const QSqlDatabase &db, const NewMember &member)
{
    Registration result;
    WriteTransaction transaction(db);
    // Should two types differ only in their outer spaces, the one with the lowest rowid sets the
    // fee.
    QSqlQuery type = RunPrepared(db,
                                 QStringLiteral("select 注册费用 from 会员类型 where ") + TrimmedEquals(QStringLiteral("会员类型"))
                                     + QStringLiteral(" order by rowid limit 1"),
                                 {Blanks(), member.type.trimmed()});
    if (!type.next()) {
        result.outcome = Registration::Outcome::UnknownType;
        return result;
    }
    result.registrationFee = Money::fromStored(type.value(0));
    // The fee is already copied out, so the select is ended here rather than left open under the
    // inserts and the commit.
    type.finish();
    if (!member.fee) {
        result.outcome = Registration::Outcome::MissingFee;
        return result;
    }
    const Money fee = *member.fee;
    // A fee equal to the registration fee is enough and gives a balance of 0; 50 paid against a
    // fee of 20 leaves 30.
    if (fee < result.registrationFee) {
        result.outcome = Registration::Outcome::FeeTooLow;
        return result;
    }
    result.balance = fee - result.registrationFee;
    result.memberNumber = NextRecordNumber(RecordNumberKind::Member, db);
    result.transactionNumber = NextRecordNumber(RecordNumberKind::Transaction, db);
    const QString date = DateText(member.date);

    QString columns = QStringLiteral("会员编号, 会员姓名, 性别, 会员住址, 会员电话, 帐户余额, 会员类型, 加入日期");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?");
    QVariantList values{result.memberNumber, member.name, member.sex, member.address, member.telephone,
                        result.balance.stored(), member.type, date};
    // Columns, marks and values grow together: the ninth of each is added here or not at all, as
    // values are bound by position.
    if (member.writeBorrowCount) {
        columns += QStringLiteral(", 借阅数量");
        marks += QStringLiteral(", ?");
        values.append(0);
    }
    RunPrepared(db, QStringLiteral("insert into 会员 (") + columns + QStringLiteral(") values (") + marks
                        + QLatin1Char(')'),
                values);
    // The journal takes the whole fee, 50 in the example above, while the member's row holds only
    // the 30 left.
    RunPrepared(db,
                QStringLiteral("insert into 交易 (交易编号, 会员编号, 注册会费, 备注, 日期) values (?, ?, ?, ?, ?)"),
                {result.transactionNumber, result.memberNumber, fee.stored(), StoredText(JournalKind::Registration), date});
    transaction.commit();
    return result;
}

Recharge RechargeMember(const QSqlDatabase &db, const QString &memberNumber, Money amount, const QDate &date)
{
    Recharge result;
    WriteTransaction transaction(db);
    QSqlQuery stored = RunPrepared(db, QStringLiteral("select 帐户余额 from 会员 where 会员编号 = ?"), {memberNumber});
    if (!stored.next()) {
        result.outcome = Recharge::Outcome::MemberGone;
        return result;
    }
    // The balance is read inside the transaction that writes it back, not taken from what a window
    // shows, so a change stored in between is not overwritten.
    const Money balance = Money::fromStored(stored.value(0)) + amount;
    stored.finish();
    // The limit itself is allowed: 999 990 and 10 pass, 999 990 and 20 are refused.
    if (balance > Money::limit()) {
        result.outcome = Recharge::Outcome::BadAmount;
        result.message = NumberRuleMessage(QStringLiteral("帐户余额"), NumberKind::Money);
        return result;
    }
    result.balance = balance;
    result.transactionNumber = NextRecordNumber(RecordNumberKind::Transaction, db);
    RunPrepared(db, QStringLiteral("update 会员 set 帐户余额 = ? where 会员编号 = ?"), {balance.stored(), memberNumber});
    RunPrepared(db,
                QStringLiteral("insert into 交易 (交易编号, 会员编号, 交纳会费, 日期, 备注) values (?, ?, ?, ?, ?)"),
                {result.transactionNumber, memberNumber, amount.stored(), DateText(date),
                 StoredText(JournalKind::Recharge)});
    transaction.commit();
    return result;
}

Deletion DeleteMember(const QSqlDatabase &db, const QVariantMap &member)
{
    // A column that rentals or recharges write must stay out of the compared details, or each of
    // them would make the member look changed to a window that read it earlier.
    static const DeletionRule rule{QStringLiteral("会员"),
                                   QStringLiteral("会员编号"),
                                   {QStringLiteral("会员姓名"), QStringLiteral("性别"), QStringLiteral("会员类型"),
                                    QStringLiteral("会员住址"), QStringLiteral("会员电话"), QStringLiteral("加入日期")},
                                   QStringLiteral("借阅数量 > 0")};
    return DeleteAsRead(db, rule, member);
}
