/*
 * Exercises RegisterMember, RechargeMember and DeleteMember against a shop database that each test
 * sets up for itself. A test puts rows in directly through TestShop, runs the action on a
 * Counter's connection, then checks the returned outcome and the rows left in 会员 and 交易. The tests
 * hold the actions to three rules: a member change and its journal row are stored together or not
 * at all, numbers follow the rows present at that moment, and a refusal changes nothing. The shop
 * is created before any Counter or Read, which both take their connection string from
 * GetConnectionString().
 */
#include "datasource.h"
#include "dberror.h"
#include "membership.h"
#include "module1.h"
#include "money.h"
#include "numbers.h"
#include "recordnumber.h"
#include "dberrors.h"
#include "shoprows.h"
#include "testmain.h"
#include "testshop.h"

#include <memory>

Q_DECLARE_METATYPE(Registration::Outcome)
Q_DECLARE_METATYPE(Deletion)

namespace {

// Fixed, so that the expected rows can spell the date out as 2024-03-05.
const QDate Day(2024, 3, 5);

// The window's connection, as the actions are given it.
struct Counter
{
    DataSource connection;
    Counter() { connection.setConnectionString(GetConnectionString()); }
    QSqlDatabase db() const { return connection.database(); }
};

// The fourth value is the registration fee the tests count on: 0 for 普通, 20 for 银卡, 50 for 金卡 and
// 30 for 白金卡. The last two names are stored with blanks around them, plain spaces for one, an
// ideographic space and a tab for the other, and the tests look them up without.
void addTypes(const TestShop &shop)
{
    shop.exec(QStringLiteral("insert into 会员类型 values (1, '普通', 1.5, 0, 3), (2, '银卡', 1, 20, 5), "
                             "(3, ' 金卡 ', 0.5, 50, 8), (4, ?, 0.5, 30, 8)"),
              {QVariant(QString(QChar(0x3000)) + QStringLiteral("白金卡\t"))});
}

// The fee as the window hands it on: read from what was typed, none when nothing was.
NewMember member(const QString &type, const QString &fee, bool writeBorrowCount = true)
{
    // An empty text leaves this without a value, which is not the same as 0: for 银卡 it gives
    // MissingFee, while "0" is a valid fee for 普通.
    std::optional<Money> paid;
    if (!fee.isEmpty())
        paid = ParseMoney(QStringLiteral("会费"), fee).value;
    return {QStringLiteral("王芳"), QStringLiteral("女"), QStringLiteral("解放大道66号"), QStringLiteral("13800000003"),
            type, paid, writeBorrowCount, Day};
}

// The parsed value is taken without looking at whether parsing succeeded, so the data rows may
// hold only well-formed amounts.
Money Yuan(const QString &amount)
{
    return ParseMoney(QStringLiteral("冲值金额"), amount).value;
}

// Both queries select every column, so the expected strings follow the tables' column order. The
// expected strings join the columns with | and write a null as NULL; a new or moved column means
// changing them.
const QString Members = QStringLiteral("select * from 会员 order by rowid");
const QString Journal = QStringLiteral("select * from 交易 order by rowid");

// The member as a window's search read it.
std::unique_ptr<DataSource> Read(const QString &number)
{
    // The caller keeps this object while later statements change the table.
    // onlyTheMemberAsReadIsDeleted needs its currentValues() to give the row as it stood here, not
    // as it stands after the update.
    auto found = std::make_unique<DataSource>();
    found->setConnectionString(GetConnectionString());
    found->open(QStringLiteral("会员"), QStringLiteral("会员编号 = ?"), {number});
    return found;
}

// Writes the row without going through RegisterMember, so no 注册 row appears in the journal. The
// type is 银卡 even in tests that never call addTypes: recharging and deleting are run there without
// any type rows.
void addMember(const TestShop &shop, const QString &number, double balance, int out = 0)
{
    AddMemberRow(shop, {number, QStringLiteral("李强"), QStringLiteral("男"), QStringLiteral("银卡"),
                        QStringLiteral("人民路8号"), QStringLiteral("139"), balance, out, QStringLiteral("2024-01-02")});
}

}

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row it added. Since every run has its own shop, rows can be added or reordered freely.
class TestMembership : public QObject
{
    Q_OBJECT

private slots:
    void registrationKeepsTheFeeLessTheTypesFee_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("balance");
        QTest::newRow("fee equal to the registration fee") << "银卡" << "20" << "0";
        QTest::newRow("fee above it") << "银卡" << "100" << "80";
        // As doubles, 20.3 - 20 comes out near 0.3000000000000007, so this row fails if the
        // balance is worked out in floating point and not in whole fen.
        QTest::newRow("fraction, exact in fen") << "银卡" << "20.3" << "0.3";
        QTest::newRow("no registration fee, nothing paid") << "普通" << "0" << "0";
        QTest::newRow("type found without its blanks") << "金卡" << "50" << "0";
        QTest::newRow("blanks other than spaces") << "白金卡" << "30" << "0";
    }
    void registrationKeepsTheFeeLessTheTypesFee()
    {
        QFETCH(QString, type);
        QFETCH(QString, fee);
        QFETCH(QString, balance);
        TestShop shop;
        addTypes(shop);
        Counter counter;
        const Registration stored = RegisterMember(counter.db(), member(type, fee));
        QCOMPARE(stored.outcome, Registration::Outcome::Stored);
        QCOMPARE(stored.memberNumber, QStringLiteral("HY000001"));
        QCOMPARE(stored.transactionNumber, QStringLiteral("JY00000001"));
        QCOMPARE(stored.balance.text(), balance);
        // The member row carries the type as it was handed in: for 金卡 that is the name without the
        // blanks its own type row has.
        QCOMPARE(shop.rows(Members), QStringList{u"HY000001|王芳|女|" + type + u"|解放大道66号|13800000003|" + balance
                                                 + u"|0|2024-03-05"});
        // The journal keeps the whole fee and the member row only what is left of it: for 银卡 with
        // 100 paid, 100 here and 80 as the balance. The null after the fee is the column a
        // recharge fills.
        QCOMPARE(shop.rows(Journal),
                 QStringList{u"JY00000001|HY000001|NULL|NULL|NULL|NULL|NULL|" + fee + u"|NULL|2024-03-05|注册"});
    }

    void bothWaysOfAddingLeaveNoDiscsOut_data()
    {
        QTest::addColumn<bool>("writeBorrowCount");
        QTest::newRow("written") << true;
        QTest::newRow("the column's default") << false;
    }
    // Both ways must end in the same stored value, because the row is read back without regard to
    // how the count got there.
    void bothWaysOfAddingLeaveNoDiscsOut()
    {
        QFETCH(bool, writeBorrowCount);
        TestShop shop;
        addTypes(shop);
        Counter counter;
        QCOMPARE(RegisterMember(counter.db(), member(QStringLiteral("银卡"), QStringLiteral("20"), writeBorrowCount)).outcome,
                 Registration::Outcome::Stored);
        QCOMPARE(shop.scalar(QStringLiteral("select 借阅数量 from 会员")).toInt(), 0);
        // Stored as a number, not as the text "0".
        const QVariant stored = shop.scalar(QStringLiteral("select 借阅数量 from 会员"));
        // toInt() above would turn the text "0" into 0 as well, so only the type of the value
        // tells the two apart. Either integer width will do.
        QVERIFY2(stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Int, stored.typeName());
    }

    // Numbers have to come from the tables at the moment of storing. Three registrations use up 1
    // to 3, rows put in from outside take 4 in each table, and the next registration must get 5 in
    // both. A counter kept in memory would hand out 4 again.
    void numbersAreTheNextOnesWhenTheRowsAreStored()
    {
        TestShop shop;
        addTypes(shop);
        Counter counter;
        QStringList numbers;
        for (int i = 0; i < 3; ++i) {
            const Registration stored = RegisterMember(counter.db(), member(QStringLiteral("银卡"), QStringLiteral("30")));
            numbers << stored.memberNumber + u'/' + stored.transactionNumber;
        }
        QCOMPARE(numbers, (QStringList{u"HY000001/JY00000001"_qs, u"HY000002/JY00000002"_qs, u"HY000003/JY00000003"_qs}));
        // Rows stored meanwhile by other windows: a recharge and a member of another copy.
        shop.exec(QStringLiteral("insert into 交易 (交易编号, 会员编号, 交纳会费, 备注) values ('JY00000004', 'HY000001', 5, '冲值')"));
        addMember(shop, QStringLiteral("HY000004"), 0);
        const Registration next = RegisterMember(counter.db(), member(QStringLiteral("银卡"), QStringLiteral("30")));
        QCOMPARE(next.memberNumber, QStringLiteral("HY000005"));
        QCOMPARE(next.transactionNumber, QStringLiteral("JY00000005"));
        // Three registered, one added directly and one more registered make five different
        // numbers.
        QCOMPARE(shop.scalar(QStringLiteral("select count(distinct 会员编号) from 会员")).toInt(), 5);
    }

    void refusedRegistrationsStoreNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<Registration::Outcome>("outcome");
        QTest::addColumn<double>("registrationFee");
        using O = Registration::Outcome;
        // A fee that is not an amount never reaches the action: the window refuses it
        // (TestNumbers::typedMoney).
        QTest::newRow("type deleted meanwhile") << "钻石卡" << "100" << O::UnknownType << 0.0;
        // Both the type and the fee are wrong here; the unknown type is what gets reported, so it
        // takes precedence over the missing fee.
        QTest::newRow("unknown type with no fee") << "钻石卡" << "" << O::UnknownType << 0.0;
        QTest::newRow("no fee") << "银卡" << "" << O::MissingFee << 20.0;
        QTest::newRow("below the registration fee") << "银卡" << "10" << O::FeeTooLow << 20.0;
        QTest::newRow("a fen below it") << "银卡" << "19.99" << O::FeeTooLow << 20.0;
        // If a type that is not found were treated as one with a registration fee of 0, a fee of 0
        // would be enough and the member would be stored.
        QTest::newRow("never a fee compared with 0") << "钻石卡" << "0" << O::UnknownType << 0.0;
    }
    void refusedRegistrationsStoreNothing()
    {
        QFETCH(QString, type);
        QFETCH(QString, fee);
        QFETCH(Registration::Outcome, outcome);
        QFETCH(double, registrationFee);
        TestShop shop;
        addTypes(shop);
        Counter counter;
        const Registration refused = RegisterMember(counter.db(), member(type, fee));
        QCOMPARE(refused.outcome, outcome);
        // A refusal over the fee still reports what the type asks for, 20 for 银卡; with an unknown
        // type it stays 0.
        QCOMPARE(refused.registrationFee.yuan(), registrationFee);
        QVERIFY(shop.rows(Members).isEmpty());
        QVERIFY(shop.rows(Journal).isEmpty());
        // The connection is free for the next action.
        QCOMPARE(RegisterMember(counter.db(), member(QStringLiteral("银卡"), QStringLiteral("20"))).outcome,
                 Registration::Outcome::Stored);
    }

    // The next number follows the row inserted last, not the highest one. JY00000002 goes in
    // before JY00000001, so the next is 1 + 1 = 2, which is taken, and the insert fails as a
    // duplicate.
    void aFailedJournalRowTakesTheMemberRowBack()
    {
        TestShop shop;
        addTypes(shop);
        // The journal's last row carries a number that is taken already: the 注册 row fails.
        shop.exec(QStringLiteral("insert into 交易 (交易编号, 备注) values ('JY00000002', '冲值'), ('JY00000001', '冲值')"));
        Counter counter;
        const auto error = ThrownDbError([&] {
            RegisterMember(counter.db(), member(QStringLiteral("银卡"), QStringLiteral("20")));
        });
        // QVERIFY2 leaves the test when it fails, so the error is not dereferenced below if
        // nothing was thrown.
        QVERIFY2(error, "the duplicate number was stored");
        QVERIFY(error->isDuplicate());
        QVERIFY(shop.rows(Members).isEmpty());
        QCOMPARE(shop.rows(Journal).size(), 2);
    }

    void textIsStoredExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << "O'Brien \"老王\"";
        QTest::newRow("wildcards") << "100%_王";
        QTest::newRow("sql") << "'); drop table 会员; --";
        // The emoji lies outside the basic plane and takes two UTF-16 units, so handling the text
        // unit by unit could split it.
        QTest::newRow("emoji") << "王🙂芳";
        QTest::newRow("longest address") << QString(40, QChar(u'址'));
    }
    void textIsStoredExactly()
    {
        QFETCH(QString, text);
        TestShop shop;
        addTypes(shop);
        Counter counter;
        NewMember odd = member(QStringLiteral("银卡"), QStringLiteral("20"));
        // One text goes into three columns, so each row checks name, address and telephone
        // together.
        odd.name = odd.address = odd.telephone = text;
        QCOMPARE(RegisterMember(counter.db(), odd).outcome, Registration::Outcome::Stored);
        QCOMPARE(shop.rows(QStringLiteral("select 会员姓名, 会员住址, 会员电话 from 会员")),
                 QStringList{text + u'|' + text + u'|' + text});
    }

    void rechargeAddsToTheStoredBalance_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("balance");
        QTest::newRow("80 and 20") << 80.0 << "20" << "100";
        // A recharge of 0 is accepted and still writes its journal row, with 0 as the amount.
        QTest::newRow("nothing paid") << 80.0 << "0" << "80";
        // Added as doubles, 0.1 and 0.2 give 0.30000000000000004; the text of the balance has to
        // be 0.3.
        QTest::newRow("fractions stay exact") << 0.1 << "0.2" << "0.3";
        // The limit itself is allowed: 999999.5 + 0.5 is exactly 1000000.
        QTest::newRow("up to the limit") << 999999.5 << "0.5" << "1000000";
    }
    void rechargeAddsToTheStoredBalance()
    {
        QFETCH(double, stored);
        QFETCH(QString, amount);
        QFETCH(QString, balance);
        TestShop shop;
        addMember(shop, QStringLiteral("HY000001"), stored);
        Counter counter;
        const Recharge done
            = RechargeMember(counter.db(), QStringLiteral("HY000001"), Yuan(amount), Day);
        QCOMPARE(done.outcome, Recharge::Outcome::Stored);
        QCOMPARE(done.balance.text(), balance);
        // QCOMPARE is fuzzy on doubles, so this shows that the stored and returned balances agree;
        // exactness is checked by the text above.
        QCOMPARE(shop.scalar(QStringLiteral("select 帐户余额 from 会员")).toDouble(), done.balance.yuan());
        QCOMPARE(shop.rows(Journal),
                 QStringList{u"JY00000001|HY000001|NULL|NULL|NULL|NULL|NULL|NULL|" + amount + u"|2024-03-05|冲值"});
    }

    // The limit applies to the resulting balance, not just to the amount: 80 + 999950 = 1000030 is
    // over 1000000, so the outcome is BadAmount and the message names 帐户余额. A missing member comes
    // back with an empty message.
    void refusedRechargesChangeNothing_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<Recharge::Outcome>("outcome");
        QTest::addColumn<QString>("message");
        using O = Recharge::Outcome;
        // An amount that is not one never reaches the action (TestNumbers::typedMoney).
        QTest::newRow("balance past the limit") << "HY000001" << "999950" << O::BadAmount
                                                << NumberRuleMessage(QStringLiteral("帐户余额"), NumberKind::Money);
        QTest::newRow("member deleted meanwhile") << "HY000009" << "20" << O::MemberGone << "";
    }
    void refusedRechargesChangeNothing()
    {
        QFETCH(QString, member);
        QFETCH(QString, amount);
        QFETCH(Recharge::Outcome, outcome);
        QFETCH(QString, message);
        TestShop shop;
        addMember(shop, QStringLiteral("HY000001"), 80);
        Counter counter;
        const Recharge refused = RechargeMember(counter.db(), member, Yuan(amount), Day);
        QCOMPARE(refused.outcome, outcome);
        QCOMPARE(refused.message, message);
        QCOMPARE(shop.scalar(QStringLiteral("select 帐户余额 from 会员")).toDouble(), 80.0);
        QVERIFY(shop.rows(Journal).isEmpty());
    }

    // The number is the next one when the row is stored, whatever a window showed.
    void aRechargeTakesTheNumberNextWhenItStores()
    {
        TestShop shop;
        addMember(shop, QStringLiteral("HY000001"), 80);
        shop.exec(QStringLiteral("insert into 交易 (交易编号, 会员编号, 交纳会费, 日期, 备注) "
                                 "values ('JY00000001', 'HY000001', 5, '2024-03-01', '冲值')"));
        Counter counter;
        const Recharge done = RechargeMember(counter.db(), QStringLiteral("HY000001"), Yuan(QStringLiteral("20")), Day);
        QCOMPARE(done.transactionNumber, QStringLiteral("JY00000002"));
        QCOMPARE(shop.rows(QStringLiteral("select 交易编号 from 交易 order by rowid")),
                 (QStringList{QStringLiteral("JY00000001"), QStringLiteral("JY00000002")}));
    }

    // The new balance and the journal row belong to one transaction. With inserts into 交易 refused,
    // the balance must read 80 afterwards, not 100.
    void aFailedRechargeRowTakesTheBalanceBack()
    {
        TestShop shop;
        addMember(shop, QStringLiteral("HY000001"), 80);
        shop.refuse(QStringLiteral("insert"), QStringLiteral("交易"), QStringLiteral("refused"));
        Counter counter;
        QVERIFY_THROWS_EXCEPTION(DbError, RechargeMember(counter.db(), QStringLiteral("HY000001"), Yuan(QStringLiteral("20")), Day));
        QCOMPARE(shop.scalar(QStringLiteral("select 帐户余额 from 会员")).toDouble(), 80.0);
        QVERIFY(shop.rows(Journal).isEmpty());
    }

    void deleteRemovesOnlyThatMember()
    {
        TestShop shop;
        addMember(shop, QStringLiteral("HY000001"), 10);
        addMember(shop, QStringLiteral("HY000002"), 20);
        addMember(shop, QStringLiteral("HY000003"), 30);
        shop.exec(QStringLiteral("insert into 交易 (交易编号, 会员编号, 注册会费, 备注) values ('JY00000001', 'HY000002', 20, '注册')"));
        Counter counter;
        // Both rows are read before anything is deleted, so the second deletion also shows that
        // removing one member does not make another's values out of date.
        const auto second = Read(QStringLiteral("HY000002"));
        const auto third = Read(QStringLiteral("HY000003"));
        QCOMPARE(DeleteMember(counter.db(), second->currentValues()), Deletion::Deleted);
        QCOMPARE(shop.rows(QStringLiteral("select 会员编号 from 会员 order by rowid")),
                 (QStringList{u"HY000001"_qs, u"HY000003"_qs}));
        // The journal row outlives its member and keeps the old number.
        QCOMPARE(shop.rows(QStringLiteral("select 交易编号, 会员编号 from 交易")), QStringList{u"JY00000001|HY000002"_qs});
        // Deleting again with the same values finds no row and reports Gone; it does not throw.
        QCOMPARE(DeleteMember(counter.db(), second->currentValues()), Deletion::Gone);
        // The last member's number is given again.
        QCOMPARE(DeleteMember(counter.db(), third->currentValues()), Deletion::Deleted);
        // Only HY000001 is left, so the next number is 1 + 1 = 2. The journal row that still names
        // HY000002 does not hold the number back.
        QCOMPARE(NextRecordNumber(RecordNumberKind::Member, counter.db()), QStringLiteral("HY000002"));
    }

    // Either sign alone must keep the member: a count of 1 with no open rental in the journal, or
    // an open rental with a count of 0.
    void aMemberWithDiscsOutStays_data()
    {
        QTest::addColumn<int>("out");
        QTest::addColumn<bool>("openRental");
        QTest::newRow("counted out") << 1 << false;
        QTest::newRow("an open rental in the journal") << 0 << true;
    }
    void aMemberWithDiscsOutStays()
    {
        QFETCH(int, out);
        QFETCH(bool, openRental);
        TestShop shop;
        addMember(shop, QStringLiteral("HY000001"), 10, out);
        if (openRental)
            shop.exec(QStringLiteral("insert into 交易 (交易编号, 会员编号, 碟片编号, 备注) values ('JY00000001', 'HY000001', 'DP000001', '租出')"));
        // A returned disc, and a different one, so it neither counts as out nor settles the rental
        // of DP000001.
        shop.exec(QStringLiteral("insert into 交易 (交易编号, 会员编号, 碟片编号, 备注) values ('JY00000002', 'HY000001', 'DP000002', '归还')"));
        Counter counter;
        QCOMPARE(DeleteMember(counter.db(), Read(QStringLiteral("HY000001"))->currentValues()), Deletion::StillOut);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员")).toInt(), 1);
    }

    // A changed name, joining date or telephone means the row is no longer the one that was read.
    // The balance is left out of that comparison, so a drop from 10 to 3 does not stop the
    // deletion.
    void onlyTheMemberAsReadIsDeleted_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<Deletion>("outcome");
        QTest::newRow("another member under the number (a restore, a clearing)")
            << "update 会员 set 会员姓名 = '赵六', 加入日期 = '2024-05-06' where 会员编号 = 'HY000001'"
            << Deletion::Changed;
        QTest::newRow("a new telephone") << "update 会员 set 会员电话 = '0571' where 会员编号 = 'HY000001'"
                                         << Deletion::Changed;
        QTest::newRow("rent taken from the balance") << "update 会员 set 帐户余额 = 3 where 会员编号 = 'HY000001'"
                                                     << Deletion::Deleted;
    }
    void onlyTheMemberAsReadIsDeleted()
    {
        QFETCH(QString, meanwhile);
        QFETCH(Deletion, outcome);
        TestShop shop;
        addMember(shop, QStringLiteral("HY000001"), 10);
        // Has to come before the update; read afterwards, the values would match the row and
        // Changed could not occur.
        const auto read = Read(QStringLiteral("HY000001"));
        shop.exec(meanwhile);
        Counter counter;
        QCOMPARE(DeleteMember(counter.db(), read->currentValues()), outcome);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员")).toInt(), outcome == Deletion::Deleted ? 0 : 1);
    }
};

REGISTER_TEST(TestMembership)
#include "tst_membership.moc"
