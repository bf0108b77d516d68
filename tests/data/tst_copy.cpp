#include "books.h"
#include "datasource.h"
#include "dberror.h"
#include "demo.h"
#include "dialect.h"
#include "module1.h"
#include "pgcluster.h"
#include "schema.h"
#include "shopcopy.h"
#include "sqlutil.h"
#include "testmain.h"
#include "testshop.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Every row of every table in storing order, the columns as the program reads them.
QStringList Everything(const QString &database)
{
    QStringList rows;
    Connection connection(ConnectionStringFor(database));
    for (const QString &table : SchemaTables() + QStringList{u"设置"_s}) {
        QSqlQuery names = RunPrepared(connection.database(), DialectOf(connection.database()).columnNames(), {table});
        QStringList columns;
        while (names.next())
            columns.append(QuoteIdentifier(names.value(0).toString()));
        QSqlQuery all = RunPrepared(connection.database(), u"select "_s + columns.join(u',') + u" from "_s + table
                                                               + u" order by rowid"_s);
        while (all.next()) {
            QStringList cells{table};
            for (int i = 0; i < columns.size(); ++i)
                cells.append(all.value(i).isNull() ? u"NULL"_s : DataSource::displayText(all.value(i)));
            rows.append(cells.join(u'|'));
        }
    }
    return rows;
}

int RunTool(const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.start(QStringLiteral(COPY_PATH), arguments);
    process.waitForFinished(120000);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}

// A shop moved between the engines with chengyu-copy, on a throwaway cluster.
class TestCopy : public QObject
{
    Q_OBJECT

private slots:
    // A file to the server and back to a new file: every row, number and yuan the same,
    // and the books read the same on all three.
    void aShopGoesToTheServerAndBack()
    {
        TestShop shop;
        AddDemoYears(shop.databasePath(), 1);
        shop.exec(u"insert into 设置 values ('逾期天数', '7')"_s);
        TestCluster().createDatabase(u"moved"_s);
        const QString server = TestCluster().database(u"moved"_s);
        const QString back = shop.folder() + u"/回来.mdb"_s;

        QString said;
        QCOMPARE(RunTool({shop.databasePath(), server}, &said), 0);
        QVERIFY2(said.contains(u"交易 "_s), qPrintable(said));
        QCOMPARE(RunTool({server, back}, &said), 0);

        const QStringList original = Everything(shop.databasePath());
        QVERIFY(original.size() > 1000);
        QCOMPARE(Everything(server), original);
        QCOMPARE(Everything(back), original);
        const auto books = [](const QString &database) {
            Connection connection(ConnectionStringFor(database));
            return CheckBooks(connection.database()).text();
        };
        QCOMPARE(books(server), books(shop.databasePath()));
        QCOMPARE(books(back), books(shop.databasePath()));
        TestCluster().dropDatabase(u"moved"_s);
    }

    // A target that holds a shop, or anything in the way, is refused and left as it was.
    void refusalsLeaveTheTargetAsItWas()
    {
        TestShop shop(TestShop::Data::Demo);
        TestCluster().createDatabase(u"taken"_s);
        const QString server = TestCluster().database(u"taken"_s);
        QCOMPARE(RunTool({shop.databasePath(), server}), 0);
        const QStringList stored = Everything(server);
        QString said;
        QCOMPARE(RunTool({shop.databasePath(), server}, &said), 2);
        QVERIFY2(said.contains(u"不会覆盖"_s), qPrintable(said));
        QCOMPARE(Everything(server), stored);
        QCOMPARE(RunTool({server, shop.databasePath()}, &said), 2);
        QVERIFY2(said.contains(u"文件已存在"_s), qPrintable(said));
        TestCluster().dropDatabase(u"taken"_s);

        // A table of another program under one of our names: the schema fails part
        // way, and nothing of ours stays behind.
        TestCluster().createDatabase(u"foreign"_s);
        const QString foreign = TestCluster().database(u"foreign"_s);
        {
            Connection connection(foreign);
            QSqlQuery(connection.database()).exec(u"create table 碟片 (x integer)"_s);
        }
        QCOMPARE(RunTool({shop.databasePath(), foreign}, &said), 2);
        Connection connection(foreign);
        QVERIFY(!RunPrepared(connection.database(), PostgreSQLDialect().objectType(), {u"管理员"_s}).next());
        TestCluster().dropDatabase(u"foreign"_s);

        QCOMPARE(RunTool({shop.folder() + u"/无.mdb"_s, shop.folder() + u"/新.mdb"_s}, &said), 2);
        QVERIFY(!QFileInfo::exists(shop.folder() + u"/新.mdb"_s));
        QCOMPARE(RunTool({shop.databasePath()}), 2);
    }
};

REGISTER_TEST(TestCopy)
#include "tst_copy.moc"
