#include "FrmDelShuJu.h"
#include "FrmShuJuJianCha.h"
#include "dberror.h"
#include "drivers.h"
#include "module1.h"
#include "pgcluster.h"
#include "schema.h"
#include "sqlutil.h"
#include "testmain.h"
#include "testshop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

const QString Done = QStringLiteral("表已成功清空！");

// Rows of each of the eight tables, "表=n" in schema order, on the shop's engine.
QStringList Counts(const TestShop &shop)
{
    QStringList counts;
    for (const QString &table : SchemaTables())
        counts.append(table + QLatin1Char('=') + shop.scalar(QStringLiteral("select count(*) from ") + table).toString());
    return counts;
}

// Ticks the boxes and clears, answering the question and the offer of a backup.
void Clear(TestShop &shop, const QStringList &boxes, bool backUpFirst)
{
    FrmDelShuJu w;
    w.show();
    Driver administrator(w);
    for (const QString &box : boxes)
        administrator.click(box);
    shop.messages.answer(MessageBox::Answer::Yes);
    shop.messages.answer(backUpFirst ? MessageBox::Answer::Yes : MessageBox::Answer::No);
    administrator.click("Command1");
}

}

// The data clearing and the books check on the shop's engine, a file or a server: the
// same boxes give the same tables emptied, the same books the same report.
class TestClearAndCheckOnEitherEngine : public QObject
{
    Q_OBJECT

private slots:
    void theTickedTablesAndOnlyThoseAreEmptied_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("emptied");
        const auto list = [](const char *items) { return QString::fromUtf8(items).split(QLatin1Char(' ')); };
        QTest::newRow("members and journal") << list("Check1 Check3") << list("会员 交易");
        QTest::newRow("the reference lists") << list("Check5 Check6 Check7") << list("语言 类别 供货商");
        QTest::newRow("every box") << list("Check1 Check2 Check3 Check4 Check5 Check6 Check7")
                                   << list("会员 碟片 交易 会员类型 语言 类别 供货商");
    }
    void theTickedTablesAndOnlyThoseAreEmptied()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, emptied);
        TestShop shop(TestShop::Data::Demo);
        QStringList expected = Counts(shop);
        for (QString &count : expected) {
            QVERIFY2(!count.endsWith(QStringLiteral("=0")), qPrintable(count));
            if (emptied.contains(count.section(QLatin1Char('='), 0, 0)))
                count = count.section(QLatin1Char('='), 0, 0) + QStringLiteral("=0");
        }
        Clear(shop, boxes, false);
        QCOMPARE(shop.messages.count(), 3);
        QCOMPARE(shop.messages.last().text, Done);
        QCOMPARE(Counts(shop), expected);
    }

    // Asked for, the backup before the clearing is the server's dump of the whole shop,
    // in BackUp; restored, it gives the shop as it was.
    void theBackupFirstOfAServerShopIsItsDump()
    {
        if (!TestingOnServer())
            QSKIP("a file's dated copy is tested with the window on its own");
        TestShop shop(TestShop::Data::Demo);
        const QStringList before = Counts(shop);
        Clear(shop, {QStringLiteral("Check1"), QStringLiteral("Check3")}, true);
        const QStringList dumps = QDir(BackUpFolder()).entryList({QStringLiteral("Data*清空前.dump")}, QDir::Files);
        QCOMPARE(dumps.size(), 1);
        const QString dump = BackUpFolder() + QLatin1Char('/') + dumps.first();
        QCOMPARE(shop.messages.texts().last(), Done + QStringLiteral("\n清空前的数据库已保存为：") + QDir::toNativeSeparators(dump));
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员")).toInt(), 0);

        TestCluster().createDatabase(QStringLiteral("restored"));
        const auto drop = qScopeGuard([] { TestCluster().dropDatabase(QStringLiteral("restored")); });
        QProcess restore;
        restore.start(QStringLiteral("pg_restore"),
                      {QStringLiteral("--no-owner"), QStringLiteral("--dbname=") + TestCluster().database(QStringLiteral("restored")), dump});
        QVERIFY(restore.waitForFinished(120000));
        QVERIFY2(restore.exitCode() == 0, restore.readAllStandardError().constData());
        Connection restored(TestCluster().database(QStringLiteral("restored")));
        QStringList counts;
        for (const QString &table : SchemaTables())
            counts.append(table + QLatin1Char('=')
                          + RunScalar(restored.database(), QStringLiteral("select count(*) from ") + table).toString());
        QCOMPARE(counts, before);
    }

    // A writer at work on another counter holds the shop's turn: the clearing waits for
    // it, and the member it stored meanwhile is emptied with the others.
    void theClearingWaitsForAWriterAtWork()
    {
        if (!TestingOnServer())
            QSKIP("a file lets one writer in at a time by itself");
        TestShop shop(TestShop::Data::Demo);
        std::promise<void> storing;
        std::future<void> stored = storing.get_future();
        std::atomic<bool> waitedFor{false};
        QString failure;
        std::thread otherCounter([&] {
            bool told = false;
            try {
                Connection connection(shop.connectionString());
                const QSqlDatabase db = connection.database();
                WriteTransaction write(db);
                RunPrepared(db, QStringLiteral("insert into 会员 values ('HY999999', '王芳', '女', '普通会员', '人民路8号', "
                                               "'138', 100, 0, '2024-03-01')"));
                storing.set_value();
                told = true;
                // Commits once the clearing waits for the turn, or gives up.
                const QDeadlineTimer deadline(20000);
                while (!waitedFor && !deadline.hasExpired()) {
                    // The activity seen inside a transaction stays as first read unless cleared.
                    RunPrepared(db, QStringLiteral("select pg_stat_clear_snapshot()"));
                    waitedFor = RunScalar(db, QStringLiteral("select count(*) from pg_stat_activity where pid <> "
                                                             "pg_backend_pid() and query like 'select pg_try_advisory%'"))
                                    .toInt()
                        > 0;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                write.commit();
            } catch (const DbError &error) {
                failure = error.description();
                if (!told)
                    storing.set_value();
            }
        });
        stored.wait();
        Clear(shop, {QStringLiteral("Check1")}, false);
        otherCounter.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(waitedFor);
        QCOMPARE(shop.messages.last().text, Done);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员")).toInt(), 0);
    }

    // The demo shop balances; each deliberate fault is found, once, and named.
    void theCheckFindsEachFault_data()
    {
        QTest::addColumn<QString>("fault"); // on the first member
        QTest::addColumn<QString>("found");
        QTest::newRow("none") << QString() << QString();
        QTest::newRow("a member's count of discs out")
            << "update 会员 set 借阅数量 = 借阅数量 + 1 where 会员编号 = ?" << "：借阅数量为 ";
        QTest::newRow("a member's balance")
            << "update 会员 set 帐户余额 = 帐户余额 + 10000 where 会员编号 = ?" << "与交易记录不符";
    }
    void theCheckFindsEachFault()
    {
        QFETCH(QString, fault);
        QFETCH(QString, found);
        TestShop shop(TestShop::Data::Demo);
        const QString number = shop.scalar(QStringLiteral("select 会员编号 from 会员 order by rowid limit 1")).toString();
        QVERIFY(!number.isEmpty());
        if (!fault.isEmpty())
            shop.exec(fault, {number});
        FrmShuJuJianCha w;
        w.show();
        Driver administrator(w);
        const QString report = administrator.find<QPlainTextEdit>("TxtReport")->toPlainText();
        if (found.isEmpty()) {
            QCOMPARE(administrator.find<QLabel>("LabResult")->text(), QStringLiteral("数据检查：帐目相符。"));
        } else {
            QCOMPARE(administrator.find<QLabel>("LabResult")->text(), QStringLiteral("数据检查：帐目不符，共 1 处。"));
            QVERIFY2(report.contains(QStringLiteral("\n会员 ") + number), qPrintable(report));
            QVERIFY2(report.contains(found), qPrintable(report));
        }
        QVERIFY2(report.contains(QStringLiteral("检查了会员 ")), qPrintable(report));
        QVERIFY(shop.messages.isEmpty());
    }
};

REGISTER_TEST(TestClearAndCheckOnEitherEngine)
#include "tst_clearcheckengines.moc"
