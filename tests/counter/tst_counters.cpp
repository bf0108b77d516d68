/*
 * Starts four clerk programs on one small shop, lets them work at the same time, and then compares
 * the rows they left with what they printed. RunCounters sums the printed reports into a Day;
 * BrokenBooks recomputes balances, stock, rental counts and record numbers from the stored rows
 * and lists what disagrees. One test requires that list to be empty; the other switches the turns
 * off and requires some damage or unexpected failure, which shows that the comparison can detect
 * it. BrokenBooks relies on the exact rows AddShop stores, so the two must change together.
 */
#include "datasource.h"
#include "dialect.h"
#include "module1.h"
#include "money.h"
#include "pgcluster.h"
#include "testmain.h"
#include "testshop.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Counters = 4;
constexpr int ActionsEach = 300;

// One member, one disc with two copies, one type: every counter fights over them.
// 王芳 paid 120 on a type keeping 20.
void AddShop(const TestShop &shop)
{
    // The fee of 20 is what BrokenBooks subtracts as 2000 fen for each member, and 120 paid less
    // 20 gives the balance of 100 stored below. Changing one of these alone breaks the balance
    // check before a counter has done anything.
    shop.exec(u"insert into 会员类型 values (1, '普通会员', 1.5, 20, 3)"_s);
    shop.exec(u"insert into 会员 values ('HY000001', '王芳', '女', '普通会员', '人民路8号', '138', 100, 0, '2024-03-01')"_s);
    shop.exec(u"insert into 碟片 (碟片编号, 片名, 拼音简码, 库存数量, 入库日期, 借出次数) values "
              "('DP000001', '星球大战', 'XQDZ', 2, '2024-01-01', 0)"_s);
    // Takes the first journal number, so the numbering check can start at 1 and the counters' rows
    // must go on from JY00000002.
    shop.exec(u"insert into 交易 (交易编号, 会员编号, 注册会费, 日期, 备注) values "
              "('JY00000001', 'HY000001', 120, '2024-03-01', '注册')"_s);
}

struct Day
{
    // What the counters reported done, summed.
    qint64 registered = 0, recharged = 0, rented = 0, returned = 0, rechargedFen = 0;
    // Failures that are not what a clerk is told when another counter came first.
    QStringList foreign;
    int refusals = 0;
};

Day RunCounters(const TestShop &shop, bool turns)
{
    // Held by pointer because a QProcess can be neither copied nor moved, which a growing vector
    // would need.
    std::vector<std::unique_ptr<QProcess>> counters;
    for (int i = 0; i < Counters; ++i) {
        auto counter = std::make_unique<QProcess>();
        QStringList arguments{shop.database(), QString::number(1000 + i), QString::number(ActionsEach)};
        if (!turns)
            arguments.append(u"--no-turns"_s);
        counter->start(QStringLiteral(CLERK_PATH), arguments);
        counters.push_back(std::move(counter));
    }
    static const QRegularExpression done(u"^done registered=(\\d+) recharged=(\\d+) rented=(\\d+) returned=(\\d+) "
                                         "recharged_fen=(\\d+)$"_s);
    Day day;
    // Waiting begins only after the last counter has been started. Waiting inside the loop above
    // would run them one after another, and nothing would collide.
    for (auto &counter : counters) {
        if (!counter->waitForFinished(300000))
            day.foreign.append(u"a counter did not finish"_s);
        const QStringList lines = QString::fromUtf8(counter->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QRegularExpressionMatch counts = done.match(line);
            if (counts.hasMatch()) {
                day.registered += counts.captured(1).toLongLong();
                day.recharged += counts.captured(2).toLongLong();
                day.rented += counts.captured(3).toLongLong();
                day.returned += counts.captured(4).toLongLong();
                day.rechargedFen += counts.captured(5).toLongLong();
            } else if (line.startsWith(u"refused "_s)
                       || (line.startsWith(u"failed 交易“"_s) && line.endsWith(u"”不是未归还的出租"_s))) {
                // Losing a race is normal here: a refusal, or a return of a rental that another
                // counter has already taken back, is counted apart and does not fail the test.
                ++day.refusals;
            } else {
                day.foreign.append(line);
            }
        }
        const QString errors = QString::fromUtf8(counter->readAllStandardError()).trimmed();
        // A counter that ends badly or writes anything to its error output counts as a foreign
        // failure, even if its report line was complete.
        if (counter->exitCode() != 0 || !errors.isEmpty())
            day.foreign.append(u"exit %1: "_s.arg(counter->exitCode()) + errors);
    }
    return day;
}

QStringList Column(const TestShop &shop, const QString &sql)
{
    return shop.rows(sql);
}

Money Fen(const TestShop &shop, const QString &sql)
{
    return Money::fromStored(shop.scalar(sql));
}

