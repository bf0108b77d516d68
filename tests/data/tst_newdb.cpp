#include "schema.h"
#include "testmain.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include "datasource.h"
#include "module1.h"
#include "passwords.h"
#include "pinyin.h"

class TestNewDb : public QObject
{
    Q_OBJECT

    struct Run
    {
        int exitCode;
        QString errors;
    };

    static Run newdb(const QStringList &arguments, const QByteArray &input)
    {
        QProcess process;
        process.start(QStringLiteral(NEWDB_PATH), arguments);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    void makesADatabaseWithTheGivenAdministrator()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/新 店/Data/Data.mdb");
        const Run run = newdb({QStringLiteral("--admin"), QStringLiteral("老板"), path}, "pass word\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(CheckDatabaseFile(path), QString());
        DataSource db;
        db.setConnectionString(ConnectionStringFor(path));
        db.openTable(QStringLiteral("管理员"));
        QCOMPARE(db.count(), 1);
        QCOMPARE(db.text(QStringLiteral("编号")), QStringLiteral("1"));
        QCOMPARE(db.text(QStringLiteral("管理帐号")), QStringLiteral("老板"));
        QCOMPARE(db.text(QStringLiteral("管理权限")), QStringLiteral("管理员"));
        QVERIFY(VerifyPassword(QStringLiteral("pass word"), db.text(QStringLiteral("管理密码"))));
        db.openTable(QStringLiteral("碟片"));
        QCOMPARE(db.count(), 0);
    }

    void demoDataHasCorrectShortCodes()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Data.mdb");
        QCOMPARE(newdb({QStringLiteral("--demo"), path}, "pw\n").exitCode, 0);
        DataSource db;
        db.setConnectionString(ConnectionStringFor(path));
        db.openTable(QStringLiteral("碟片"));
        QVERIFY(db.count() >= 5);
        for (int row = 0; row < db.count(); ++row) {
            db.setCurrentRow(row);
            QCOMPARE(db.text(QStringLiteral("拼音简码")), BuildPinyinCode(db.text(QStringLiteral("片名"))));
            QCOMPARE(db.text(QStringLiteral("碟片编号")), QStringLiteral("DP%1").arg(row + 1, 6, 10, QLatin1Char('0')));
        }
        for (const char16_t *table : {u"会员类型", u"语言", u"类别", u"供货商", u"会员"}) {
            db.openTable(QString::fromUtf16(table));
            QVERIFY2(db.count() > 0, qPrintable(QString::fromUtf16(table)));
        }
        db.openQuery(QStringLiteral("select count(*) from 交易 where 备注 = '注册'"));
        QCOMPARE(db.valueAt(0, 0).toInt(), 3);
    }

    void refusesBadUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("no file") << QStringList{} << QByteArray("pw\n");
        QTest::newRow("unknown option") << QStringList{u"--force"_qs, u"x.mdb"_qs} << QByteArray("pw\n");
        QTest::newRow("admin without name") << QStringList{u"x.mdb"_qs, u"--admin"_qs} << QByteArray("pw\n");
        QTest::newRow("two files") << QStringList{u"a.mdb"_qs, u"b.mdb"_qs} << QByteArray("pw\n");
        QTest::newRow("empty password") << QStringList{u"x.mdb"_qs} << QByteArray("\n");
    }
    void refusesBadUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QTemporaryDir dir;
        QStringList absolute;
        for (const QString &arg : arguments)
            absolute.append(arg.endsWith(QLatin1String(".mdb")) ? dir.filePath(arg) : arg);
        const Run run = newdb(absolute, input);
        QVERIFY(run.exitCode != 0);
        QVERIFY(!run.errors.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.mdb"))));
    }

    void neverOverwrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.mdb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        file.close();
        QVERIFY(newdb({path}, "pw\n").exitCode != 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
    }
};

REGISTER_TEST(TestNewDb)
#include "tst_newdb.moc"
