#include "FrmBackUp.h"
#include "datasource.h"
#include "drivers.h"
#include "module1.h"
#include "pgcluster.h"
#include "places.h"
#include "schema.h"
#include "shownboxes.h"
#include "testmain.h"
#include "testshop.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <sys/stat.h>

namespace {

// Every row of every table of the shop's database `database`, as text.
QStringList Rows(const QString &database)
{
    DataSource db;
    db.setConnectionString(ConnectionStringFor(database));
    QStringList lines;
    for (const QString &table : SchemaTables()) {
        db.openQuery(QStringLiteral("select * from ") + table + QStringLiteral(" order by rowid"));
        for (int row = 0; row < db.count(); ++row) {
            QStringList cells{table};
            for (int column = 0; column < db.columns().size(); ++column)
                cells.append(DataSource::displayText(db.valueAt(row, column)));
            lines.append(cells.join(QLatin1Char('|')));
        }
    }
    return lines;
}

// The backup read back as a database of its own: the file itself, or on a server the
// dump restored by the server's tool into a new database. What the tool said when it
// failed goes to `failure`.
QString ReadBack(const QString &backup, QString &failure)
{
    if (!TestingOnServer())
        return backup;
    static int restores = 0;
    const QString name = QStringLiteral("restored_%1").arg(++restores);
    TestCluster().createDatabase(name);
    const QString database = TestCluster().database(name);
    QProcess restore;
    restore.start(QStringLiteral("pg_restore"), {QStringLiteral("--exit-on-error"), QStringLiteral("--dbname=") + database, backup});
    if (!restore.waitForFinished(120000) || restore.exitStatus() != QProcess::NormalExit || restore.exitCode() != 0)
        failure = QStringLiteral("pg_restore: ") + QString::fromLocal8Bit(restore.readAllStandardError());
    return database;
}

}

// What the backup does on either engine: today's dated file, its owner's only, holding
// every row of the shop.
class TestBackUpOnEitherEngine : public QObject
{
    Q_OBJECT

private slots:
    void enterMakesTodaysPrivateBackupOfEveryRow()
    {
        TestShop shop(TestShop::Data::Demo);
        shop.exec(QStringLiteral("update 会员 set 会员姓名 = ? where rowid = (select min(rowid) from 会员)"),
                  {QStringLiteral("备份 O'Neil \\ 张")});
        FrmBackUp w;
        w.show();
        const QString backup = BackUpFolder() + QStringLiteral("/Data")
            + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
            + (TestingOnServer() ? QStringLiteral(".dump") : QStringLiteral(".mdb"));
        QCOMPARE(Driver(w).find<QLineEdit>("BDBPathList")->text(), backup);
        QCOMPARE(Driver(w).find<QLineEdit>("DBPathList")->text(), shop.database());

        PressKey(&w, Qt::Key_Return);
        QTRY_COMPARE(shop.messages.shown(), QList{Box(MessageBox::Icon::Information, QStringLiteral("数据"),
                                                      QStringLiteral("已完成！"))});
        struct stat status {};
        QCOMPARE(stat(QFile::encodeName(backup).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
        const QStringList rows = Rows(shop.database());
        QVERIFY2(rows.size() > 20, qPrintable(QString::number(rows.size())));
        QVERIFY(rows.join(QLatin1Char('\n')).contains(QStringLiteral("备份 O'Neil \\ 张")));
        QString failure;
        const QString restored = ReadBack(backup, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(Rows(restored), rows);
    }

    // A dump the server does not give leaves the earlier backup of the day as it was.
    void aDumpThatFailsKeepsTheEarlierBackup()
    {
        if (!TestingOnServer())
            QSKIP("the file's own failures are TestBackUp's");
        TestShop shop;
        SetDatabase(TestCluster().database(QStringLiteral("no_such_shop")));
        FrmBackUp w;
        w.show();
        const QString backup = Driver(w).find<QLineEdit>("BDBPathList")->text();
        QFile earlier(backup);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();

        PressKey(&w, Qt::Key_Return);
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("错误描述：备份失败：pg_dump 没有完成")),
                 qPrintable(shop.messages.last().text));
        QVERIFY2(shop.messages.last().details.contains(QStringLiteral("no_such_shop")), qPrintable(shop.messages.last().details));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        QCOMPARE(QDir(BackUpFolder()).entryList(QDir::Files), QStringList{QFileInfo(backup).fileName()});
    }

    // Restoring a server's dump is the server's tool's work, not this window's.
    void restoreIsOfferedForAFileOnly()
    {
        TestShop shop;
        FrmBackUp w;
        w.show();
        QCOMPARE(Driver(w).find<QPushButton>("CmdHuiFu")->isEnabled(), !TestingOnServer());
        QCOMPARE(Driver(w).find<QPushButton>("Command1")->isEnabled(), !TestingOnServer());
    }
};

REGISTER_TEST(TestBackUpOnEitherEngine)
#include "tst_backupengines.moc"