// What the rows say against what the counters reported; empty when everything holds.
QStringList BrokenBooks(const TestShop &shop, const Day &day)
{
    QStringList broken;
    // Collects mismatches instead of stopping at the first, so one run shows how far the damage
    // reaches.
    const auto expect = [&broken](const QString &what, const QVariant &stored, const QVariant &expected) {
        if (stored != expected)
            broken.append(what + u": "_s + stored.toString() + u" ≠ "_s + expected.toString());
    };
    Connection connection(shop.connectionString());
    QSqlQuery members(connection.database());
    members.exec(u"select m.会员编号, m.帐户余额, m.借阅数量, "
                 "(select sum(注册会费) from 交易 t where t.会员编号 = m.会员编号 and t.备注 = '注册'), "
                 "(select sum(交纳会费) from 交易 t where t.会员编号 = m.会员编号 and t.备注 in ('冲值', '归还')), "
                 "(select sum(交纳租金) from 交易 t where t.会员编号 = m.会员编号 and t.备注 = '归还'), "
                 "(select count(*) from 交易 t where t.会员编号 = m.会员编号 and t.备注 = '租出') "
                 "from 会员 m order by m.会员编号"_s);
    int count = 0;
    while (members.next()) {
        ++count;
        const QString number = members.value(0).toString();
        // What was paid at registration, less the fee, plus later payments, less rent. For 王芳
        // before any action that is 120 - 20 + 0 - 0 = 100; a recharge of 50 and a return with 3
        // of rent would make it 147.
        const Money journal = Money::fromStored(members.value(3)) - Money::fromFen(2000)
                            + Money::fromStored(members.value(4)) - Money::fromStored(members.value(5));
        expect(number + u" 帐户余额"_s, Money::fromStored(members.value(1)).text(), journal.text());
        expect(number + u" 借阅数量"_s, members.value(2).toInt(), members.value(6).toInt());
    }
    expect(u"members"_s, count, int(1 + day.registered));

    // A rental's row changes its 备注 from 租出 to 归还 when the disc comes back, so the open rentals
    // are the 租出 rows, and all rentals ever made are both kinds together.
    const int open = shop.scalar(u"select count(*) from 交易 where 碟片编号 = 'DP000001' and 备注 = '租出'"_s).toInt();
    const int rentals = shop.scalar(u"select count(*) from 交易 where 碟片编号 = 'DP000001' and 备注 in ('租出', '归还')"_s).toInt();
    // The disc started with two copies: with one rental open, one copy must be left.
    expect(u"库存数量"_s, shop.scalar(u"select 库存数量 from 碟片"_s).toInt(), 2 - open);
    expect(u"借出次数"_s, shop.scalar(u"select 借出次数 from 碟片"_s).toInt(), rentals);
    expect(u"rentals"_s, rentals, int(day.rented));
    expect(u"returns"_s, shop.scalar(u"select count(*) from 交易 where 备注 = '归还'"_s).toInt(), int(day.returned));
    expect(u"recharges"_s, shop.scalar(u"select count(*) from 交易 where 备注 = '冲值'"_s).toInt(), int(day.recharged));
    expect(u"recharged"_s, Fen(shop, u"select sum(交纳会费) from 交易 where 备注 = '冲值'"_s).fen(), day.rechargedFen);

    // Unique and gapless: the n numbers stored are exactly the first n.
    const QStringList journal = Column(shop, u"select 交易编号 from 交易 order by 交易编号"_s);
    // The numbers are padded with zeros, so text order is number order. Were JY00000003 missing,
    // index 2 would hold JY00000004 and the rows from there on would be reported.
    for (int i = 0; i < journal.size(); ++i)
        expect(u"交易编号"_s, journal.at(i), u"JY%1"_s.arg(i + 1, 8, 10, QLatin1Char('0')));
    const QStringList registered = Column(shop, u"select 会员编号 from 会员 order by 会员编号"_s);
    for (int i = 0; i < registered.size(); ++i)
        expect(u"会员编号"_s, registered.at(i), u"HY%1"_s.arg(i + 1, 6, 10, QLatin1Char('0')));
    // Returns are left out of the sum because they update the rental's row and add none; the 1 is
    // the row from AddShop.
    expect(u"journal rows"_s, int(journal.size()),
           int(1 + day.registered + day.recharged + day.rented));
    return broken;
}

}

// Four counters at once on one shop, each running a few hundred of the counter's own
// rents, returns, registrations and recharges as separate programs, all on the same
// member and disc.
class TestCounters : public QObject
{
    Q_OBJECT

private slots:
    void fourCountersKeepTheBooks()
    {
        TestShop shop;
        AddShop(shop);
        const Day day = RunCounters(shop, true);
        QVERIFY2(day.foreign.isEmpty(), qPrintable(day.foreign.mid(0, 10).join(u'\n')));
        const QStringList broken = BrokenBooks(shop, day);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.mid(0, 10).join(u'\n')));
        // The day was a busy one: every action happened many times.
        QVERIFY(day.registered > 50 && day.recharged > 50 && day.rented > 50 && day.returned > 50);
    }

    // Without the turns the server's counters read the same balance and the same last
    // number and store over each other: the check above must see it.
    void withoutTurnsTheLossIsFound()
    {
        if (!TestingOnServer())
            QSKIP("SQLite's writers always take turns (BEGIN IMMEDIATE)");
        TestShop shop;
        AddShop(shop);
        const Day day = RunCounters(shop, false);
        // Lost updates may show as wrong rows or as failures in the counters themselves, so either
        // kind is enough.
        const QStringList broken = BrokenBooks(shop, day);
        QVERIFY2(!day.foreign.isEmpty() || !broken.isEmpty(), "four counters without turns lost nothing");
        // value(0) gives an empty string for an empty list, so this line works when only one of
        // the two lists has entries.
        qInfo("without turns: %d failures not the clerk's own, %d broken books, e.g. %s / %s", int(day.foreign.size()),
              int(broken.size()), qPrintable(day.foreign.value(0)), qPrintable(broken.value(0)));
    }
};

REGISTER_TEST(TestCounters)
#include "tst_counters.moc"
