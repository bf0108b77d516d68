/*
 * Tests what the other tests lean on: that a TestShop shares neither login values nor data with
 * another, and that a new PgCluster clears away one whose owning process has ended. The shop tests
 * compare the state before, during and after a shop's life; the cluster test stages an abandoned
 * cluster beside a living one.
 */
#include "dberrors.h"
#include "passwords.h"
#include "pgcluster.h"
#include "session.h"
#include "testmain.h"
#include "testshop.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

class TestShops : public QObject
{
    Q_OBJECT

private slots:
    void aShopStartsAndEndsWithoutALogin()
    {
        CurrentAccount = QStringLiteral("zhang");
        CurrentRole = RoleStaff;
        CurrentPassword = QStringLiteral("pw");
        {
            // The block ends the shop, so the check after it sees what the destructor left.
            TestShop shop;
            QVERIFY(CurrentAccount.isEmpty() && CurrentRole.isEmpty() && CurrentPassword.isEmpty());
            CurrentAccount = QStringLiteral("admin");
        }
        QVERIFY(CurrentAccount.isEmpty());
    }

    void everyShopHasADatabaseOfItsOwn_data()
    {
        QTest::addColumn<int>("data");
        QTest::newRow("empty") << int(TestShop::Data::Empty);
        QTest::newRow("demo") << int(TestShop::Data::Demo);
    }
    void everyShopHasADatabaseOfItsOwn()
    {
        QFETCH(int, data);
        const auto kind = TestShop::Data(data);
        TestShop first(kind);
        // Written before the second shop is made, so a change that reached the shared template
        // would show up there as well.
        first.exec(QStringLiteral("insert into 语言 values (99, '世界语')"));
        TestShop second(kind);
        QVERIFY(first.databasePath() != second.databasePath());
        QCOMPARE(first.scalar(QStringLiteral("select count(*) from 语言 where 编号 = 99")).toInt(), 1);
        QCOMPARE(second.scalar(QStringLiteral("select count(*) from 语言 where 编号 = 99")).toInt(), 0);
        for (const TestShop *shop : {&first, &second}) {
            const QVariant stored = shop->scalar(QStringLiteral("select 管理密码 from 管理员 where 编号 = 1 and 管理帐号 = 'admin'"));
            // The stored password is a hash, so it is verified and not compared.
            QVERIFY(VerifyPassword(QStringLiteral("secret"), stored.toString()));
        }
        const bool demo = kind == TestShop::Data::Demo;
        QCOMPARE(second.scalar(QStringLiteral("select count(*) from 会员")).toInt() > 0, demo);
    }

    // A cluster whose test program was killed is stopped and removed by the next cluster
    // made on the machine; a cluster whose program lives is left alone.
    void aClusterLeftByAKilledProgramIsStopped()
    {
        QProcess ended;
        ended.start(QStringLiteral("true"), QStringList());
        QVERIFY(ended.waitForStarted());
        // Read before waitForFinished(), after which QProcess gives 0. The number then belongs to
        // a process that has ended.
        const qint64 gone = ended.processId();
        QVERIFY(ended.waitForFinished());

        PgCluster orphan;
        PgCluster living;
        // Cuts the folder out of the connection string's first field: "host=/tmp/x ..." gives
        // "/tmp/x".
        const QString folder = orphan.database(QStringLiteral("postgres")).section(u' ', 0, 0).section(u'=', 1);
        QFile owner(folder + QStringLiteral("/owner"));
        QVERIFY(owner.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The orphan's server is still running; naming an ended process as owner is what makes it
        // look abandoned.
        owner.write(QByteArray::number(gone));
        owner.close();
        // PostgreSQL keeps this file while it runs, so the orphan was up until the next cluster
        // was made.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/data/postmaster.pid")));

        PgCluster next;
        QVERIFY(!QFileInfo::exists(folder));
        living.admin(QStringLiteral("select 1"));
        QVERIFY(ThrownDbError([&] { orphan.admin(QStringLiteral("select 1")); }));
    }
};

REGISTER_TEST(TestShops)
#include "tst_testshop.moc"
