#include "busywait.h"
#include "datasource.h"
#include "dberror.h"
#include "dberrors.h"
#include "membership.h"
#include "module1.h"
#include "pgcluster.h"
#include "schema.h"
#include "serverfailures.h"
#include "sqlutil.h"
#include "testmain.h"
#include "testshop.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

const QDate Day(2024, 3, 5);
const QString Gone = ServerFailure::Gone;

void addMember(const TestShop &shop)
{
    shop.exec(u"insert into 会员类型 values (1, '普通会员', 1.5, 20, 3)"_s);
    shop.exec(u"insert into 会员 values ('HY000001', '王芳', '女', '普通会员', '人民路8号', '138', 100, 0, '2024-03-01')"_s);
}

qint64 backendOf(const QSqlDatabase &db)
{
    return RunScalar(db, u"select pg_backend_pid()"_s).toLongLong();
}

void restartServer()
{
    TestCluster().kill();
    TestCluster().start();
}

}

// The connections of a shop on a server: kept open between windows and actions, and
// mended after the server went away and came back.
class TestServerConnections : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!TestingOnServer())
            QSKIP("a file's connections are opened anew each time");
    }

    // Windows and actions one after the other are served by one session of the server.
    void oneSessionServesOneWindowAfterAnother()
    {
        TestShop shop;
        addMember(shop);
        QSet<qint64> backends;
        for (int window = 0; window < 5; ++window) {
            DataSource members;
            members.setConnectionString(GetConnectionString());
            members.openTable(u"会员"_s);
            QCOMPARE(members.count(), 1);
            backends.insert(backendOf(members.database()));
            QCOMPARE(RechargeMember(members.database(), u"HY000001"_s, Money::fromFen(100), Day).outcome,
                     Recharge::Outcome::Stored);
        }
        QCOMPARE(backends.size(), 1);
        const QString sessions = u"select count(*) from pg_stat_activity where datname = current_database() "
                                 "and application_name = 'chengyu'"_s;
        QCOMPARE(shop.scalar(sessions).toInt(), 1);
        // Two windows open at once have a session each; both stay for the next two.
        {
            Connection first(GetConnectionString());
            Connection second(GetConnectionString());
            QVERIFY(backendOf(first.database()) != backendOf(second.database()));
        }
        QCOMPARE(shop.scalar(sessions).toInt(), 2);
        QCOMPARE(shop.scalar(u"select 帐户余额 from 会员"_s).toDouble(), 105.0);
    }

    // A connection given up inside a transaction, sound or failed, is closed, and what
    // it did there is rolled back; the next connection begins outside any transaction.
    void aConnectionLeftInATransactionIsNotKept_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("sound") << QStringList{u"begin"_s, u"insert into 语言 values (1, '国语')"_s};
        QTest::newRow("failed") << QStringList{u"begin"_s, u"insert into 语言 values (1, '国语')"_s,
                                               u"insert into 语言 values (1, '粤语')"_s};
        QTest::newRow("writing in turn")
            << QStringList{u"begin"_s, u"select pg_advisory_xact_lock(1)"_s, u"insert into 语言 values (1, '国语')"_s};
    }
    void aConnectionLeftInATransactionIsNotKept()
    {
        QFETCH(QStringList, statements);
        TestShop shop;
        qint64 left = 0;
        {
            Connection connection(GetConnectionString());
            left = backendOf(connection.database());
            QSqlQuery query(connection.database());
            for (const QString &statement : statements)
                query.exec(statement);
        }
        Connection next(GetConnectionString());
        QVERIFY(backendOf(next.database()) != left);
        QVERIFY(RunScalar(next.database(), u"select txid_current_if_assigned()"_s).isNull());
        QCOMPARE(RunScalar(next.database(), u"select count(*) from 语言"_s).toInt(), 0);
        // The turn taken there is free again once the server has ended that session.
        QSqlQuery turn(next.database());
        for (const QString &statement : {u"begin"_s, u"set local lock_timeout = '20s'"_s,
                                         u"select pg_advisory_xact_lock(1)"_s, u"rollback"_s})
            QVERIFY2(turn.exec(statement), qPrintable(statement + u": "_s + turn.lastError().text()));
    }

    // The server restarts between two actions of a window that stays open: the next
    // action connects again, or tells the clerk in Chinese and the one after it does;
    // everything reported done is stored once.
    void aWindowOutlivesARestartOfTheServer()
    {
        TestShop shop;
        addMember(shop);
        DataSource window;
        window.setConnectionString(GetConnectionString());
        window.openTable(u"会员"_s);
        int done = 0;
        const auto recharge = [&] {
            if (RechargeMember(window.database(), u"HY000001"_s, Money::fromFen(1000), Day).outcome
                == Recharge::Outcome::Stored)
                ++done;
        };
        recharge();
        restartServer();
        const std::optional<DbError> first = ThrownDbError(recharge);
        if (first) {
            QCOMPARE(first->code(), DbCode::ServerGone);
            QCOMPARE(first->description(), Gone);
        }
        recharge();
        window.refresh();
        QCOMPARE(window.value(u"帐户余额"_s).toDouble(), 100.0 + 10 * done);
        QCOMPARE(done, first ? 2 : 3);
        QCOMPARE(shop.scalar(u"select count(*) from 交易"_s).toInt(), done);
        // A window opened after the restart finds no dead session among those kept.
        DataSource another;
        another.setConnectionString(GetConnectionString());
        another.openTable(u"会员"_s);
        QCOMPARE(another.count(), 1);
    }

    // While the server is away each action is told so; once it is back they work.
    void aServerStillAwayIsToldEachTime()
    {
        TestShop shop;
        addMember(shop);
        DataSource window;
        window.setConnectionString(GetConnectionString());
        window.openTable(u"会员"_s);
        TestCluster().kill();
        for (int action = 0; action < 2; ++action) {
            const std::optional<DbError> thrown = ThrownDbError([&] { window.refresh(); });
            QVERIFY(thrown);
            QCOMPARE(thrown->code(), DbCode::ServerGone);
            QCOMPARE(thrown->description(), Gone);
        }
        QVERIFY_DBERROR(Connection another(GetConnectionString()), DbCode::ServerGone);
        TestCluster().start();
        window.refresh();
        QCOMPARE(window.count(), 1);
    }

    // Lost in the middle of a transaction, the connection is not mended under it: the
    // rest of the transaction fails instead of being stored on its own, and what came
    // before it is gone with the transaction.
    void aTransactionCutByARestartStoresNothing()
    {
        TestShop shop;
        DataSource window;
        window.setConnectionString(GetConnectionString());
        window.openTable(u"语言"_s);
        window.beginTransaction();
        RunPrepared(window.database(), u"insert into 语言 values (1, '国语')"_s);
        restartServer();
        QVERIFY_DBERROR(RunPrepared(window.database(), u"insert into 语言 values (2, '粤语')"_s), DbCode::ServerGone);
        window.rollback();
        window.refresh();
        QCOMPARE(window.count(), 0);
        QCOMPARE(shop.rows(u"select * from 语言"_s), QStringList());
    }

    // A counter stuck inside its transaction (its network lost, the server keeping its
    // session) holds the shop's turn: the next writer waits as a file's writer would,
    // telling its waiter, then says the shop is busy; the waiter's 取消 ends the wait at
    // once. Nothing is stored meanwhile, and the turn serves again once it is free.
    void aTurnHeldTooLongIsToldAsBusy()
    {
        TestShop shop;
        addMember(shop);
        Connection stuck(GetConnectionString());
        QSqlQuery hold(stuck.database());
        QVERIFY(hold.exec(u"begin"_s));
        QVERIFY(hold.exec(u"select pg_advisory_xact_lock(%1)"_s.arg(DatabaseApplicationId)));

        Connection counter(GetConnectionString());
        const auto recharge = [&] { RechargeMember(counter.database(), u"HY000001"_s, Money::fromFen(500), Day); };
        int asked = 0;
        {
            BusyWaiterScope waiter([&asked](int) { return ++asked < 3; });
            const std::optional<DbError> cancelled = ThrownDbError(recharge);
            QVERIFY(cancelled);
            QVERIFY(cancelled->isBusy());
            QCOMPARE(cancelled->description(), u"数据库正被其他程序使用，请稍后再试"_s);
        }
        QCOMPARE(asked, 3);
        const std::optional<DbError> timedOut = ThrownDbError(recharge);
        QVERIFY(timedOut);
        QVERIFY(timedOut->isBusy());
        QCOMPARE(shop.scalar(u"select 帐户余额 from 会员"_s).toDouble(), 100.0);
        QCOMPARE(shop.scalar(u"select count(*) from 交易"_s).toInt(), 0);

        QVERIFY(hold.exec(u"rollback"_s));
        QCOMPARE(RechargeMember(counter.database(), u"HY000001"_s, Money::fromFen(500), Day).outcome,
                 Recharge::Outcome::Stored);
        QCOMPARE(shop.scalar(u"select 帐户余额 from 会员"_s).toDouble(), 105.0);
    }
};

REGISTER_TEST(TestServerConnections)
#include "tst_serverconnections.moc"
