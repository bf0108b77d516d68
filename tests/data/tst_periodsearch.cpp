/*
 * Stores ten returns and searches two views for a period, first by the period's pattern alone and
 * then with the date range of WithinPeriod added. The rows listed, their order and the count must
 * not change, so the range may narrow what the engine reads but not what it finds. BuildSearch and
 * BuildCount give a statement with its bound values, which the two helpers run through a
 * DataSource.
 */
#include "datasource.h"
#include "income.h"
#include "journalkind.h"
#include "module1.h"
#include "searchquery.h"
#include "testmain.h"
#include "testshop.h"

using namespace Qt::StringLiterals;

namespace {

// Returns dated at the edges of months and years, and dates not written as
// "yyyy-mm-dd" that a pattern still matches or misses.
const QStringList Dates = {u"2010-11-30"_s, u"2010-12-01"_s, u"2010-12-31"_s, u"2011-01-01"_s, u"2010-1-5"_s,
                           u"2010-12"_s,    u"2010-12-31 早"_s, u"2010"_s,      u"2010.12.05"_s, u"2009-12-31"_s};

// Gives the first column of the rows in the order they come, so comparing two lists compares the
// order too.
QStringList numbersOf(const QString &connection, const BoundStatement &statement)
{
    DataSource rows;
    rows.setConnectionString(connection);
    rows.openQuery(statement.statement, statement.values);
    QStringList numbers;
    for (int row = 0; row < rows.count(); ++row)
        numbers.append(rows.valueAt(row, 0).toString());
    return numbers;
}

int countOf(const QString &connection, const BoundStatement &statement)
{
    DataSource rows;
    rows.setConnectionString(connection);
    rows.openQuery(statement.statement, statement.values);
    return rows.valueAt(0, 0).toInt();
}

}

// The statistics of a period read the rows its pattern matches, the same with the
// period's date range beside the pattern as without it, on either engine.
class TestPeriodSearch : public QObject
{
    Q_OBJECT

private slots:
    void theRangeChangesNoRow_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("rows");
        // A year matches only with a hyphen behind it: six of the ten dates start with "2010-",
        // while "2010" and "2010.12.05" do not.
        QTest::newRow("a year") << 2010 << 0 << 0 << 6;
        // "2010-12" and "2010-12-31 早" count for the month beside the two whole dates, but a day
        // must match exactly: 2010-12-31 finds one row.
        QTest::newRow("December") << 2010 << 12 << 0 << 4;
        QTest::newRow("January") << 2011 << 1 << 0 << 1;
        QTest::newRow("November") << 2010 << 11 << 0 << 1;
        QTest::newRow("the last day of a year") << 2010 << 12 << 31 << 1;
        QTest::newRow("the first day of a year") << 2011 << 1 << 1 << 1;
        QTest::newRow("a day of no row") << 2010 << 12 << 30 << 0;
    }
    void theRangeChangesNoRow()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, rows);
        TestShop shop;
        // The date goes into both date columns, as each view is searched by its own. The numbers
        // run from JY00000001 to JY00000010.
        for (int i = 0; i < Dates.size(); ++i)
            shop.exec(u"insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 归还日期, 交纳租金, 日期, 备注) "
                      "values (?, 'HY000001', 'DP000001', '2009-01-01', ?, 1, ?, ?)"_s,
                      {u"JY%1"_s.arg(i + 1, 8, 10, QLatin1Char('0')), Dates.at(i), Dates.at(i), StoredText(JournalKind::Return)});
        const StatisticsPeriod period{year, month, day};
        const QString pattern = PeriodPattern(period);
        const QString connection = shop.connectionString();
        Connection db(connection);
        for (const auto &[view, column] : {std::pair{u"归还查询"_s, u"归还日期"_s}, std::pair{u"收入查询"_s, u"日期"_s}}) {
            const SearchQuery query = ViewSearch(u"交易编号"_s, view, {column});
            const SearchQuery within = WithinPeriod(db.database(), query, period);
            const QStringList matched = numbersOf(connection, BuildSearch(db.database(), query, pattern));
            // The number is checked before the two searches are compared, since two lists wrong in
            // the same way would also be equal.
            QCOMPARE(matched.size(), rows);
            QCOMPARE(numbersOf(connection, BuildSearch(db.database(), within, pattern)), matched);
            QCOMPARE(countOf(connection, BuildCount(db.database(), within, pattern)), rows);
        }
    }
};

REGISTER_TEST(TestPeriodSearch)
#include "tst_periodsearch.moc"
