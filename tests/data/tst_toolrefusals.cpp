#include "dberror.h"
#include "pgcluster.h"
#include "serverfailures.h"
#include "testmain.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString errors;
};

Run RunTool(const char *program, const QStringList &arguments, const QString &passwordFile)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSFILE"), passwordFile);
    process.setProcessEnvironment(environment);
    process.start(QString::fromLocal8Bit(program), arguments);
    // chengyu-newdb reads the first administrator's password first.
    process.write("geheim\n");
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

}

// The administrator's tools on a server that refuses them tell why in the words the
// counter's windows use, and never the password.
class TestToolRefusals : public QObject
{
    Q_OBJECT

private slots:
    void eachToolTellsWhyTheServerRefused_data()
    {
        QTest::addColumn<QString>("parameters"); // after host=
        QTest::addColumn<QByteArray>("passwordFile");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("code");

        QTest::newRow("a wrong password in the file")
            << " user=kasse dbname=shop" << QByteArray("*:*:*:kasse:falsch\n") << false << ServerFailure::LoginRefused
            << DbCode::ServerLoginRefused;
        QTest::newRow("a user the server does not know")
            << " user=nobody dbname=shop" << QByteArray() << false << ServerFailure::LoginRefused
            << DbCode::ServerLoginRefused;
        QTest::newRow("a database the server does not have")
            << " user=postgres dbname=nosuch" << QByteArray() << false << ServerFailure::NoDatabase
            << DbCode::ServerNoDatabase;
        QTest::newRow("a server that stopped")
            << " user=postgres dbname=shop" << QByteArray() << true << ServerFailure::Gone << DbCode::ServerGone;
    }
    void eachToolTellsWhyTheServerRefused()
    {
        QFETCH(QString, parameters);
        QFETCH(QByteArray, passwordFile);
        QFETCH(bool, stopped);
        QFETCH(QString, told);
        QFETCH(int, code);
        PgCluster &cluster = Cluster();
        QTemporaryDir folder;
        const QString passwords = folder.filePath(QStringLiteral("pgpass"));
        QFile file(passwords);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(passwordFile);
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        const QString database = QStringLiteral("host=") + m_server.host() + parameters;
        if (stopped)
            cluster.kill();
        const auto restart = qScopeGuard([&] {
            if (stopped)
                cluster.start();
        });

        const QString line = told + QStringLiteral(" (") + QString::number(code) + QStringLiteral(")\n");
        const struct
        {
            const char *program;
            QString name;
            QStringList arguments;
            int exitCode;
        } tools[] = {
            {CHECK_PATH, QStringLiteral("chengyu-check"), {database}, 2},
            {NEWDB_PATH, QStringLiteral("chengyu-newdb"), {database}, 1},
            {COPY_PATH, QStringLiteral("chengyu-copy"), {database, folder.filePath(QStringLiteral("copy.mdb"))}, 2},
        };
        for (const auto &tool : tools) {
            const Run run = RunTool(tool.program, tool.arguments, passwords);
            QVERIFY2(run.errors.endsWith(tool.name + QStringLiteral(": ") + line), qPrintable(run.errors));
            QCOMPARE(run.exitCode, tool.exitCode);
            QVERIFY2(!run.errors.contains(QStringLiteral("falsch")), qPrintable(run.errors));
        }
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("copy.mdb"))));
    }

    // libpq quotes the part of a connection it cannot read; the password in it is hidden.
    void aPasswordInAConnectionThatCannotBeReadIsHidden()
    {
        QTemporaryDir folder;
        const Run run = RunTool(CHECK_PATH, {QStringLiteral("postgresql://shop:ge%zzheim@db.invalid/shop")},
                                folder.filePath(QStringLiteral("pgpass")));
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errors.contains(QStringLiteral("数据库连接的写法不正确：invalid percent-encoded token: \"******\"")),
                 qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(QStringLiteral("zzheim")), qPrintable(run.errors));
    }

    void cleanupTestCase() { m_server.stop(); }

private:
    PgCluster &Cluster() { return m_server.cluster(); }

    CashierServer m_server;
};

REGISTER_TEST(TestToolRefusals)
#include "tst_toolrefusals.moc"
