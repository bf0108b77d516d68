#include "datasource.h"
#include "module1.h"
#include "queryresult.h"
#include "searchquery.h"
#include "statementtrace.h"
#include "testmain.h"
#include "testshop.h"

using namespace Qt::StringLiterals;

// The journal grows without bound: every statement the counter runs on it finds its
// rows through an index, and a list comes in the order of that index, so that nothing
// is sorted before the first rows show; the income of a period is summed from its
// index alone. A changed view or index that falls back to a scan, a sort or the
// table's rows fails here.
class TestQueryPlans : public QObject
{
    Q_OBJECT

    // What is wrong with the plan of one statement that reads the journal.
    static QStringList journalProblems(const QString &databasePath, const QString &statement, const QString &index,
                                       bool list)
    {
        QStringList problems;
        for (const QString &line : QueryPlan(databasePath, statement)) {
            // A scan goes through every row, through an index or not.
            if (line.startsWith(u"SCAN 交易"_s))
                problems.append(line);
            if (line.startsWith(u"SEARCH 交易 "_s) && !line.contains(u"INDEX "_s + index + u' ')
                && !line.endsWith(u"INDEX "_s + index))
                problems.append(line);
            if (list && line.contains(u"TEMP B-TREE FOR ORDER BY"_s))
                problems.append(line);
        }
        return problems;
    }

private slots:
    // The lists the statistics and the return window read through the chunked result:
    // its count, its first rows and, for the income, the totals.
    void listsReadTheJournalThroughTheirIndex_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QStringList>("totals");
        const QString rented = u"select 交易编号, 会员编号, 会员姓名, 碟片编号, 片名, 每日租金, 借出日期 from 出租查询 "
                               u"where 借出日期 like ?"_s;
        const QString returned = u"select 交易编号, 会员编号, 会员姓名, 碟片编号, 片名, 每日租金, 借出日期, 归还日期, "
                                 u"交纳租金 from 归还查询 where 归还日期 like ?"_s;
        const QString income = u"select * from 收入查询 where 日期 like ?"_s;
        const QString incomeTotals = u"select * from 收入统计 where 日期 like ?"_s;
        const QStringList sums{u"交纳租金总计"_s, u"注册会费总计"_s, u"交纳会费总计"_s};
        for (const QString &period : {u"2015-%"_s, u"2015-06%"_s, u"2015-06-15"_s}) {
            const QByteArray of = period.toUtf8();
            QTest::addRow("rentals %s", of.constData()) << rented << period << u"交易_备注_借出日期"_s << QStringList();
            QTest::addRow("returns %s", of.constData()) << returned << period << u"交易_备注_归还日期"_s << QStringList();
            QTest::addRow("income %s", of.constData()) << income << period << u"交易_日期"_s << QStringList();
            QTest::addRow("income totals %s", of.constData()) << incomeTotals << period << u"交易_日期_金额"_s << sums;
        }
        QTest::newRow("open rentals of a member")
            << u"select * from 出租查询 where 会员编号 like ?"_s << u"%000123%"_s << u"交易_备注_借出日期"_s
            << QStringList();
    }
    void listsReadTheJournalThroughTheirIndex()
    {
        QFETCH(QString, statement);
        QFETCH(QString, period);
        QFETCH(QString, index);
        QFETCH(QStringList, totals);
        TestShop shop(TestShop::Data::Demo);
        StatementTrace trace;
        QueryResult list;
        list.setConnectionString(GetConnectionString());
        list.open(statement, {period});
        list.valueAt(0, 0);
        QVERIFY(trace.statements().size() >= 2);
        for (const QString &run : trace.statements()) {
            const QStringList problems = journalProblems(shop.databasePath(), run, index, true);
            QVERIFY2(problems.isEmpty(), qPrintable(run + u"\n  "_s + problems.join(u"\n  "_s)));
        }
        if (totals.isEmpty())
            return;
        trace.clear();
        Totals(list.database(), {statement, {period}}, totals);
        QCOMPARE(trace.statements().size(), 1);
        const QString sums = trace.statements().first();
        QVERIFY2(journalProblems(shop.databasePath(), sums, index, true).isEmpty(), qPrintable(sums));
        const QStringList plan = QueryPlan(shop.databasePath(), sums);
        QVERIFY2(plan.join(u'\n').contains(u"COVERING INDEX "_s + index), qPrintable(plan.join(u'\n')));
    }

    // Finding one row of the journal by its number, as a return does.
    void oneRentalIsFoundByItsNumber()
    {
        TestShop shop(TestShop::Data::Demo);
        const QString statement = u"select 借出日期, 每日租金, 帐户余额, 会员编号 from 出租查询 "
                                  u"where 交易编号 = 'JY00000001'"_s;
        const QStringList problems = journalProblems(shop.databasePath(), statement, u"sqlite_autoindex_交易_1"_s, false);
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
        QVERIFY(!journalProblems(shop.databasePath(), statement, u"交易_日期"_s, true).isEmpty());
    }
};

REGISTER_TEST(TestQueryPlans)
#include "tst_plans.moc"
