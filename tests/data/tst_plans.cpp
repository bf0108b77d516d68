#include "datasource.h"
#include "income.h"
#include "module1.h"
#include "queryresult.h"
#include "recordnumber.h"
#include "searchquery.h"
#include "statementtrace.h"
#include "testmain.h"
#include "testshop.h"

#include <algorithm>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(StatisticsPeriod)

// The journal grows without bound: every statement the counter runs on it finds its
// rows through an index, and a list comes in the order of that index, so that nothing
// is sorted before the first rows show; the income of a period is summed from its
// index alone. A changed view or index that falls back to a scan, a sort or the
// table's rows fails here.
class TestQueryPlans : public QObject
{
    Q_OBJECT

    // What is wrong with the plan of one statement that reads the journal: `indexes`
    // are those it may search.
    static QStringList journalProblems(const QString &databasePath, const QString &statement,
                                       const QStringList &indexes, bool list)
    {
        QStringList problems;
        for (const QString &line : QueryPlan(databasePath, statement)) {
            // A scan goes through every row, through an index or not.
            if (line.startsWith(u"SCAN 交易"_s))
                problems.append(line);
            const bool named = std::any_of(indexes.begin(), indexes.end(), [&](const QString &index) {
                return line.contains(u"INDEX "_s + index + u' ') || line.endsWith(u"INDEX "_s + index);
            });
            if (line.startsWith(u"SEARCH 交易 "_s) && !named)
                problems.append(line);
            if (list && line.contains(u"TEMP B-TREE"_s))
                problems.append(line);
        }
        return problems;
    }

private slots:
    // The lists the statistics and the return window read through the chunked result:
    // its count from the journal's index, its first rows from the view.
    void listsReadTheJournalThroughTheirIndex_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("matched");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("indexes");
        QTest::addColumn<bool>("covering");
        const QString rented = u"交易编号, 会员编号, 会员姓名, 碟片编号, 片名, 每日租金, 借出日期"_s;
        const QString returned = u"交易编号, 会员编号, 会员姓名, 碟片编号, 片名, 每日租金, 借出日期, 归还日期, 交纳租金"_s;
        for (const QString &period : {u"2015-%"_s, u"2015-06%"_s, u"2015-06-15"_s}) {
            const QByteArray of = period.toUtf8();
            QTest::addRow("rentals %s", of.constData())
                << rented << u"出租查询"_s << u"借出日期"_s << period << QStringList{u"交易_备注_借出日期"_s} << true;
            QTest::addRow("returns %s", of.constData())
                << returned << u"归还查询"_s << u"归还日期"_s << period << QStringList{u"交易_备注_归还日期"_s} << true;
            QTest::addRow("income %s", of.constData()) << u"*"_s << u"收入查询"_s << u"日期"_s << period << QStringList{u"交易_日期"_s} << true;
        }
        // Every open rental is read for a part of a number; counted through either index
        // of the kind, the engine's choice.
        QTest::newRow("open rentals of a member, a part of the number")
            << u"*"_s << u"出租查询"_s << u"会员编号"_s << u"%000123%"_s
            << QStringList{u"交易_备注_借出日期"_s, u"交易_备注_归还日期"_s} << false;
    }
    void listsReadTheJournalThroughTheirIndex()
    {
        QFETCH(QString, columns);
        QFETCH(QString, view);
        QFETCH(QString, matched);
        QFETCH(QString, pattern);
        QFETCH(QStringList, indexes);
        QFETCH(bool, covering);
        TestShop shop(TestShop::Data::Demo);
        const SearchQuery query = ViewSearch(columns, view, {matched});
        StatementTrace trace;
        QueryResult list;
        list.setConnectionString(GetConnectionString());
        list.open(BuildSearch(list.database(), query, pattern), BuildCount(list.database(), query, pattern));
        list.valueAt(0, 0);
        QVERIFY(trace.statements().size() >= 2);
        for (const QString &run : trace.statements()) {
            const QStringList problems = journalProblems(shop.databasePath(), run, indexes, true);
            QVERIFY2(problems.isEmpty(), qPrintable(run + u"\n  "_s + problems.join(u"\n  "_s)));
        }
        if (!covering)
            return;
        // The count reads the journal's index alone, not the view's rows.
        const QStringList counts = trace.statements().filter(u"select count(*)"_s);
        QCOMPARE(counts.size(), 1);
        const QStringList plan = QueryPlan(shop.databasePath(), counts.first());
        QVERIFY2(plan.join(u'\n').contains(u"COVERING INDEX "_s + indexes.first()), qPrintable(plan.join(u'\n')));
    }

    // The count, the totals and the chart's steps of the income, in one read of the
    // index in its order.
    void theIncomeIsSummedFromItsIndexInOrder_data()
    {
        QTest::addColumn<StatisticsPeriod>("period");
        QTest::newRow("a year") << StatisticsPeriod{2015, 0, 0};
        QTest::newRow("a month") << StatisticsPeriod{2015, 6, 0};
        QTest::newRow("a day") << StatisticsPeriod{2015, 6, 15};
    }
    void theIncomeIsSummedFromItsIndexInOrder()
    {
        QFETCH(StatisticsPeriod, period);
        TestShop shop(TestShop::Data::Demo);
        Connection connection(GetConnectionString());
        StatementTrace trace;
        SummariseIncome(connection.database(), period);
        QCOMPARE(trace.statements().size(), 1);
        const QString sums = trace.statements().first();
        const QString index = u"交易_日期_金额"_s;
        QVERIFY2(journalProblems(shop.databasePath(), sums, {index}, true).isEmpty(), qPrintable(sums));
        const QStringList plan = QueryPlan(shop.databasePath(), sums);
        QVERIFY2(plan.join(u'\n').contains(u"COVERING INDEX "_s + index), qPrintable(plan.join(u'\n')));
    }

    // A whole member number finds the member's open rentals through the index on the
    // member and the kind, in the order the view lists them.
    void theOpenRentalsOfAMemberComeFromItsIndex()
    {
        TestShop shop(TestShop::Data::Demo);
        const SearchQuery query = NumberLookUp(ViewSearch(u"*"_s, u"出租查询"_s, {u"会员编号"_s}), RecordNumberKind::Member,
                                               u"会员编号"_s, u"HY000123"_s);
        StatementTrace trace;
        QueryResult list;
        list.setConnectionString(GetConnectionString());
        list.open(BuildSearch(list.database(), query, u"%HY000123%"_s),
                  BuildCount(list.database(), query, u"%HY000123%"_s));
        list.valueAt(0, 0);
        QVERIFY(trace.statements().size() >= 2);
        for (const QString &run : trace.statements()) {
            const QStringList problems = journalProblems(shop.databasePath(), run, {u"交易_会员编号"_s}, true);
            QVERIFY2(problems.isEmpty(), qPrintable(run + u"\n  "_s + problems.join(u"\n  "_s)));
        }
    }

    // Finding one row of the journal by its number, as a return does.
    void oneRentalIsFoundByItsNumber()
    {
        TestShop shop(TestShop::Data::Demo);
        const QString statement = u"select 借出日期, 每日租金, 帐户余额, 会员编号 from 出租查询 "
                                  u"where 交易编号 = 'JY00000001'"_s;
        const QStringList problems = journalProblems(shop.databasePath(), statement, {u"sqlite_autoindex_交易_1"_s}, false);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    }

    // The checker itself: a plan that scans the journal or sorts a list is caught.
    void aScanOrASortIsCaught_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("no index on the kind alone") << u"select * from 交易 where 备注 like '租出'"_s;
        QTest::newRow("a list sorted by its number") << u"select * from 收入查询 where 日期 like '2015-%' "
                                                        u"order by 交易编号"_s;
        QTest::newRow("another index") << u"select * from 交易 where 会员编号 = 'HY000001'"_s;
        QTest::newRow("every row through the index") << u"select 日期 from 交易 indexed by 交易_日期 "
                                                         u"where 日期 like '%-15'"_s;
    }
    void aScanOrASortIsCaught()
    {
        QFETCH(QString, statement);
        TestShop shop;
        QVERIFY(!journalProblems(shop.databasePath(), statement, {u"交易_日期"_s}, true).isEmpty());
    }
};

REGISTER_TEST(TestQueryPlans)
#include "tst_plans.moc"
