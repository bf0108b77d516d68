/*
 * Checks renting and returning a disc against the shop's tables. RentDisc compares the member's
 * borrowed count with the limit of the member's type, then looks at the stock, and stores the
 * disc, the member and a journal row together; ReturnDisc closes that journal row, takes rate
 * times days from the balance plus the cash and lowers the count. A refusal by the rules comes
 * back as an outcome, a missing row or a failed write as a DbError, and either way the tables must
 * stay as they were. The last test covers the span of years in the journal.
 */
#include "dberror.h"
#include "dberrors.h"
#include "module1.h"
#include "numbers.h"
#include "pgcluster.h"
#include "rental.h"
#include "shoprows.h"
#include "testmain.h"
#include "testshop.h"

using namespace Qt::StringLiterals;

// Lets the outcome be a column of a test table, whose values travel in a QVariant.
Q_DECLARE_METATYPE(Rental::Outcome)

namespace {

// A return on the day of the rental costs one day, so the tests that rent and return on this day
// at a rate of 2 charge 2.
const QDate March1(2024, 3, 1);

// A member type, a member of it and a disc, put in as the other windows store them.
void addMember(const TestShop &shop, const QString &number, int limit, int borrowed, double balance,
               double rent = 2)
{
    // The type carries the member's number in its name, so two members in one shop have types of
    // their own and can differ in limit and rate.
    const QString type = u"类型"_s + number;
    AddTypeRow(shop, type, rent, limit);
    AddMemberRow(shop, {number, u"张伟"_s, u"男"_s, type, {}, {}, balance, borrowed, u"2024-01-01"_s});
}

void addDisc(const TestShop &shop, const QString &number, int stock, const QString &title = u"星球大战"_s)
{
    AddDiscRow(shop, {number, title, u"XQDZ"_s, u"马克"_s, stock, {}, {}, {}, {}, {}});
}

void addRental(const TestShop &shop, const QString &number, const QString &member, const QString &disc,
               const QString &rentedOn, double rent)
{
    // Puts in the journal row alone: the borrowed count and the stock given to addMember and
    // addDisc must already allow for the rental.
    AddRentalRow(shop, number, member, disc, rentedOn, rent);
}

// Everything a rent or a return may change, to show that a refusal changed nothing.
QStringList everything(const TestShop &shop)
{
    return shop.rows(u"select 碟片编号, 库存数量, 借出次数 from 碟片 order by rowid"_s)
        + shop.rows(u"select 会员编号, 帐户余额, 借阅数量 from 会员 order by rowid"_s)
        + shop.rows(u"select * from 交易 order by rowid"_s);
}

}

class TestRental : public QObject
{
    Q_OBJECT

private slots:
    void aRentalStoresTheStockTheCountsAndItsJournalRow()
    {
        TestShop shop;
        // Two of three are out and the disc has one copy, so this rental uses up both the
        // allowance and the stock.
        addMember(shop, u"HY000001"_s, 3, 2, 10, 1.5);
        addDisc(shop, u"DP000001"_s, 1);
        Connection connection(GetConnectionString());

        const Rental rental = RentDisc(connection.database(), u"HY000001"_s, u"DP000001"_s, March1);
        QCOMPARE(rental.outcome, Rental::Outcome::Rented);
        QCOMPARE(rental.transactionNumber, u"JY00000001"_s);
        QCOMPARE(rental.borrowed, 3);
        // The limit of 3 less the 3 now out: the allowance is the one left after this rental.
        QCOMPARE(rental.allowance, 0);
        QCOMPARE(rental.stock, 0);
        QCOMPARE(shop.rows(u"select 库存数量, 借出次数 from 碟片"_s), QStringList{u"0|1"_s});
        QCOMPARE(shop.rows(u"select 借阅数量, 帐户余额 from 会员"_s), QStringList{u"3|10"_s});
        // Four of the five NULLs are filled when the disc comes back: two dates, the rent and the
        // cash.
        QCOMPARE(shop.rows(u"select * from 交易"_s),
                 QStringList{u"JY00000001|HY000001|DP000001|2024-03-01|1.5|NULL|NULL|NULL|NULL|NULL|租出"_s});
    }

