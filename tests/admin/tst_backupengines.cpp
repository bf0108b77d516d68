/*
 * Drives the backup and restore window through its keys and buttons on whichever engine the test
 * run uses, a database file or a PostgreSQL server. Tests that only make sense for server dumps
 * skip themselves when TestingOnServer() is false. The pattern is to take the shop's rows as text,
 * act on the window, then compare the rows again, in the live shop or in a backup that ReadBack
 * turns into a database. MakeDump prepares good and bad dumps from scratch databases, so the shop
 * under test is not touched. Answers to message boxes must be queued in shop.messages before the
 * click that shows the box.
 */
#include "FrmBackUp.h"
#include "appinfo.h"
#include "datasource.h"
#include "drivers.h"
#include "filedialog.h"
#include "module1.h"
#include "pgcluster.h"
#include "places.h"
#include "schema.h"
#include "serverbackup.h"
#include "shownboxes.h"
#include "sqlutil.h"
#include "testmain.h"
#include "testshop.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>
#include <sys/stat.h>

namespace {

// The backup read back as a database of its own: the file itself, or on a server the
// dump restored by the server's tool into a new database. What the tool said when it
// failed goes to `failure`.
QString ReadBack(const QString &backup, QString &failure)
{
    if (!TestingOnServer())
        return backup;
    // The counter lasts for the whole process, so each call restores into a database of its own,
    // restored_1, then restored_2, and no call meets the tables of an earlier one.
    static int restores = 0;
    const QString name = QStringLiteral("restored_%1").arg(++restores);
    TestCluster().createDatabase(name);
    const QString database = TestCluster().database(name);
    QProcess restore;
    // By default pg_restore carries on after an SQL error; this option stops it at the first one.
    // The arguments go as a list without a shell, so a path with spaces or Chinese characters
    // needs no quoting.
    restore.start(QStringLiteral("pg_restore"), {QStringLiteral("--exit-on-error"), QStringLiteral("--dbname=") + database, backup});
    // waitForFinished is false both when the tool could not start and when it runs beyond 120
    // seconds. The prefix makes `failure` non-empty even if the tool wrote nothing to its error
    // output, so callers can rely on isEmpty().
    if (!restore.waitForFinished(120000) || restore.exitStatus() != QProcess::NormalExit || restore.exitCode() != 0)
        failure = QStringLiteral("pg_restore: ") + QString::fromLocal8Bit(restore.readAllStandardError());
    // The name is returned after a failed restore too, so a caller has to check `failure` before
    // it compares rows.
    return database;
}

// Every row of every table of the shop but its accounts, as text.
QStringList ShopRows(const QString &database)
{
    QStringList rows = EveryRowAsShown(database);
    // Each row starts with its table's name and a bar. Accounts are left out because a restore
    // keeps the present ones, so they would differ from the backed up state. The bar in the prefix
    // keeps rows of a table whose name merely begins with 管理员. remove_if keeps the order of the
    // others, which the list comparison depends on.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const QString &row) { return row.startsWith(QStringLiteral("管理员|")); }),
               rows.end());
    return rows;
}

const QString RestoreQuestion = QStringLiteral("还原将用所选备份替换服务器上本店的全部数据，各收银台都会看到还原后的数据。"
                                               "还原前的数据会先备份到BackUp文件夹。\r\n确定要还原吗？");

