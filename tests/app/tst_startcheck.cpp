/*
 * Prepares the traces of an earlier run on disk, constructs the login window and checks what it
 * found and did. A leftover lock file or journal is what makes the start examine the database;
 * damage then leads to an offer to restore the newest backup, or to a warning when there is none.
 * The database is torn by overwriting a page, and the tests tell the outcome by the boxes shown,
 * the bytes of the file and marker rows written around the backups.
 */
#include "FrmLogin.h"
#include "dbfile.h"
#include "module1.h"
#include "schema.h"
#include "sheetfiles.h"
#include "singleinstance.h"
#include "testmain.h"
#include "testshop.h"
#include "windowopener.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

// A page of the 碟片 table overwritten, as a disk that lies about flushing leaves it:
// the header, the accounts and the schema are whole, so the file opens as ours.
void tearDiscPage(const TestShop &shop)
{
    const qint64 page = shop.scalar(QStringLiteral("select rootpage from sqlite_master where name = '碟片'")).toLongLong();
    const qint64 size = shop.scalar(QStringLiteral("pragma page_size")).toLongLong();
    QFile file(shop.databasePath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so page 5 of 4096 bytes starts at 16384.
    QVERIFY(file.seek((page - 1) * size));
    file.write(QByteArray(int(size), 'Z'));
}

// Backdates a file without changing its content. ReadWrite opens it without truncating, and
// setFileTime needs an open file.
void setAge(const QString &path, int daysAgo)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-daysAgo), QFileDevice::FileModificationTime));
}

}