    void theAllowanceIsCheckedBeforeTheStock_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("borrowed");
        QTest::addColumn<int>("stock");
        QTest::addColumn<Rental::Outcome>("outcome");
        QTest::newRow("one left of three, one copy") << 3 << 2 << 1 << Rental::Outcome::Rented;
        QTest::newRow("at the limit") << 3 << 3 << 1 << Rental::Outcome::NoAllowance;
        QTest::newRow("no copy") << 3 << 2 << 0 << Rental::Outcome::OutOfStock;
        // With both reasons to refuse, the allowance is the one reported: this row fixes the order
        // of the two checks.
        QTest::newRow("at the limit and no copy") << 3 << 3 << 0 << Rental::Outcome::NoAllowance;
        QTest::newRow("a type that allows none") << 0 << 0 << 5 << Rental::Outcome::NoAllowance;
    }

    void theAllowanceIsCheckedBeforeTheStock()
    {
        QFETCH(int, limit);
        QFETCH(int, borrowed);
        QFETCH(int, stock);
        QFETCH(Rental::Outcome, outcome);
        TestShop shop;
        addMember(shop, u"HY000001"_s, limit, borrowed, 10);
        addDisc(shop, u"DP000001"_s, stock);
        // Taken after the set-up and before the rental, so that a refusal can be shown to leave no
        // trace.
        const QStringList before = everything(shop);
        Connection connection(GetConnectionString());

        QCOMPARE(RentDisc(connection.database(), u"HY000001"_s, u"DP000001"_s, March1).outcome, outcome);
        if (outcome == Rental::Outcome::Rented)
            QCOMPARE(shop.scalar(u"select count(*) from 交易"_s).toInt(), 1);
        else
            QCOMPARE(everything(shop), before);
    }

    void aMemberWhoseTypeIsGoneMayRentNothing()
    {
        TestShop shop;
        addMember(shop, u"HY000001"_s, 3, 0, 10);
        addDisc(shop, u"DP000001"_s, 2);
        // The member's row keeps the name of a type that no longer exists. With no limit to read,
        // the rental is refused by an outcome, not by an error.
        shop.exec(u"delete from 会员类型"_s);
        const QStringList before = everything(shop);
        Connection connection(GetConnectionString());
        QCOMPARE(RentDisc(connection.database(), u"HY000001"_s, u"DP000001"_s, March1).outcome,
                 Rental::Outcome::NoAllowance);
        QCOMPARE(everything(shop), before);
    }

    void twoRentalsInARowTakeConsecutiveNumbersAndTheStockTheFirstLeft()
    {
        TestShop shop;
        addMember(shop, u"HY000001"_s, 5, 0, 10);
        addDisc(shop, u"DP000001"_s, 4);
        // A registration takes its number from the same series as a rental, so after JY00000041
        // the next rental gets 42.
        shop.exec(u"insert into 交易 (交易编号, 会员编号, 注册会费, 日期, 备注) values ('JY00000041', 'HY000001', 20, "
                  "'2024-01-01', '注册')"_s);
        Connection connection(GetConnectionString());
        QCOMPARE(RentDisc(connection.database(), u"HY000001"_s, u"DP000001"_s, March1).transactionNumber,
                 u"JY00000042"_s);
        QCOMPARE(RentDisc(connection.database(), u"HY000001"_s, u"DP000001"_s, March1).transactionNumber,
                 u"JY00000043"_s);
        // 4 less 2, and lent twice: the second rental started from the 3 copies the first had
        // stored, not from the 4 of the set-up.
        QCOMPARE(shop.rows(u"select 库存数量, 借出次数 from 碟片"_s), QStringList{u"2|2"_s});
        QCOMPARE(shop.scalar(u"select 借阅数量 from 会员"_s).toInt(), 2);
    }

    // The rate is fixed into the rental as an exact amount of fen.
    void theRentalCarriesTheTypesRateInFen()
    {
        TestShop shop;
        // 0.1 + 0.2 is 0.30000000000000004 in doubles; the rental has to carry 0.3, which is 30
        // fen.
        addMember(shop, u"HY000001"_s, 3, 0, 10, 0.1 + 0.2);
        addDisc(shop, u"DP000001"_s, 1);
        Connection connection(GetConnectionString());
        RentDisc(connection.database(), u"HY000001"_s, u"DP000001"_s, March1);
        QCOMPARE(shop.scalar(u"select 每日租金 from 交易"_s).toDouble(), 0.3);
    }

    void aRentalIsAllOrNothing()
    {
        TestShop shop;
        addMember(shop, u"HY000001"_s, 3, 0, 10);
        addDisc(shop, u"DP000001"_s, 2);
        // The journal refuses the row, after the stock and the count were written.
        shop.refuse(u"insert"_s, u"交易"_s, u"磁盘已满"_s);
        const QStringList before = everything(shop);
        Connection connection(GetConnectionString());
        // The exception must reach the caller, and the earlier writes to the disc and the member
        // must be undone with it.
        QVERIFY_THROWS_EXCEPTION(DbError, RentDisc(connection.database(), u"HY000001"_s, u"DP000001"_s, March1));
        QCOMPARE(everything(shop), before);

        // The connection is usable again: no transaction was left open.
        shop.allow(u"交易"_s);
        QCOMPARE(RentDisc(connection.database(), u"HY000001"_s, u"DP000001"_s, March1).outcome,
                 Rental::Outcome::Rented);
    }

    void aMemberOrDiscGoneMeanwhileIsReported_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("disc");
        QTest::addColumn<QString>("description");
        // In both rows one of the two numbers exists, so the description must name the one that
        // does not.
        QTest::newRow("member") << u"HY000009"_s << u"DP000001"_s << u"会员“HY000009”已不存在"_s;
        QTest::newRow("disc") << u"HY000001"_s << u"DP000009"_s << u"碟片“DP000009”已不存在"_s;
    }

    void aMemberOrDiscGoneMeanwhileIsReported()
    {
        QFETCH(QString, member);
        QFETCH(QString, disc);
        QFETCH(QString, description);
        TestShop shop;
        addMember(shop, u"HY000001"_s, 3, 0, 10);
        addDisc(shop, u"DP000001"_s, 2);
        const QStringList before = everything(shop);
        Connection connection(GetConnectionString());
        // Gives back the DbError the call throws, or nothing when the call returns, which the next
        // line reports.
        const auto error = ThrownDbError([&] { RentDisc(connection.database(), member, disc, March1); });
        QVERIFY2(error, "rented");
        QCOMPARE(error->description(), description);
        QCOMPARE(error->code(), DbCode::NotFound);
        QCOMPARE(everything(shop), before);
    }

    void theDaysCharged_data()
    {
        QTest::addColumn<QString>("rented");
        QTest::addColumn<QDate>("returned");
        QTest::addColumn<int>("days");
        // The days are the difference of the two dates, but at least 1: the same day and the next
        // day both cost one.
        QTest::newRow("the same day") << u"2024-03-01"_s << QDate(2024, 3, 1) << 1;
        QTest::newRow("the day after") << u"2024-03-01"_s << QDate(2024, 3, 2) << 1;
        QTest::newRow("two days after") << u"2024-03-01"_s << QDate(2024, 3, 3) << 2;
        QTest::newRow("four days after") << u"2024-03-01"_s << QDate(2024, 3, 5) << 4;
        // 2024 is a leap year: from 28 February over the 29th to 1 March are 2 days.
        QTest::newRow("over a leap day") << u"2024-02-28"_s << QDate(2024, 3, 1) << 2;
        QTest::newRow("over the year's end") << u"2023-12-30"_s << QDate(2024, 1, 2) << 3;
        // The difference is -4 here and the minimum of 1 applies, so the rent cannot turn
        // negative.
        QTest::newRow("rented after the return") << u"2024-03-09"_s << QDate(2024, 3, 5) << 1;
    }

    void theDaysCharged()
    {
        QFETCH(QString, rented);
        QFETCH(QDate, returned);
        QFETCH(int, days);
        QCOMPARE(RentalDays(rented, returned), days);
    }

    void aRentalDateThatIsNoDateIsReported()
    {
        // The month and the day need two digits. A date that cannot be read throws instead of
        // giving a number of days that could be charged.
        QVERIFY_THROWS_EXCEPTION(DbError, RentalDays(u"2024-3-1"_s, March1));
        QVERIFY_THROWS_EXCEPTION(DbError, RentalDays(QString(), March1));
    }

    void theReturnsAmounts_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QDate>("returned");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("cash");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("after");
        // Returned on the 6th is 5 days: 5 x 2 = 10, and 10 + 0 - 10 leaves 0. Something must be
        // left over, so 0 is refused.
        QTest::newRow("rent 10 from 10") << 2.0 << QDate(2024, 3, 6) << 10.0 << 0.0 << false << u"10"_s << u"0"_s;
        // The cash counts before the check: 10 + 5 - 10 leaves 5.
        QTest::newRow("rent 10 from 10 with cash 5") << 2.0 << QDate(2024, 3, 6) << 10.0 << 5.0 << true << u"10"_s
                                                      << u"5"_s;
        // 2 days cost 4, and 0 + 4 - 4 leaves 0, which is refused even though the rent is covered;
        // one yuan more in the next row leaves 1 and passes.
        QTest::newRow("rent 4 from 0 with cash 4") << 2.0 << QDate(2024, 3, 3) << 0.0 << 4.0 << false << u"4"_s
                                                    << u"0"_s;
        QTest::newRow("rent 4 from 0 with cash 5") << 2.0 << QDate(2024, 3, 3) << 0.0 << 5.0 << true << u"4"_s
                                                    << u"1"_s;
        // 0.7 x 3 in doubles is 2.0999999999999996: 2.1 - that would pass on 4.4e-16.
        QTest::newRow("rent 0.7 for 3 days from 2.1") << 0.7 << QDate(2024, 3, 4) << 2.1 << 0.0 << false << u"2.1"_s
                                                       << u"0"_s;
        QTest::newRow("rent 0.1 for 3 days from 1") << 0.1 << QDate(2024, 3, 4) << 1.0 << 0.0 << true << u"0.3"_s
                                                     << u"0.7"_s;
        // 3 x 1.5 = 4.5 from 4.6 leaves 0.1: a remainder below one yuan is enough.
        QTest::newRow("rent 1.5 for 3 days from 4.6") << 1.5 << QDate(2024, 3, 4) << 4.6 << 0.0 << true << u"4.5"_s
                                                       << u"0.1"_s;
    }

    void theReturnsAmounts()
    {
        QFETCH(double, rate);
        QFETCH(QDate, returned);
        QFETCH(double, balance);
        QFETCH(double, cash);
        QFETCH(bool, accepted);
        QFETCH(QString, rent);
        QFETCH(QString, after);
        TestShop shop;
        addMember(shop, u"HY000001"_s, 3, 1, balance);
        addDisc(shop, u"DP000001"_s, 2);
        addRental(shop, u"JY00000001"_s, u"HY000001"_s, u"DP000001"_s, u"2024-03-01"_s, rate);
        const QStringList before = everything(shop);
        Connection connection(GetConnectionString());

        const Return result = ReturnDisc(connection.database(), u"JY00000001"_s, Money::fromYuan(cash), returned);
        // The amounts are worked out on a refusal too, so they are compared before the outcome
        // splits the test.
        QCOMPARE(result.amounts.rent.text(), rent);
        QCOMPARE(result.amounts.balance.text(), after);
        if (!accepted) {
            QCOMPARE(result.outcome, Return::Outcome::BalanceTooLow);
            // The cash handed over is not stored either.
            QCOMPARE(everything(shop), before);
            return;
        }
        QCOMPARE(result.outcome, Return::Outcome::Returned);
        const QString day = returned.toString(u"yyyy-MM-dd"_s);
        // The day of the return stands twice, as the return date and as the date the income is
        // listed by. The rate is still the one fixed at the rental.
        QCOMPARE(shop.rows(u"select * from 交易"_s),
                 QStringList{u"JY00000001|HY000001|DP000001|2024-03-01|"_s + Money::fromYuan(rate).text() + u"|"_s + day + u"|"_s
                             + rent + u"|NULL|"_s + Money::fromYuan(cash).text() + u"|"_s + day + u"|归还"_s});
        QCOMPARE(shop.rows(u"select 帐户余额, 借阅数量 from 会员"_s), QStringList{after + u"|0"_s});
        // The stock rises from 2 to 3; the second number counts rentals, so a return leaves it
        // alone.
        QCOMPARE(shop.rows(u"select 库存数量, 借出次数 from 碟片"_s), QStringList{u"3|0"_s});
        // What is stored is the amount itself, with no binary tail.
        QCOMPARE(shop.scalar(u"select 帐户余额 from 会员"_s).toDouble(), result.amounts.balance.yuan());
        QCOMPARE(shop.scalar(u"select 交纳租金 from 交易"_s).toDouble(), result.amounts.rent.yuan());
    }

    void aReturnClosesItsOwnRentalOnly()
    {
        TestShop shop;
        addMember(shop, u"HY000001"_s, 3, 2, 20);
        addMember(shop, u"HY000002"_s, 3, 1, 20);
        addDisc(shop, u"DP000001"_s, 0);
        // The same member has the same disc out twice since the same day, so the transaction
        // number is the one thing that tells these two rentals apart.
        addRental(shop, u"JY00000001"_s, u"HY000001"_s, u"DP000001"_s, u"2024-03-01"_s, 2);
        addRental(shop, u"JY00000002"_s, u"HY000001"_s, u"DP000001"_s, u"2024-03-01"_s, 2);
        addRental(shop, u"JY00000003"_s, u"HY000002"_s, u"DP000001"_s, u"2024-03-01"_s, 2);
        Connection connection(GetConnectionString());

        // The day after the rental is one day at 2, which takes the first member from 20 to 18.
        QCOMPARE(ReturnDisc(connection.database(), u"JY00000002"_s, Money(), QDate(2024, 3, 2)).outcome,
                 Return::Outcome::Returned);
        QCOMPARE(shop.rows(u"select 交易编号 from 出租查询"_s), (QStringList{u"JY00000001"_s, u"JY00000003"_s}));
        QCOMPARE(shop.rows(u"select 交易编号, 归还日期, 交纳租金 from 归还查询"_s),
                 QStringList{u"JY00000002|2024-03-02|2"_s});
        QCOMPARE(shop.rows(u"select 会员编号, 帐户余额, 借阅数量 from 会员 order by 会员编号"_s),
                 (QStringList{u"HY000001|18|1"_s, u"HY000002|20|1"_s}));
        QCOMPARE(shop.scalar(u"select 库存数量 from 碟片"_s).toInt(), 1);
        // The return is now income of its day; with no cash handed over, 交纳会费 is 0 and not NULL.
        QCOMPARE(shop.rows(u"select 交易编号, 会员编号, 日期, 交纳会费 from 收入查询"_s),
                 QStringList{u"JY00000002|HY000001|2024-03-02|0"_s});
    }

    // A rental returned already, or whose member is gone, is refused and nothing changes.
    void aReturnIsRefused_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<qint64>("cashFen");
        QTest::addColumn<QString>("description");
        // The empty text means that the disc is returned once before the call under test.
        QTest::newRow("returned once already") << "" << qint64(0) << u"交易“JY00000001”不是未归还的出租"_s;
        // Comes with 500 fen, 5 yuan in cash: there is no balance left to put it on, so the whole
        // return is refused.
        QTest::newRow("the member gone") << u"delete from 会员"_s << qint64(500)
                                         << u"会员“HY000001”已不存在，不能归还"_s;
    }
    void aReturnIsRefused()
    {
        QFETCH(QString, meanwhile);
        QFETCH(qint64, cashFen);
        QFETCH(QString, description);
        TestShop shop;
        addMember(shop, u"HY000001"_s, 3, 1, 20);
        addDisc(shop, u"DP000001"_s, 0);
        addRental(shop, u"JY00000001"_s, u"HY000001"_s, u"DP000001"_s, u"2024-03-01"_s, 2);
        Connection connection(GetConnectionString());
        if (meanwhile.isEmpty())
            ReturnDisc(connection.database(), u"JY00000001"_s, Money(), March1);
        else
            shop.exec(meanwhile);
        // Taken after the first return or the deletion, so that the refused call alone is
        // measured.
        const QStringList before = everything(shop);
        const auto error = ThrownDbError(
            [&] { ReturnDisc(connection.database(), u"JY00000001"_s, Money::fromFen(cashFen), March1); });
        QVERIFY2(error, "returned");
        QCOMPARE(error->code(), DbCode::NotFound);
        QCOMPARE(error->description(), description);
        QCOMPARE(everything(shop), before);
    }

    // The member still has it out: the rent is charged and the count falls, with no
    // stock left to raise.
    void aRentalWhoseDiscIsGoneIsReturned()
    {
        TestShop shop;
        addMember(shop, u"HY000001"_s, 3, 1, 20);
        addDisc(shop, u"DP000001"_s, 0);
        addRental(shop, u"JY00000001"_s, u"HY000001"_s, u"DP000001"_s, u"2024-03-01"_s, 2);
        // The rental now points to a disc that does not exist. A missing member stops a return,
        // because the balance has to be charged; a missing disc does not.
        shop.exec(u"delete from 碟片"_s);
        Connection connection(GetConnectionString());
        QCOMPARE(ReturnDisc(connection.database(), u"JY00000001"_s, Money(), March1).outcome, Return::Outcome::Returned);
        QCOMPARE(shop.rows(u"select 帐户余额, 借阅数量 from 会员"_s), QStringList{u"18|0"_s});
        QCOMPARE(shop.scalar(u"select 备注 from 交易"_s).toString(), u"归还"_s);
        // The return does not bring the disc's row back.
        QCOMPARE(shop.scalar(u"select count(*) from 碟片"_s).toInt(), 0);
    }

    // Whichever of the three tables refuses its write, nothing of the return is stored.
    void aReturnIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("the journal") << u"交易"_s;
        QTest::newRow("the disc") << u"碟片"_s;
        // By then the journal and the disc are written, so this row shows that both are undone.
        QTest::newRow("the member, written last") << u"会员"_s;
    }
    void aReturnIsAllOrNothing()
    {
        QFETCH(QString, table);
        TestShop shop;
        addMember(shop, u"HY000001"_s, 3, 1, 20);
        addDisc(shop, u"DP000001"_s, 0);
        addRental(shop, u"JY00000001"_s, u"HY000001"_s, u"DP000001"_s, u"2024-03-01"_s, 2);
        shop.refuse(u"update"_s, table, u"磁盘已满"_s);
        const QStringList before = everything(shop);
        Connection connection(GetConnectionString());
        QVERIFY_THROWS_EXCEPTION(DbError, ReturnDisc(connection.database(), u"JY00000001"_s, Money(), March1));
        QCOMPARE(everything(shop), before);
        shop.allow(table);
        // The same connection returns the same rental once the table takes writes again, so the
        // failed attempt left no transaction open.
        QCOMPARE(ReturnDisc(connection.database(), u"JY00000001"_s, Money(), March1).outcome, Return::Outcome::Returned);
    }

    // The return writes the tables themselves: without the view's trigger (a file
    // another program changed) it stores the same rows.
    void aReturnNeedsNoViewTrigger()
    {
        TestShop shop;
        addMember(shop, u"HY000001"_s, 3, 1, 20);
        addDisc(shop, u"DP000001"_s, 0);
        addRental(shop, u"JY00000001"_s, u"HY000001"_s, u"DP000001"_s, u"2024-03-01"_s, 2);
        // PostgreSQL wants the view named in this statement, SQLite does not take it.
        shop.exec(TestingOnServer() ? u"drop trigger 出租查询_更新 on 出租查询"_s : u"drop trigger 出租查询_更新"_s);
        Connection connection(GetConnectionString());
        // Two days at 2 cost 4: 20 + 1 - 4 leaves the 17 below.
        QCOMPARE(ReturnDisc(connection.database(), u"JY00000001"_s, Money::fromYuan(1), QDate(2024, 3, 3)).outcome,
                 Return::Outcome::Returned);
        QCOMPARE(shop.rows(u"select * from 交易"_s),
                 QStringList{u"JY00000001|HY000001|DP000001|2024-03-01|2|2024-03-03|4|NULL|1|2024-03-03|归还"_s});
        QCOMPARE(shop.rows(u"select 帐户余额, 借阅数量 from 会员"_s), QStringList{u"17|0"_s});
        QCOMPARE(shop.rows(u"select 库存数量, 借出次数 from 碟片"_s), QStringList{u"1|0"_s});
    }

    // The balance may not pass the money limit: the database refuses it, and nothing
    // of the return is stored.
    void aBalanceBeyondTheLimitIsRefused()
    {
        TestShop shop;
        addMember(shop, u"HY000001"_s, 3, 1, 999990);
        addDisc(shop, u"DP000001"_s, 0);
        addRental(shop, u"JY00000001"_s, u"HY000001"_s, u"DP000001"_s, u"2024-03-01"_s, 2);
        const QStringList before = everything(shop);
        Connection connection(GetConnectionString());
        const auto error = ThrownDbError([&] {
            // 999990 + 20 - 2 would be 1000008: it is the cash that carries the balance over the
            // limit.
            ReturnDisc(connection.database(), u"JY00000001"_s, Money::fromYuan(20), March1);
        });
        QVERIFY2(error, "stored");
        QVERIFY2(error->description().contains(u"帐户余额"_s), qPrintable(error->description()));
        QCOMPARE(everything(shop), before);
    }

    void theJournalsYears_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // An empty journal gives 0 for both years, which a caller has to tell from a real year.
        QTest::newRow("no rows") << QString() << 0 << 0;
        QTest::newRow("a registration") << u"('JY1', NULL, NULL, '2012-05-01')"_s << 2012 << 2012;
        // A rental still out has no other date, so the day it was rented has to count as well.
        QTest::newRow("a rental still out") << u"('JY1', '1999-12-31', NULL, NULL)"_s << 1999 << 1999;
        // The first and the last year may come from different columns and rows: 2003 is from a
        // rental, 2011 from a return.
        QTest::newRow("all three columns")
            << u"('JY1', '2003-01-01', '2004-02-02', '2004-02-02'), ('JY2', '2010-01-01', '2011-03-01', '2011-03-01')"_s
            << 2003 << 2011;
        // '', 'abc' and '20x1-01-01' give no year; taken into the comparison they would spoil the
        // smallest or the largest.
        QTest::newRow("empty and broken dates left out")
            << u"('JY1', '', 'abc', '2008-01-01'), ('JY2', '20x1-01-01', NULL, NULL)"_s << 2008 << 2008;
    }

    void theJournalsYears()
    {
        QFETCH(QString, rows);
        QFETCH(int, first);
        QFETCH(int, last);
        TestShop shop;
        // Without rows the statement would end at "values" and could not run.
        if (!rows.isEmpty())
            shop.exec(u"insert into 交易 (交易编号, 借出日期, 归还日期, 日期) values "_s + rows);
        Connection connection(GetConnectionString());
        const YearSpan span = JournalYears(connection.database());
        QCOMPARE(span.first, first);
        QCOMPARE(span.last, last);
    }
};

REGISTER_TEST(TestRental)
#include "tst_rental.moc"
