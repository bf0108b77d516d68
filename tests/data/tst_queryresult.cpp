/*
 * Checks QueryResult, a list that knows its count and columns once it is open and reads its rows
 * in chunks when they are asked for, holding no more than HeldChunks of them. BindGrid shows it in
 * a table view, whose selection moves the result's current row. The tests go from a table of
 * 200000 rows through totals, refreshing and a table that vanishes to the statements BuildSearch
 * makes for it.
 */
#include "datagrid.h"
#include "dberror.h"
#include "dialect.h"
#include "module1.h"
#include "queryresult.h"
#include "searchquery.h"
#include "testmain.h"
#include "testshop.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QTableView>

class TestQueryResult : public QObject
{
    Q_OBJECT

    static constexpr int BigRows = 200000;

    // A journal-sized table: n from 1 to BigRows, and an amount of n / 10.
    static void fillBigTable(TestShop &shop)
    {
        shop.exec(QStringLiteral("create table 大表 (n integer, 金额 real)"));
        // The recursive query counts from 1 up to BigRows inside the database, in one statement.
        // Dividing by 10.0 keeps the fraction: with the integer 10, the rows 1 to 9 would get 0.
        shop.exec(QStringLiteral("with recursive c(n) as (select 1 union all select n + 1 from c where n < %1) "
                                 "insert into 大表 select n, n / 10.0 from c").arg(BigRows));
    }

private slots:
    void aLongListShowsItsFirstRowsWithoutReadingTheRest()
    {
        TestShop shop;
        fillBigTable(shop);
        QueryResult result;
        result.setConnectionString(GetConnectionString());
        result.open(QStringLiteral("select * from 大表 order by n"));
        QCOMPARE(result.count(), BigRows);
        QCOMPARE(result.columns(), (QStringList{QStringLiteral("n"), QStringLiteral("金额")}));
        // The count and the columns are known, yet no row is held.
        QCOMPARE(result.rowsHeld(), 0);

        QTableView grid;
        BindGrid(&grid, &result);
        // Watches the model from here on and turns a breach of Qt's model rules into a test
        // failure.
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.model()->rowCount(), BigRows);
        QCOMPARE(grid.model()->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(grid.currentIndex().row(), 0);
        QVERIFY(result.rowsHeld() > 0);
        // This limit keeps a list of such a length from filling the memory as it is scrolled; it
        // is checked again after the jump to the end.
        QVERIFY(result.rowsHeld() <= QueryResult::HeldChunks * QueryResult::ChunkRows);

        grid.scrollToBottom();
        // Scrolling may leave layout and painting to the event loop, so they are run before the
        // position is checked.
        QCoreApplication::processEvents();
        QCOMPARE(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
        const QModelIndex last = grid.model()->index(BigRows - 1, 0);
        QVERIFY(grid.viewport()->rect().intersects(grid.visualRect(last)));
        QCOMPARE(last.data().toString(), QString::number(BigRows));
        QCOMPARE(result.valueAt(BigRows - 1, 1).toDouble(), BigRows / 10.0);
        QVERIFY(result.rowsHeld() <= QueryResult::HeldChunks * QueryResult::ChunkRows);

        grid.selectRow(BigRows - 2);
        QCOMPARE(result.currentRow(), BigRows - 2);
        // Rows count from 0 and n from 1: row 199998 holds 199999.
        QCOMPARE(result.text(QStringLiteral("n")), QString::number(BigRows - 1));
    }

    void countAndTotalsComeFromSql()
    {
        TestShop shop;
        fillBigTable(shop);
        QueryResult result;
        result.setConnectionString(GetConnectionString());
        result.open(QStringLiteral("select * from 大表 where n <= ? order by n"), {10});
        QCOMPARE(result.count(), 10);
        // 0.1 + 0.2 and so on up to 1.0 is 5.5; no row is held afterwards, so the sum came from
        // the database.
        QCOMPARE(result.total(QStringLiteral("金额")), 5.5);
        QCOMPARE(result.rowsHeld(), 0);

        result.open(QStringLiteral("select * from 大表 where n < 0"));
        QCOMPARE(result.count(), 0);
        // An empty list is at its end at once, sums to 0 and gives an invalid value instead of
        // throwing.
        QVERIFY(result.eof());
        QCOMPARE(result.total(QStringLiteral("金额")), 0.0);
        QVERIFY(!result.value(QStringLiteral("n")).isValid());
    }

    void refreshSeesWhatWasStoredMeanwhile()
    {
        TestShop shop;
        shop.exec(QStringLiteral("insert into 语言 values (1, '国语'), (2, '粤语')"));
        QueryResult result;
        result.setConnectionString(GetConnectionString());
        result.open(QStringLiteral("select * from 语言 order by 编号"));
        result.setCurrentRow(1);
        shop.exec(QStringLiteral("insert into 语言 values (3, '英语')"));
        // The result keeps the count it was opened with until refresh, which also puts the current
        // row back from 1 to 0.
        QCOMPARE(result.count(), 2);
        result.refresh();
        QCOMPARE(result.count(), 3);
        QCOMPARE(result.currentRow(), 0);
        QCOMPARE(result.valueAt(2, 1).toString(), QStringLiteral("英语"));
    }

    void aRowThatCannotBeReadIsReportedNotShownEmptyInSilence()
    {
        TestShop shop;
        fillBigTable(shop);
        QueryResult result;
        result.setConnectionString(GetConnectionString());
        result.open(QStringLiteral("select * from 大表 order by n"));
        QTableView grid;
        BindGrid(&grid, &result);
        // The count is known by now, so the grid still offers its 200000 rows; reading one that is
        // not held fails from here on.
        shop.dropTable(QStringLiteral("大表"));
        // The grid gets empty text rather than an exception, and the reason stays in readFailure;
        // value, called by code, throws instead.
        QVERIFY(grid.model()->index(5000, 0).data().toString().isEmpty());
        QVERIFY(!result.readFailure().isEmpty());
        QVERIFY_THROWS_EXCEPTION(DbError, result.value(QStringLiteral("n")));
        // Once per reading, after the paint that asked.
        QVERIFY(grid.model()->index(9000, 0).data().toString().isEmpty());
        QTRY_COMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().title, QStringLiteral("非法操作"));
        QVERIFY(shop.messages.last().text.startsWith(QStringLiteral("错误描述：")));
    }

