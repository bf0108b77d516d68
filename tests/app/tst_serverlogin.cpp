/*
 * Starts the login window against a PostgreSQL server, first with accounts and databases the
 * server accepts or refuses, then with a second copy of the program running. In the refusal test
 * each row builds one connection string and sends it down two paths, the settings window's test
 * button and the login's own start, and compares both boxes with the same expected reason and
 * server words. The rows and tests share one server, so a row that kills it has to bring it back,
 * and environment variables set by a row are cleared after it.
 */
#include "FrmLogin.h"
#include "FrmShuJuKuSheZhi.h"
#include "MDIMain.h"
#include "appwindows.h"
#include "dberror.h"
#include "drivers.h"
#include "module1.h"
#include "pgcluster.h"
#include "places.h"
#include "serverfailures.h"
#include "session.h"
#include "singleinstance.h"
#include "testmain.h"
#include "testshop.h"
#include "windowopener.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

const QString Connected = QStringLiteral("连接成功，这是本系统的数据库。");

// libpq ignores a password file that group or others can read, so the rights are narrowed before
// use. A failing QVERIFY leaves only this helper: the test is marked failed, yet its caller runs
// on.
void WriteOwnerOnly(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(content);
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
}

}

// A shop on a server that refuses the counter, for each reason the clerk can mend: the
// login window and the test of 数据库设置 tell the same reason in the same words, with
// the server's own words behind the details and never a password.
class TestServerRefusals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowOpener::SetBlocking(false); }
    // Each case is a fresh start of the program: no connection kept from the one before.
    void cleanup()
    {
        DeleteAllWindows();
        CloseKeptConnections();
        qunsetenv("PGPASSFILE");
        qunsetenv("XDG_CONFIG_HOME");
    }
    void cleanupTestCase() { m_server.stop(); }

    void theLoginAndTheSettingsTellWhy_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QByteArray>("passwordFile");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("told"); // empty: it works
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("serverWords");

        // The fields of a line are host, port, database, user and password; the stars match any
        // value, so the line applies to kasse wherever it connects.
        QTest::newRow("the right password in the file")
            << "kasse" << "shop" << QByteArray("*:*:*:kasse:richtig\n") << false << QString() << 0 << QString();
        QTest::newRow("a wrong password in the file")
            << "kasse" << "shop" << QByteArray("*:*:*:kasse:falsch\n") << false << ServerFailure::LoginRefused
            << DbCode::ServerLoginRefused << "password authentication failed for user \"kasse\"";
        QTest::newRow("a user the server does not know")
            << "nobody" << "shop" << QByteArray() << false << ServerFailure::LoginRefused << DbCode::ServerLoginRefused
            << "role \"nobody\" does not exist";
        QTest::newRow("a database the server does not have")
            << "postgres" << "nosuch" << QByteArray() << false << ServerFailure::NoDatabase << DbCode::ServerNoDatabase
            << "database \"nosuch\" does not exist";
        QTest::newRow("a server that stopped")
            << "postgres" << "shop" << QByteArray() << true << ServerFailure::Gone << DbCode::ServerGone
            << "No such file or directory";
    }
    void theLoginAndTheSettingsTellWhy()
    {
        QFETCH(QString, user);
        QFETCH(QString, database);
        QFETCH(QByteArray, passwordFile);
        QFETCH(bool, stopped);
        QFETCH(QString, told);
        QFETCH(int, code);
        QFETCH(QString, serverWords);
        PgCluster &cluster = Cluster();
        TestShop shop;
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        const QString passwords = home.filePath(QStringLiteral("pgpass"));
        if (!passwordFile.isEmpty())
            WriteOwnerOnly(passwords, passwordFile);
        // Set even when no file was written: libpq then looks at this missing path and not at a
        // password file in the home folder of whoever runs the test.
        qputenv("PGPASSFILE", QFile::encodeName(passwords));
        const QString shopDatabase = cluster.database(QStringLiteral("shop"));
        const QString tried = QStringLiteral("host=") + m_server.host() + QStringLiteral(" user=") + user
            + QStringLiteral(" dbname=") + database;
        // Looks for both passwords, whichever one the row uses, in the text and in the details. A
        // failed check leaves only the lambda, so the caller still runs on.
        const auto noPassword = [&](const MessageBox::Shown &box) {
            for (const QString &password : {QStringLiteral("richtig"), QStringLiteral("falsch")})
                QVERIFY2(!QString(box.text + box.details).contains(password), qPrintable(box.details));
        };
        // Runs on every way out, including a failed check, so the next row or test finds the
        // server up again.
        const auto restart = qScopeGuard([&] {
            if (stopped)
                cluster.start();
        });

        // The administrator's test of the database typed, the window opened on a shop that works.
        SetDatabase(shopDatabase);
        CurrentRole = RoleAdministrator;
        {
            FrmShuJuKuSheZhi settings;
            settings.show();
            QVERIFY(shop.messages.isEmpty());
            // Killed only now, since the window has to open without a box on a shop that still
            // answers.
            if (stopped)
                cluster.kill();
            Driver administrator(settings);
            administrator.retype("TxtXinShuJuKu", tried);
            administrator.click("CmdCeShi");
            QCOMPARE(shop.messages.count(), 1);
            const MessageBox::Shown &box = shop.messages.last();
            QCOMPARE(box.title, QStringLiteral("数据库设置"));
            // An empty reason stands for success. Otherwise the box is the reason plus a full
            // stop, while the login below wraps the same reason in its error text.
            QCOMPARE(box.text, told.isEmpty() ? Connected : told + QStringLiteral("。"));
            QCOMPARE(box.icon, told.isEmpty() ? MessageBox::Icon::Information : MessageBox::Icon::Warning);
            QVERIFY2(box.details.contains(serverWords), qPrintable(box.details));
            noPassword(box);
        }

        // The counter started on that database.
        shop.messages.clear();
        CurrentRole.clear();
        SetDatabase(tried);
        // The start happens while the window is constructed, so the database has to be set before
        // this line; started() then tells the outcome.
        FrmLogin login;
        if (told.isEmpty()) {
            QVERIFY(login.started());
            login.show();
            TypeLogin(login, QStringLiteral("admin"), QStringLiteral("secret"));
            QCOMPARE(OpenWindows<MDIMain>().size(), 1);
            QVERIFY(shop.messages.isEmpty());
            return;
        }
        QVERIFY(!login.started());
        QCOMPARE(shop.programEnds, 1);
        QCOMPARE(shop.messages.count(), 1);
        const MessageBox::Shown &box = shop.messages.last();
        QCOMPARE(box.icon, MessageBox::Icon::Critical);
        QCOMPARE(box.title, QStringLiteral("非法操作"));
        QCOMPARE(box.text, QStringLiteral("错误描述：") + told + QStringLiteral("\r\n错误代码：") + QString::number(code));
        QVERIFY2(box.details.contains(serverWords), qPrintable(box.details));
        noPassword(box);
    }

    // The mark of a running copy lies in the computer's own data folder, whatever the
    // database: a second copy on this computer is refused, while a counter on another
    // computer, with a data folder of its own, works on the same server shop.
    void oneCopyPerComputerOnAServerShop()
    {
        PgCluster &cluster = Cluster();
        TestShop shop;
        SetDatabase(cluster.database(QStringLiteral("shop")));
        const QString firstLock = InstanceLockPath();
        QVERIFY(firstLock.startsWith(shop.folder() + QLatin1Char('/')));

        // The first copy on this computer: another process holding the lock.
        QProcess firstCopy;
        // With --close the lock's descriptor is not passed on to cat, so flock alone holds the
        // lock and keeps it until cat ends.
        firstCopy.start(QStringLiteral("flock"), {QStringLiteral("--close"), firstLock, QStringLiteral("cat")});
        QVERIFY2(firstCopy.waitForStarted(), qPrintable(firstCopy.errorString()));
        // Closing its input ends cat, then flock, which frees the lock before the test returns.
        const auto endFirstCopy = qScopeGuard([&] {
            firstCopy.closeWriteChannel();
            firstCopy.waitForFinished();
        });
        // cat answers only once flock holds the lock.
        firstCopy.write("running\n");
        QByteArray answered;
        // The condition is evaluated again and again, so each pass appends what has arrived since;
        // the word may come in pieces.
        QTRY_VERIFY((answered += firstCopy.readAllStandardOutput()).contains("running"));

        {
            FrmLogin secondCopy;
            QVERIFY(!secondCopy.started());
            QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("程序已启动")});
            QCOMPARE(shop.programEnds, 1);
        }

        QTemporaryDir otherComputer;
        SetDataFolder(otherComputer.path());
        // The lock is released before the folder is switched back, because the lock's path follows
        // the data folder. Declared after otherComputer, the guard also runs before that folder is
        // removed.
        const auto back = qScopeGuard([&] {
            ReleaseInstanceLock();
            SetDataFolder(shop.folder());
        });
        shop.messages.clear();
        FrmLogin counter;
        QVERIFY(counter.started());
        QVERIFY(InstanceLockPath().startsWith(otherComputer.path() + QLatin1Char('/')));
        counter.show();
        TypeLogin(counter, QStringLiteral("admin"), QStringLiteral("secret"));
        QCOMPARE(OpenWindows<MDIMain>().size(), 1);
        QVERIFY(shop.messages.isEmpty());
        // Still the one end counted for the second copy; the counter added none.
        QCOMPARE(shop.programEnds, 1);
    }

private:
    PgCluster &Cluster() { return m_server.cluster(); }

    CashierServer m_server;
};

REGISTER_TEST(TestServerRefusals)
#include "tst_serverlogin.moc"