// A dump made by the program's backup of a database of the test cluster: "text" is no
// dump at all; "shop" starts from a new shop of this program; the statements after it
// (";" apart) change it first, the last word "no" being none.
void MakeDump(const QString &setup, const QString &to)
{
    if (setup == QLatin1String("text")) {
        QFile file(to);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("这不是备份\n");
        return;
    }
    static int made = 0;
    const QString name = QStringLiteral("dumped_%1").arg(++made);
    TestCluster().createDatabase(name);
    const QString database = TestCluster().database(name);
    // The separator is a semicolon with a space, so "shop; drop trigger ..." gives "shop" and one
    // statement. A statement that itself contains that pair would be cut in two.
    QStringList statements = setup.split(QStringLiteral("; "));
    // Without "shop" in front the statements run in an empty database, which gives the dump of a
    // foreign program. With "shop" alone the list is empty after removeFirst, and the dump is that
    // of an unchanged new shop.
    if (statements.first() == QLatin1String("shop")) {
        statements.removeFirst();
        CreateDatabaseFile(database, QStringLiteral("admin"), QStringLiteral("secret"));
    }
    {
        // The connection lives only in this block, so it is gone before the dump is taken below.
        Connection connection(database);
        for (const QString &statement : statements) {
            QSqlQuery query(connection.database());
            // The word "no" short-circuits the check and is never sent to the server. For a real
            // statement the server's own error text becomes the failure message.
            QVERIFY2(statement == QLatin1String("no") || query.exec(statement), qPrintable(query.lastError().text()));
        }
    }
    BackupServerDatabase(database, to);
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
        // The name holds an apostrophe, a backslash and Chinese characters, which a copy made
        // through text has to escape and encode correctly. It is bound as a parameter, so it
        // reaches the table unchanged, and min(rowid) limits the update to one member.
        shop.exec(QStringLiteral("update 会员 set 会员姓名 = ? where rowid = (select min(rowid) from 会员)"),
                  {QStringLiteral("备份 O'Neil \\ 张")});
        FrmBackUp w;
        w.show();
        // On 5 March 2024 this would be Data20240305.dump on a server and Data20240305.mdb for a
        // file.
        const QString backup = BackUpFolder() + QStringLiteral("/Data")
            + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
            + (TestingOnServer() ? QStringLiteral(".dump") : QStringLiteral(".mdb"));
        QCOMPARE(Driver(w).find<QLineEdit>("BDBPathList")->text(), backup);
        QCOMPARE(Driver(w).find<QLineEdit>("DBPathList")->text(), shop.database());

        // The key goes to the window itself and not to a button, so this also checks that Enter
        // starts the backup.
        PressKey(&w, Qt::Key_Return);
        QTRY_COMPARE(shop.messages.shown(), QList{Box(MessageBox::Icon::Information, QStringLiteral("数据"),
                                                      QStringLiteral("已完成！"))});
        struct stat status {};
        // The plain system call gives the mode bits as stored. Masking with 0777 drops the file
        // type; 0600 leaves reading and writing to the owner and nothing to group or others.
        QCOMPARE(stat(QFile::encodeName(backup).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
        const QStringList rows = EveryRowAsShown(shop.database());
        // Two empty lists would compare equal, so the snapshot must first prove to hold real data,
        // and the next line that it includes the difficult name.
        QVERIFY2(rows.size() > 20, qPrintable(QString::number(rows.size())));
        QVERIFY(rows.join(QLatin1Char('\n')).contains(QStringLiteral("备份 O'Neil \\ 张")));
        QString failure;
        const QString restored = ReadBack(backup, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(EveryRowAsShown(restored), rows);
    }

    // A dump the server does not give leaves the earlier backup of the day as it was.
    void aDumpThatFailsKeepsTheEarlierBackup()
    {
        if (!TestingOnServer())
            QSKIP("the file's own failures are TestBackUp's");
        TestShop shop;
        // The program is pointed at a database name the cluster does not have, before the window
        // is built. The server answers, but pg_dump has nothing to dump.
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
        // The box text carries the program's sentence, while the tool's own words, which name the
        // database, belong in the details.
        QVERIFY2(shop.messages.last().details.contains(QStringLiteral("no_such_shop")), qPrintable(shop.messages.last().details));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        // One name in the listing means that no partly written dump was left beside the earlier
        // backup.
        QCOMPARE(QDir(BackUpFolder()).entryList(QDir::Files), QStringList{QFileInfo(backup).fileName()});
    }

    // A shop on a server is the one Database= names: only a file is chosen here.
    void restoreOnEitherEngineTheDatabaseChosenForAFileOnly()
    {
        TestShop shop;
        FrmBackUp w;
        w.show();
        QVERIFY(Driver(w).find<QPushButton>("CmdHuiFu")->isEnabled());
        QCOMPARE(Driver(w).find<QPushButton>("Command1")->isEnabled(), !TestingOnServer());
    }

    // Back up, change rows, restore through the window: the rows are back as they
    // were, the accounts as they are now, and the shop as it was before the restore
    // is kept in a dated dump. A connection open all the while reads the restored rows.
    void aServerRestoreBringsTheBackedUpRowsBack()
    {
        if (!TestingOnServer())
            QSKIP("the file's restore is TestBackUp's");
        TestShop shop(TestShop::Data::Demo);
        FrmBackUp w;
        w.show();
        PressKey(&w, Qt::Key_Return);
        QTRY_COMPARE(shop.messages.count(), 1);
        shop.messages.clear();
        // The password column is included, so a restore that kept the account names but brought
        // back old passwords would show. The fixed order makes the two readings comparable.
        const QString accounts = QStringLiteral("select 编号, 管理帐号, 管理密码, 管理权限 from 管理员 order by 编号");
        const QStringList backedUp = ShopRows(shop.database());
        // This account is newer than the backup and must survive the restore. The deletion, the
        // update and the added language after it must all be undone.
        shop.exec(QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values ('新店员', 'x', '普通员工')"));
        shop.exec(QStringLiteral("delete from 交易 where rowid > (select min(rowid) from 交易)"));
        shop.exec(QStringLiteral("update 碟片 set 片名 = '改过的片名', 借出次数 = 借出次数 + 1"));
        shop.exec(QStringLiteral("insert into 语言 (编号, 语言) values (99, '世界语')"));
        // Unlike `backedUp`, this snapshot holds the changed rows and the accounts. The dump kept
        // from before the restore is compared with it at the end.
        const QStringList before = EveryRowAsShown(shop.database());
        const QStringList accountsBefore = shop.rows(accounts);
        // Index and constraint definitions of the current schema, sorted by their text so that the
        // order of creation does not matter. Equal rows alone would not show that a restore had
        // lost a key or an index.
        const QString shape = QStringLiteral("select indexdef from pg_indexes where schemaname = current_schema() "
                                             "union all select pg_get_constraintdef(oid) from pg_constraint "
                                             "where connamespace = current_schema()::regnamespace order by 1");
        const QStringList shapeBefore = shop.rows(shape);
        QVERIFY(shapeBefore.size() > 20);
        DataSource counter;
        counter.setConnectionString(GetConnectionString());
        counter.openTable(QStringLiteral("碟片"));
        // The update changed each title, so whichever row comes first shows the new text. That
        // proves the connection has read the table before the restore replaces its contents.
        QCOMPARE(DataSource::displayText(counter.valueAt(0, 1)), QStringLiteral("改过的片名"));

        shop.messages.answer(MessageBox::Answer::Yes);
        Driver(w).click("CmdHuiFu");
        QCOMPARE(shop.messages.shown().first().buttons, MessageBox::Buttons::YesNoDefaultNo);
        QTRY_COMPARE(shop.messages.count(), 2);
        const QString prefix = QStringLiteral("已完成！\n还原前的数据库已保存为：");
        QVERIFY2(shop.messages.last().text.startsWith(prefix), qPrintable(shop.messages.texts().join(u'/')));
        QCOMPARE(ShopRows(shop.database()), backedUp);
        QCOMPARE(shop.rows(accounts), accountsBefore);
        QCOMPARE(shop.rows(shape), shapeBefore);
        counter.refresh();
        QVERIFY(DataSource::displayText(counter.valueAt(0, 1)) != QStringLiteral("改过的片名"));
        // The restored shop goes on: its counters continue, its searches find.
        shop.exec(QStringLiteral("insert into 语言 (编号, 语言) values (98, '拉丁语')"));
        // Counts the rows numbered above the one just added. Zero means the new row got the
        // highest rowid; a counter left behind the restored rows would have put it below some of
        // them.
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 语言 where rowid > (select rowid from 语言 where 编号 = 98)")).toInt(), 0);
        // A lost pg_trgm extension would give an empty text here and fail as well, not only one
        // moved to another schema.
        QCOMPARE(shop.scalar(QStringLiteral("select extnamespace::regnamespace::text from pg_extension where extname = 'pg_trgm'")).toString(),
                 QStringLiteral("public"));
        // No schema whose name starts with chengyu may stay in the database after a restore has
        // finished.
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from pg_namespace where nspname like 'chengyu%'")).toInt(), 0);

        const QString kept = shop.messages.last().text.mid(prefix.size());
        QCOMPARE(QFileInfo(kept).absolutePath(), BackUpFolder());
        // An example of such a name is Data20240305-141530还原前.dump. The time of day keeps it apart
        // from the day's ordinary backup.
        QVERIFY2(QRegularExpression(QStringLiteral("^Data\\d{8}-\\d{6}还原前\\.dump$")).match(QFileInfo(kept).fileName()).hasMatch(),
                 qPrintable(kept));
        struct stat status {};
        QCOMPARE(stat(QFile::encodeName(kept).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
        QString failure;
        const QString readBack = ReadBack(kept, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(EveryRowAsShown(readBack), before);
        // Exactly two files: the backup made with Enter and the dump kept from before the restore.
        QCOMPARE(QDir(BackUpFolder()).entryList(QDir::Files).size(), 2);
    }

    // What is not a dump of this program's shop is refused before the shop is touched,
    // and so is the restore the clerk does not confirm.
    void aServerRestoreRefusesWhatIsNotOurs_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("no dump") << QStringLiteral("text") << QStringLiteral("所选文件不是数据库备份，数据库没有还原。");
        QTest::newRow("another program's dump")
            << QStringLiteral("create table 其他 (名称 text); insert into 其他 values ('x')")
            << QStringLiteral("所选备份缺少表“管理员”，数据库没有还原。");
        QTest::newRow("our shop and a table more")
            << QStringLiteral("shop; create table 外来 (名称 text)")
            << QStringLiteral("所选备份含有本系统没有的表“外来”，数据库没有还原。");
        QTest::newRow("our shop without its trigger")
            << QStringLiteral("shop; drop trigger 管理员_编号 on 管理员")
            << QStringLiteral("所选备份缺少触发器“管理员 管理员_编号”，数据库没有还原。");
        QTest::newRow("no administrator")
            << QStringLiteral("shop; update 管理员 set 管理权限 = '普通员工'")
            << QStringLiteral("所选备份中没有权限为“管理员”的帐户，数据库没有还原。");
        // The dump itself is good, so only the missing Yes can stop this restore. The empty
        // message tells the test to expect no box after the question.
        QTest::newRow("not confirmed") << QStringLiteral("shop; no") << QString();
    }

    void aServerRestoreRefusesWhatIsNotOurs()
    {
        if (!TestingOnServer())
            QSKIP("the file's refusals are TestBackUp's");
        QFETCH(QString, setup);
        QFETCH(QString, message);
        TestShop shop(TestShop::Data::Demo);
        FrmBackUp w;
        w.show();
        const QString chosen = BackUpFolder() + QStringLiteral("/选的 备份.dump");
        MakeDump(setup, chosen);
        const QStringList before = EveryRowAsShown(shop.database());
        FileDialog::setNextFileName(chosen);
        Driver(w).click("Command2");
        // Only the unconfirmed case has a setup ending in "no". It queues no Yes, and the single
        // box counted below shows that the restore then went no further.
        if (!setup.endsWith(QLatin1String("no")))
            shop.messages.answer(MessageBox::Answer::Yes);

        Driver(w).click("CmdHuiFu");
        // The question comes first even for a file that is no dump at all, so the contents are
        // judged only after the clerk has agreed.
        QCOMPARE(shop.messages.shown().first(), Box(MessageBox::Icon::Question, ApplicationTitle(), RestoreQuestion,
                                            MessageBox::Buttons::YesNoDefaultNo));
        if (message.isEmpty())
            QCOMPARE(shop.messages.count(), 1);
        else
            QCOMPARE(shop.messages.last(), Box(MessageBox::Icon::Warning, ApplicationTitle(), message));
        QTRY_VERIFY(!w.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
        QCOMPARE(EveryRowAsShown(shop.database()), before);
        // The chosen file is alone in the folder, so a refused restore has not made a dump of the
        // present shop either.
        QCOMPARE(QDir(BackUpFolder()).entryList(QDir::Files), QStringList{QFileInfo(chosen).fileName()});
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from pg_namespace where nspname like 'chengyu%'")).toInt(), 0);
    }

    // A restore that fails on its way, in the dump, in the rows or at the very end,
    // leaves the shop as it was.
    void aServerRestoreThatFailsLeavesTheShop_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        // The reason is what follows "错误描述：还原失败：" in the box. The three rows stop the restore at
        // different stages: reading the dump, filling the tables, and putting the new schema in
        // place.
        QTest::newRow("truncated dump") << QStringLiteral("truncated") << QStringLiteral("所选备份已损坏或不完整");
        QTest::newRow("a row our rules refuse") << QStringLiteral("row")
                                                 << QStringLiteral("数据不符合表的规则：“语言”不能为空");
        QTest::newRow("the swap at the end") << QStringLiteral("swap")
                                              << QStringLiteral("数据库操作失败（schema \"chengyu_replaced\" already exists）");
    }

    void aServerRestoreThatFailsLeavesTheShop()
    {
        if (!TestingOnServer())
            QSKIP("the file's failures are TestBackUp's");
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        TestShop shop(TestShop::Data::Demo);
        FrmBackUp w;
        w.show();
        const QString chosen = BackUpFolder() + QStringLiteral("/坏的.dump");
        // The source database drops its NOT NULL rule so that it can hold the null language. The
        // dump is therefore readable, and the row is refused only when it meets the shop's own
        // rule.
        if (fault == QLatin1String("row"))
            MakeDump(QStringLiteral("shop; alter table 语言 alter column 语言 drop not null; "
                                    "insert into 语言 (编号, 语言) values (77, null)"), chosen);
        else
            MakeDump(QStringLiteral("shop"), chosen);
        if (fault == QLatin1String("truncated")) {
            QFile dump(chosen);
            // Cutting 200 bytes off the end leaves the beginning intact, so the file still starts
            // like a dump.
            QVERIFY(dump.resize(dump.size() - 200));
        }
        // The name the restore needs at its last step is already taken in the live shop, so
        // everything before that step can succeed and must still be undone.
        if (fault == QLatin1String("swap"))
            shop.exec(QStringLiteral("create schema chengyu_replaced"));
        const QStringList before = EveryRowAsShown(shop.database());
        FileDialog::setNextFileName(chosen);
        Driver(w).click("Command2");
        shop.messages.answer(MessageBox::Answer::Yes);

        Driver(w).click("CmdHuiFu");
        QCOMPARE(shop.messages.count(), 2);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("错误描述：还原失败：") + reason),
                 qPrintable(shop.messages.last().text + QStringLiteral(" / ") + shop.messages.last().details));
        QTRY_VERIFY(!w.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
        // Counted again once the window's timer has stopped, so that a late box reporting success
        // would be noticed.
        QCOMPARE(shop.messages.count(), 2);
        QCOMPARE(EveryRowAsShown(shop.database()), before);
        QCOMPARE(shop.scalar(QStringLiteral("select extnamespace::regnamespace::text from pg_extension where extname = 'pg_trgm'")).toString(),
                 QStringLiteral("public"));
        // string_agg over no rows gives null, which reads as an empty text. In the swap case the
        // one schema left is the one this test created.
        QCOMPARE(shop.scalar(QStringLiteral("select string_agg(nspname, ' ') from pg_namespace where nspname like 'chengyu%'")).toString(),
                 fault == QLatin1String("swap") ? QStringLiteral("chengyu_replaced") : QString());
    }
};

REGISTER_TEST(TestBackUpOnEitherEngine)
#include "tst_backupengines.moc"