    void searchesBindThePatternAndTakeColumnsFromTheWindowsMap()
    {
        const SearchQuery query{QStringLiteral("select * from 碟片"),
                                {QStringLiteral("碟片编号"), QStringLiteral("拼音简码")},
                                QStringLiteral("库存数量 > ?"),
                                {0},
                                QStringLiteral("rowid")};
        const QString keyword = QStringLiteral("x' or 1=1 --%_");
        TestShop shop;
        Connection connection(shop.connectionString());
        const BoundStatement bound = BuildSearch(connection.database(), query, ContainsPattern(keyword));
        const Dialect &dialect = DialectOf(connection.database());
        QCOMPARE(bound.statement, QStringLiteral("select * from 碟片 where (") + dialect.contains(QStringLiteral("\"碟片编号\""))
                                      + QStringLiteral(" or ") + dialect.contains(QStringLiteral("\"拼音简码\""))
                                      + QStringLiteral(") and (库存数量 > ?) order by rowid"));
        const QString pattern = QLatin1Char('%') + keyword + QLatin1Char('%');
        // The pattern is bound once for each of the two columns, then comes the 0 of the stock
        // condition: the order of the question marks in the statement.
        QCOMPARE(bound.values, (QVariantList{pattern, pattern, 0}));

        shop.exec(QStringLiteral("insert into 碟片 (碟片编号, 片名, 拼音简码, 库存数量) values "
                                 "('DP000001', '星球大战', 'XQDZ', 2), ('DP000002', '英雄', 'YX', 0)"));
        QueryResult result;
        result.setConnectionString(GetConnectionString());
        // Lower-case xqdz finds XQDZ, so the search ignores case; the other disc's code does not
        // match, and its stock of 0 fails the condition as well.
        const BoundStatement hit = BuildSearch(connection.database(), query, ContainsPattern(QStringLiteral("xqdz")));
        result.open(hit.statement, hit.values);
        QCOMPARE(result.count(), 1);
        result.open(bound.statement, bound.values);
        QCOMPARE(result.count(), 0);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 碟片")).toInt(), 2);
    }
};

REGISTER_TEST(TestQueryResult)
#include "tst_queryresult.moc"