// The check runs while FrmLogin is constructed, so the files and the answer to its question have
// to be in place before that line.
class TestStartCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowOpener::SetBlocking(false); }

    void aTornFileFoundAfterAnUncleanEndMayBeRestored_data()
    {
        QTest::addColumn<QString>("leftBehind");
        QTest::addColumn<bool>("backups");
        QTest::addColumn<bool>("restore");
        QTest::newRow("lock, restored") << "lock" << true << true;
        QTest::newRow("journal, restored") << "journal" << true << true;
        QTest::newRow("lock, declined") << "lock" << true << false;
        QTest::newRow("lock, no backup") << "lock" << false << false;
    }
    void aTornFileFoundAfterAnUncleanEndMayBeRestored()
    {
        QFETCH(QString, leftBehind);
        QFETCH(bool, backups);
        QFETCH(bool, restore);
        TestShop shop(TestShop::Data::Demo);
        const QString backUp = shop.folder() + QStringLiteral("/BackUp");
        QVERIFY(QDir().mkpath(backUp));
        const QString older = backUp + QStringLiteral("/Data20240101.mdb");
        const QString newest = backUp + QStringLiteral("/月底.mdb");
        if (backups) {
            BackupDatabase(shop.databasePath(), older);
            setAge(older, 30);
            // Only the newest backup holds 901, and 902 further down is in neither, so the rows
            // left after a restore tell which file was used.
            shop.exec(QStringLiteral("insert into 语言 (编号, 语言) values (901, '最后备份的语言')"));
            BackupDatabase(shop.databasePath(), newest);
            setAge(newest, 2);
            // What an earlier restore replaced is no backup to go back to, however new.
            QFile kept(backUp + QStringLiteral("/Data20240301-101500还原前.mdb"));
            // Its time stays at the present, newer than both real backups; choosing by age alone
            // would pick a file that is no database.
            QVERIFY(kept.open(QIODevice::WriteOnly));
            kept.write("这不是数据库");
        }
        shop.exec(QStringLiteral("insert into 语言 (编号, 语言) values (902, '备份以后的语言')"));
        // Torn after the backups were made, so these are whole.
        tearDiscPage(shop);
        QFile left(leftBehind == QLatin1String("lock") ? InstanceLockPath()
                                                        : shop.databasePath() + QStringLiteral("-journal"));
        QVERIFY(left.open(QIODevice::WriteOnly));
        // SQLite does not roll back a journal whose header is zeroed, so the torn page stays as it
        // is.
        left.write(QByteArray(512, '\0'));
        left.close();
        // The bytes before the start: without a backup, or after a No, the file must still equal
        // them.
        const QByteArray torn = FileBytes(shop.databasePath());
        shop.messages.answer(restore ? MessageBox::Answer::Yes : MessageBox::Answer::No);

        FrmLogin login;

        QVERIFY(login.started());
        QCOMPARE(shop.programEnds, 0);
        const QString found = QStringLiteral("上次程序没有正常结束，检查发现数据库文件“") + shop.databasePath()
            + QStringLiteral("”已损坏。");
        // value(0) gives an empty entry if no box was shown, so the comparisons fail instead of
        // reading past the list.
        const MessageBox::Shown first = shop.messages.shown().value(0);
        QCOMPARE(first.title, QStringLiteral("系统提示"));
        if (!backups) {
            QCOMPARE(shop.messages.texts(), QStringList{found + QStringLiteral("\n备份文件夹中没有可以还原的备份。")});
            QCOMPARE(first.icon, MessageBox::Icon::Warning);
            QCOMPARE(FileBytes(shop.databasePath()), torn);
            return;
        }
        QCOMPARE(first.icon, MessageBox::Icon::Question);
        QCOMPARE(first.text, found + QStringLiteral("\n是否用最新的备份还原数据库？\n") + newest);
        if (!restore) {
            QCOMPARE(shop.messages.count(), 1);
            QCOMPARE(FileBytes(shop.databasePath()), torn);
            return;
        }
        QCOMPARE(shop.messages.count(), 2);
        QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("数据库已用备份还原：") + newest
                                                      + QStringLiteral("\n还原前的数据库已保存为：") + backUp),
                 qPrintable(shop.messages.last().text));
        QCOMPARE(CheckDatabaseFile(shop.databasePath()), QString());
        QCOMPARE(shop.rows(QStringLiteral("select 语言 from 语言 where 语言 like '%的语言'")),
                 QStringList{QStringLiteral("最后备份的语言")});
    }

    // The lock's file is the mark of an end that was not clean: one that ends as it
    // should takes it away.
    void onlyAnEndThatWasNotCleanLeavesTheLockBehind()
    {
        TestShop shop;
        {
            FrmLogin login;
            QVERIFY(login.started());
            QVERIFY(!LockWasLeftBehind());
        }
        // Destroying the window does not remove the file; the release below does.
        QVERIFY(QFile::exists(InstanceLockPath()));
        ReleaseInstanceLock();
        QVERIFY(!QFile::exists(InstanceLockPath()));
        {
            FrmLogin login;
            QVERIFY(login.started());
            QVERIFY(!LockWasLeftBehind());
        }
        // The file a killed copy leaves: the next start finds it.
        ReleaseInstanceLock();
        // The temporary QFile creates an empty file and closes it at once, so it exists but nobody
        // holds the lock.
        QVERIFY(QFile(InstanceLockPath()).open(QIODevice::WriteOnly));
        FrmLogin next;
        QVERIFY(next.started());
        QVERIFY(LockWasLeftBehind());
        QCOMPARE(shop.messages.texts(), QStringList());
    }

    // A start after a clean end pays for no check, and a sound file after an unclean
    // one is used without a word.
    void noBoxWithoutCauseOrDamage_data()
    {
        QTest::addColumn<bool>("lockLeft");
        QTest::addColumn<bool>("torn");
        // The damage is real but no mark was left, so silence here shows that the check was not
        // run.
        QTest::newRow("clean end, torn file") << false << true;
        QTest::newRow("lock left, sound file") << true << false;
    }
    void noBoxWithoutCauseOrDamage()
    {
        QFETCH(bool, lockLeft);
        QFETCH(bool, torn);
        TestShop shop(TestShop::Data::Demo);
        if (torn)
            tearDiscPage(shop);
        if (lockLeft)
            QVERIFY(QFile(InstanceLockPath()).open(QIODevice::WriteOnly));
        FrmLogin login;
        QVERIFY(login.started());
        QCOMPARE(shop.messages.texts(), QStringList());
    }
};

REGISTER_TEST(TestStartCheck)
#include "tst_startcheck.moc"
