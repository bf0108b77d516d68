/*
 * Drives the backup and restore window through its buttons and checks what it leaves in message
 * boxes, rows, raw file bytes and folder listings. A test builds a TestShop first, opens FrmBackUp
 * on it, queues answers for the file dialog and clicks. Completion is announced later by Timer1,
 * so the tests wait for it with the QTRY macros, while refusals and errors have shown their box by
 * the time the click returns. Window and EnabledWhileBoxUp carry the state of the controls from
 * the message hook back to the test, so the hook has to be set before the click.
 */
#include "FrmBackUp.h"
#include "appinfo.h"
#include "passwords.h"
#include "datasource.h"
#include "dberror.h"
#include "drivers.h"
#include "filedialog.h"
#include "module1.h"
#include "schema.h"
#include "sheetfiles.h"
#include "shownboxes.h"
#include "testmain.h"
#include "testshop.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <sys/stat.h>

namespace {

// Replaces an existing file whole. The file is closed and flushed on return, before the window
// reads it. A failed QVERIFY2 leaves only this helper; the calling test runs on with the failure
// recorded.
void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(content);
}

// A file that cannot be opened reads as an empty array, just like an empty file.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs statements on the database file at `path`, as someone editing a copy would.
void Edit(const QString &path, const QStringList &statements)
{
    DataSource db;
    db.setConnectionString(ConnectionStringFor(path));
    // The statements run one by one with no transaction around them; the first that fails ends the
    // helper and reports its SQL with the driver's message.
    for (const QString &statement : statements) {
        QSqlQuery query(db.database());
        QVERIFY2(query.exec(statement), qPrintable(statement + QLatin1Char(' ') + query.lastError().text()));
    }
}

// What is at `path` itself, a link not followed.
QString FileKind(const QString &path)
{
    struct stat status {};
    // lstat describes a link itself where stat would describe its target. Any failure of the call
    // counts as "missing".
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    // The target is part of the answer, so a link that now leads elsewhere counts as changed.
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link to ") + QFileInfo(path).symLinkTarget();
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("pipe");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("folder");
    // Whatever is not a link, pipe or folder ends up here, a device node included.
    return QStringLiteral("file");
}

// Hidden and System bring in strays that a plain listing leaves out, such as dot files, pipes and
// broken links. The result is sorted by name, so expected lists must be in that order too.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Rebuilds the name the window proposes. Month and day are padded to two digits, so Data is
// followed by eight digits.
QString TodaysBackup(const TestShop &shop)
{
    return shop.folder() + QStringLiteral("/BackUp/Data") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
        + QStringLiteral(".mdb");
}

// The enabled state of the five controls while a message box is up.
QString EnabledWhileBoxUp;
// The window whose controls the message hook reads. It is not owned: the window lives on the stack
// of the running test, and cleanup resets the pointer.
FrmBackUp *Window = nullptr;

// Goes through a fixed list of names, so the result has a fixed order and leaves out other
// controls such as the browse buttons. With only CmdBak disabled it gives "DBPathList BDBPathList
// CmdHuiFu CmdCancel"; with all five disabled, an empty string.
QString EnabledControls(FrmBackUp &window)
{
    const QStringList usable = Driver(window).enabledControls();
    QStringList names;
    for (const char *name : {"DBPathList", "BDBPathList", "CmdBak", "CmdHuiFu", "CmdCancel"}) {
        if (usable.contains(QLatin1String(name)))
            names.append(QLatin1String(name));
    }
    return names.join(QLatin1Char(' '));
}

// Has to list the names in the order EnabledControls uses, since the two are compared as strings.
const QString AllFive = QStringLiteral("DBPathList BDBPathList CmdBak CmdHuiFu CmdCancel");

}

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// named before the ending. The static helpers are not slots and so are not run by themselves.
class TestBackUp : public QObject
{
    Q_OBJECT

    static QLineEdit *box(FrmBackUp &w, const char *name) { return Driver(w).find<QLineEdit>(name); }
    static QPushButton *button(FrmBackUp &w, const char *name) { return Driver(w).find<QPushButton>(name); }
    // Picks a file with one of the two browse buttons, as the clerk would.
    static void choose(FrmBackUp &w, const char *browse, const QString &file)
    {
        // The answer is queued before the click, because the dialog asks for it while the click is
        // being handled.
        FileDialog::setNextFileName(file);
        Driver(w).click(browse);
    }
    // Waits until no completion is pending, so that a box that should not come has had its chance.
    static void waitPastTimer(FrmBackUp &w) { QTRY_VERIFY(!w.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive()); }
    // Has the controls noted at the moment a box appears; after the click returns they may already
    // be enabled again. A later box overwrites what an earlier one recorded. An empty record can
    // also mean that no box came, so the callers check the messages as well.
    static void recordControlsWhileBoxUp(FrmBackUp &w, TestShop &shop)
    {
        Window = &w;
        EnabledWhileBoxUp.clear();
        // The lambda captures nothing and reaches the window through the file-level pointer, which
        // must be set before a box can appear.
        shop.messages.onShow([](const MessageBox::Shown &) { EnabledWhileBoxUp = EnabledControls(*Window); });
    }

private slots:
    // Runs after each test function and each of its data rows, even a failed one, when the test's
    // window is already destroyed.
    void cleanup() { Window = nullptr; }

    void opensOnTheDatabaseAndTodaysBackup()
    {
        TestShop shop;
        // Shows that the shop does not bring the folder along, so finding it later proves that the
        // window made it.
        QVERIFY(!QFileInfo::exists(shop.folder() + QStringLiteral("/BackUp")));
        FrmBackUp w;
        w.show();
        QCOMPARE(box(w, "DBPathList")->text(), shop.databasePath());
        QCOMPARE(box(w, "BDBPathList")->text(), TodaysBackup(shop));
        QVERIFY(box(w, "DBPathList")->isReadOnly());
        QVERIFY(box(w, "BDBPathList")->isReadOnly());
        QVERIFY(QFileInfo(shop.folder() + QStringLiteral("/BackUp")).isDir());
        QVERIFY(button(w, "CmdBak")->isDefault());
        // Opening the window must not start a completion message.
        QVERIFY(!w.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
        QVERIFY(shop.messages.isEmpty());
    }

    void aBackUpFolderThatCannotBeMadeIsReported()
    {
        TestShop shop;
        // A plain file under the folder's name keeps the folder from being created, whatever
        // rights the tests run with.
        WriteFile(shop.folder() + QStringLiteral("/BackUp"), "not a folder");
        // There is no show() here: constructing the window is enough to try the folder and report
        // the failure.
        FrmBackUp w;
        QCOMPARE(shop.messages.shown(),
                 QList{Box(MessageBox::Icon::Warning, ApplicationTitle(),
                           QStringLiteral("无法创建备份文件夹：") + shop.folder() + QStringLiteral("/BackUp"))});
    }

    // Each row names a browse button, the field it fills and the folder, relative to the shop's,
    // in which its dialog opens.
    void browse_data()
    {
        QTest::addColumn<QString>("browse");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("folder");
        QTest::newRow("database") << "Command1" << "DBPathList" << "/Data";
        QTest::newRow("backup") << "Command2" << "BDBPathList" << "/BackUp";
    }
    void browse()
    {
        QFETCH(QString, browse);
        QFETCH(QString, field);
        QFETCH(QString, folder);
        TestShop shop;
        FrmBackUp w;
        w.show();
        QLineEdit *path = box(w, field.toLatin1().constData());
        const QString before = path->text();

        // With no file picked the field keeps its path, yet the dialog was opened, so its folder
        // and filter can be checked.
        choose(w, browse.toLatin1().constData(), QString());
        QCOMPARE(path->text(), before);
        QCOMPARE(FileDialog::lastRequest().folder, shop.folder() + folder);
        QCOMPARE(FileDialog::lastRequest().filter, QStringLiteral("数据库文件(*.mdb)"));

        // The test does not create this file: picking only has to fill the field. The blanks and
        // Chinese characters must come through unchanged.
        const QString picked = shop.folder() + QStringLiteral("/别处 文件/旧 数据.mdb");
        choose(w, browse.toLatin1().constData(), picked);
        QCOMPARE(path->text(), picked);
    }

    void backUpMakesASoundCopyAndSaysSoLater()
    {
        TestShop shop(TestShop::Data::Demo);
        FrmBackUp w;
        w.show();
        Driver(w).click("CmdBak");

        // Right after the click there is no box yet, only the running timer that will bring it,
        // and the controls stay usable during the wait.
        QVERIFY(shop.messages.isEmpty());
        QVERIFY(w.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
        QCOMPARE(EnabledControls(w), AllFive);
        QTRY_COMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Information);
        QCOMPARE(shop.messages.last().title, QStringLiteral("数据"));
        QCOMPARE(shop.messages.last().text, QStringLiteral("已完成！"));

        QCOMPARE(CheckDatabaseFile(TodaysBackup(shop)), QString());
        // Without this, two empty results would pass the comparison that follows.
        QVERIFY(!EveryRowAsShown(shop.databasePath()).isEmpty());
        QCOMPARE(EveryRowAsShown(TodaysBackup(shop)), EveryRowAsShown(shop.databasePath()));
        // Once the timer has stopped, the count must still be one: completion is announced a
        // single time.
        waitPastTimer(w);
        QCOMPARE(shop.messages.count(), 1);
    }

    void aSecondBackUpOnTheSameDayReplacesTheFirst()
    {
        TestShop shop(TestShop::Data::Demo);
        FrmBackUp w;
        w.show();
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.count(), 1);
        // This member is added after the first backup, so finding the name in today's file shows
        // that the second run replaced it.
        shop.exec(QStringLiteral("insert into 会员 (会员编号, 会员姓名) values ('HY900001', '后来的会员')"));
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.count(), 2);

        QCOMPARE(EveryRowAsShown(TodaysBackup(shop)), EveryRowAsShown(shop.databasePath()));
        QVERIFY(EveryRowAsShown(TodaysBackup(shop)).join(QLatin1Char('\n')).contains(QStringLiteral("后来的会员")));
        // No copy in the making is left beside it.
        QCOMPARE(QDir(shop.folder() + QStringLiteral("/BackUp")).entryList(QDir::Files),
                 QStringList{QFileInfo(TodaysBackup(shop)).fileName()});
    }

    void backUpOfAnotherChosenDatabase()
    {
        TestShop shop(TestShop::Data::Demo);
        const QString other = shop.folder() + QStringLiteral("/另一个 库.mdb");
        CreateDatabaseFile(other, QStringLiteral("别人"), QStringLiteral("pw"));
        FrmBackUp w;
        w.show();
        // The source is whatever file DBPathList shows; the target stays today's file in the
        // shop's BackUp folder.
        choose(w, "Command1", other);
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.texts(), QStringList{QStringLiteral("已完成！")});
        // The shop's own database holds demo rows, so a copy taken from there instead of the
        // chosen file would fail here.
        QCOMPARE(EveryRowAsShown(TodaysBackup(shop)), EveryRowAsShown(other));
    }

    void backUpOfAMissingDatabase()
    {
        TestShop shop;
        FrmBackUp w;
        w.show();
        recordControlsWhileBoxUp(w, shop);
        choose(w, "Command1", shop.folder() + QStringLiteral("/Data/没有.mdb"));
        Driver(w).click("CmdBak");
        QCOMPARE(shop.messages.shown(),
                 QList{Box(MessageBox::Icon::None, ApplicationTitle(), QStringLiteral("没有数据库文件！"))});
        // Empty means that all five controls were disabled while the box was up.
        QCOMPARE(EnabledWhileBoxUp, QString());
        // After the box CmdBak stays disabled and the other four come back. A missing backup file
        // does the same to CmdHuiFu.
        QCOMPARE(EnabledControls(w), QStringLiteral("DBPathList BDBPathList CmdHuiFu CmdCancel"));
        // A refusal must not be followed by a completion box.
        waitPastTimer(w);
        QCOMPARE(shop.messages.count(), 1);
        QVERIFY(!QFileInfo::exists(TodaysBackup(shop)));
    }

    // Target and named are relative to the shop folder. Named is the path the message has to
    // mention, which is the obstacle itself: the parent when that is missing or is a file,
    // otherwise the target. Setup tells the test what to put in place first.
    void aBackUpThatCannotBeWrittenIsReported_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("named");
        QTest::newRow("folder missing") << "/不存在的 文件夹/Data.mdb" << "" << "/不存在的 文件夹";
        QTest::newRow("folder is a file") << "/BackUp/文件.mdb/Data.mdb" << "plain file" << "/BackUp/文件.mdb";
        QTest::newRow("target is a folder") << "/BackUp" << "" << "/BackUp";
        QTest::newRow("target is a pipe") << "/BackUp/管道.mdb" << "fifo" << "/BackUp/管道.mdb";
        // Writing to /dev/null succeeds and stores nothing, so this case cannot be recognised by a
        // failed write.
        QTest::newRow("target leads to a device") << "/BackUp/设备.mdb" << "device" << "/BackUp/设备.mdb";
    }
    void aBackUpThatCannotBeWrittenIsReported()
    {
        QFETCH(QString, target);
        QFETCH(QString, setup);
        QFETCH(QString, named);
        TestShop shop(TestShop::Data::Demo);
        const QStringList before = EveryRowAsShown(shop.databasePath());
        const QByteArray bytesBefore = Bytes(shop.databasePath());
        FrmBackUp w;
        w.show();
        const QString path = shop.folder() + target;
        // The setup waits until the window exists, because the window creates the BackUp folder
        // these entries go into. Opening a pipe for writing alone blocks until a reader comes, so
        // the refusal has to arrive before such an open.
        if (setup == QLatin1String("fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // For /BackUp/文件.mdb/Data.mdb, path() is /BackUp/文件.mdb: an empty file is created where
        // the target needs a folder.
        if (setup == QLatin1String("plain file"))
            QVERIFY(QFile(QFileInfo(path).path()).open(QIODevice::WriteOnly));
        if (setup == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        if (setup == QLatin1String("other source")) {
            const QString other = shop.folder() + QStringLiteral("/别人的.mdb");
            CreateDatabaseFile(other, QStringLiteral("别人"), QStringLiteral("pw"));
            choose(w, "Command1", other);
        }
        // Taken after the setup, so it records what the test itself has put there.
        const QString kindBefore = FileKind(path);
        recordControlsWhileBoxUp(w, shop);
        choose(w, "Command2", path);
        Driver(w).click("CmdBak");

        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QCOMPARE(shop.messages.last().title, QStringLiteral("非法操作"));
        QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("错误描述：")), qPrintable(shop.messages.last().text));
        if (!named.isEmpty())
            QVERIFY2(shop.messages.last().text.contains(shop.folder() + named), qPrintable(shop.messages.last().text));
        QCOMPARE(EnabledWhileBoxUp, QString());
        QCOMPARE(EnabledControls(w), AllFive);
        waitPastTimer(w);
        QCOMPARE(shop.messages.count(), 1);
        // A failed backup leaves the target as it was: a link is still a link to the same place,
        // and a missing path is still missing.
        QCOMPARE(FileKind(path), kindBefore);
        QCOMPARE(EveryRowAsShown(shop.databasePath()), before);
        // Equal rows could also come from a rewritten file; equal bytes show that the database was
        // not written to.
        QCOMPARE(Bytes(shop.databasePath()), bytesBefore);
        QCOMPARE(CheckDatabaseFile(shop.databasePath()), QString());
    }

    // That would be a restore without its checks, or a file among the engine's own.
    void theBackupFileIsNeverTheDatabaseNorInItsFolder_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("otherSource");
        QTest::addColumn<QString>("why");
        QTest::newRow("the database itself") << "/Data/Data.mdb" << false << "是本系统正在使用的数据库文件";
        // The target alone decides: picking another source file does not make the shop's database
        // an allowed target.
        QTest::newRow("the database, from another file") << "/Data/Data.mdb" << true << "是本系统正在使用的数据库文件";
        // SQLite names the rollback journal after the database with -journal added, so a backup
        // under that name could be taken for a journal.
        QTest::newRow("where its journal goes") << "/Data/Data.mdb-journal" << false << "在本系统的数据文件夹";
        QTest::newRow("its folder") << "/Data/备份.mdb" << false << "在本系统的数据文件夹";
        // A path that treats the database file as a folder still counts as lying in the data
        // folder.
        QTest::newRow("under a file of its folder") << "/Data/Data.mdb/Data.mdb" << false << "在本系统的数据文件夹";
    }
    void theBackupFileIsNeverTheDatabaseNorInItsFolder()
    {
        QFETCH(QString, target);
        QFETCH(bool, otherSource);
        QFETCH(QString, why);
        TestShop shop(TestShop::Data::Demo);
        const QByteArray bytesBefore = Bytes(shop.databasePath());
        FrmBackUp w;
        w.show();
        if (otherSource) {
            const QString other = shop.folder() + QStringLiteral("/别人的.mdb");
            CreateDatabaseFile(other, QStringLiteral("别人"), QStringLiteral("pw"));
            choose(w, "Command1", other);
        }
        // Remembered because a refused choice must leave the field on the path it had before.
        const QString proposed = box(w, "BDBPathList")->text();
        choose(w, "Command2", shop.folder() + target);

        // The refusal comes as soon as the file is picked, before CmdBak is clicked.
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("不能保存到这里：“") + shop.folder() + target
                                                      + QStringLiteral("”") + why),
                 qPrintable(shop.messages.last().text));
        QCOMPARE(box(w, "BDBPathList")->text(), proposed);
        // The field still holds the proposed file, so the backup goes there and succeeds. The
        // bytes and the listing below then show that the data folder was left alone.
        Driver(w).click("CmdBak");
        waitPastTimer(w);
        QCOMPARE(shop.messages.last().text, QStringLiteral("已完成！"));
        QCOMPARE(Bytes(shop.databasePath()), bytesBefore);
        QCOMPARE(FolderEntries(shop.folder() + QStringLiteral("/Data")),
                 (QStringList{QStringLiteral("Data.mdb")}));
    }

    void copiesLeftByAnInterruptedBackUpAreRemovedWhenTheWindowOpens()
    {
        TestShop shop(TestShop::Data::Demo);
        const QString backUp = shop.folder() + QStringLiteral("/BackUp");
        const QString data = shop.folder() + QStringLiteral("/Data");
        // The folder is made by hand because the leftovers must be there before the window, whose
        // constructor removes them.
        QDir().mkpath(backUp);
        // Names that merely resemble a leftover: a finished backup, one where more text with its
        // own ending follows .partial-, and one with seven characters after .partial- instead of
        // six.
        const QStringList kept{QStringLiteral("Data20240101.mdb"), QStringLiteral("笔记.partial-abc.txt"),
                               QStringLiteral("Data.mdb.partial-1234567")};
        // Six characters after .partial- mark an unfinished copy, and so does the same name with
        // -journal added.
        const QStringList leftOver{QStringLiteral("Data20240101.mdb.partial-aB3xYz"),
                                   QStringLiteral("Data20240101.mdb.partial-aB3xYz-journal")};
        for (const QString &name : kept + leftOver)
            WriteFile(backUp + QLatin1Char('/') + name, "x");
        // The data folder is cleared of such copies as well, while the database beside them must
        // stay.
        WriteFile(data + QStringLiteral("/Data.mdb.partial-Q1w2E3"), "x");

        FrmBackUp w;
        QVERIFY(shop.messages.isEmpty());
        QStringList expected = kept;
        // FilesIn returns names in sorted order, so the expected list has to be sorted before the
        // two are compared.
        expected.sort();
        QCOMPARE(FilesIn(backUp), expected);
        QCOMPARE(FilesIn(data), QStringList{QStringLiteral("Data.mdb")});
    }

    void restoreBringsTheBackedUpRowsBack()
    {
        TestShop shop(TestShop::Data::Demo);
        FrmBackUp w;
        w.show();
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.count(), 1);
        const QStringList backedUp = EveryRowAsShown(shop.databasePath());
        shop.exec(QStringLiteral("delete from 会员"));
        // One table loses rows and another gains one, so a restore that only adds or only removes
        // rows would not pass.
        shop.exec(QStringLiteral("insert into 语言 values (99, '世界语')"));
        const QStringList before = EveryRowAsShown(shop.databasePath());
        QVERIFY(before != backedUp);

        Driver(w).click("CmdHuiFu");
        // Still only the backup's box: a restore, too, announces its completion later through the
        // timer.
        QCOMPARE(shop.messages.count(), 1);
        QTRY_COMPARE(shop.messages.count(), 2);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Information);
        QCOMPARE(shop.messages.last().title, QStringLiteral("数据"));
        QCOMPARE(EveryRowAsShown(shop.databasePath()), backedUp);
        QCOMPARE(CheckDatabaseFile(shop.databasePath()), QString());
        QCOMPARE(EnabledControls(w), AllFive);

        // What the database held before is kept in BackUp, and the box says where.
        const QString prefix = QStringLiteral("已完成！\n还原前的数据库已保存为：");
        const QString text = shop.messages.last().text;
        QVERIFY2(text.startsWith(prefix), qPrintable(text));
        // The rest of the text after the prefix is the full path of the kept file.
        const QString kept = text.mid(prefix.size());
        QCOMPARE(QFileInfo(kept).absolutePath(), shop.folder() + QStringLiteral("/BackUp"));
        QVERIFY2(QRegularExpression(QStringLiteral("^Data\\d{8}-\\d{6}还原前\\.mdb$")).match(QFileInfo(kept).fileName()).hasMatch(),
                 qPrintable(kept));
        QCOMPARE(EveryRowAsShown(kept), before);
        QCOMPARE(CheckDatabaseFile(kept), QString());
        // Both names start with Data and eight digits; then "-" sorts before ".", which puts the
        // kept database ahead of today's backup.
        QCOMPARE(FilesIn(shop.folder() + QStringLiteral("/BackUp")),
                 (QStringList{QFileInfo(kept).fileName(), QFileInfo(TodaysBackup(shop)).fileName()}));
        // Neither an unfinished copy nor a journal may remain beside the database.
        QCOMPARE(FilesIn(shop.folder() + QStringLiteral("/Data")), QStringList{QStringLiteral("Data.mdb")});
    }

    // A clerk who raises their own role in a backup, or adds an administrator to it,
    // gains nothing by restoring it: the accounts of the database stay as they are.
    void aRestoreNeverChangesTheAccounts()
    {
        TestShop shop(TestShop::Data::Demo);
        const QString insert = QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values (?, ?, ?)");
        shop.exec(insert, {QStringLiteral("zhang"), HashPassword(QStringLiteral("clerk")), QStringLiteral("普通员工")});
        FrmBackUp w;
        w.show();
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.count(), 1);
        // The first three edits touch accounts and must not reach the database. Deleting the
        // members is the one change that must, which proves that the restore took place.
        Edit(TodaysBackup(shop), {QStringLiteral("update 管理员 set 管理权限 = '管理员' where 管理帐号 = 'zhang'"),
                                  QStringLiteral("update 管理员 set 管理密码 = 'known' where 编号 = 1"),
                                  QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values ('mine', 'x', '管理员')"),
                                  QStringLiteral("delete from 会员")});
        // Meanwhile the owner changes a password and numbers an account that is gone again.
        shop.exec(QStringLiteral("update 管理员 set 管理密码 = ? where 编号 = 1"), {HashPassword(QStringLiteral("new"))});
        // Moves the account counter past the numbers still in use. If zhang had number 2, these
        // two would get 3 and 4, and the counter would stay at 4 after they are deleted.
        for (const QString &name : {QStringLiteral("temp1"), QStringLiteral("temp2")})
            shop.exec(insert, {name, HashPassword(QStringLiteral("t")), QStringLiteral("普通员工")});
        shop.exec(QStringLiteral("delete from 管理员 where 管理帐号 like 'temp%'"));
        const QString accounts = QStringLiteral("select * from 管理员 order by 编号");
        const QStringList before = shop.rows(accounts);
        // SQLite keeps here the highest number an AUTOINCREMENT table has handed out. With the
        // backup's lower value, a new account could receive the number of a deleted one.
        const QVariant sequence = shop.scalar(QStringLiteral("select seq from sqlite_sequence where name = '管理员'"));

        Driver(w).click("CmdHuiFu");
        QTRY_COMPARE(shop.messages.count(), 2);
        QVERIFY(shop.messages.last().text.startsWith(QStringLiteral("已完成！")));
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员")).toInt(), 0);
        QCOMPARE(shop.rows(accounts), before);
        QCOMPARE(shop.scalar(QStringLiteral("select seq from sqlite_sequence where name = '管理员'")), sequence);
    }

    void restoreUnderOpenConnectionsShowsTheRestoredRowsAndStillWrites()
    {
        TestShop shop(TestShop::Data::Demo);
        const QString backup = shop.folder() + QStringLiteral("/BackUp/早上 的备份.mdb");
        // Another window, open all the while.
        DataSource members;
        // This connection is opened before the restore and used again after it, so the restore has
        // to work while others have the database open.
        members.setConnectionString(GetConnectionString());
        members.openTable(QStringLiteral("会员"));
        const int backedUpMembers = members.count();
        // The later comparison with this count would prove nothing if there were no members to
        // bring back.
        QVERIFY(backedUpMembers > 0);

        FrmBackUp w;
        w.show();
        // The one field serves both ways: CmdBak writes to this file, and CmdHuiFu then reads from
        // it.
        choose(w, "Command2", backup);
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.count(), 1);
        shop.exec(QStringLiteral("delete from 会员"));
        // Reads the deletion first, so that the rows seen after the restore cannot be ones still
        // held from before.
        members.refresh();
        QCOMPARE(members.count(), 0);

        Driver(w).click("CmdHuiFu");
        QTRY_COMPARE(shop.messages.count(), 2);
        QVERIFY(shop.messages.last().text.startsWith(QStringLiteral("已完成！\n")));
        members.refresh();
        QCOMPARE(members.count(), backedUpMembers);
        // Writes through the old connection, once to an existing row and once as a new one. The
        // shop then reads both back: the edit leaves the count alone and the new row adds one.
        members.setValue(QStringLiteral("会员姓名"), QStringLiteral("还原后改的名"));
        members.update();
        members.addNew();
        members.setValue(QStringLiteral("会员编号"), QStringLiteral("HY900002"));
        members.update();
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员 where 会员姓名 = '还原后改的名'")).toInt(), 1);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员")).toInt(), backedUpMembers + 1);
        QCOMPARE(CheckDatabaseFile(shop.databasePath()), QString());
    }

    void restoreOfAMissingBackUp()
    {
        TestShop shop(TestShop::Data::Demo);
        const QStringList before = EveryRowAsShown(shop.databasePath());
        FrmBackUp w;
        w.show();
        recordControlsWhileBoxUp(w, shop);
        Driver(w).click("CmdHuiFu");
        // A missing source gets the same text in a backup, but without an icon; here it is a
        // warning.
        QCOMPARE(shop.messages.shown(),
                 QList{Box(MessageBox::Icon::Warning, ApplicationTitle(), QStringLiteral("没有数据库文件！"))});
        QCOMPARE(EnabledWhileBoxUp, QString());
        QCOMPARE(EnabledControls(w), QStringLiteral("DBPathList BDBPathList CmdBak CmdCancel"));
        waitPastTimer(w);
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(EveryRowAsShown(shop.databasePath()), before);

        // A backup that succeeds brings 还原 back.
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.count(), 2);
        QVERIFY(button(w, "CmdHuiFu")->isEnabled());
    }

    // Files a clerk might be handed as a backup. {newer} and {current} stand for the
    // schema version after this program's and this program's own.
    void restoreRefusesWhatIsNotOurDatabase_data()
    {
        // Kind says how the file is made, and edits are run only on a "copy" of the shop's
        // database. Text is the start of the expected message; the test adds the ending common to
        // all refusals.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("text");
        const QStringList none;
        QTest::newRow("text file") << "text" << none << "所选文件不是数据库文件";
        QTest::newRow("empty file") << "empty" << none << "所选文件不是数据库文件";
        QTest::newRow("foreign SQLite file") << "foreign" << none << "所选文件不是本系统的数据库";
        QTest::newRow("a table missing") << "copy" << QStringList{u"drop table 交易"_qs} << "所选数据库缺少表“交易”";
        // This trigger would empty two tables at the next insert into 会员类型, so the file is refused
        // although its tables are complete.
        QTest::newRow("extra trigger")
            << "copy" << QStringList{u"create trigger 清空 after insert on 会员类型 begin delete from 会员; delete from 交易; end"_qs}
            << "所选数据库含有本系统没有的触发器“清空”";
        QTest::newRow("extra view") << "copy" << QStringList{u"create view 帐号 as select * from 管理员"_qs}
                                    << "所选数据库含有本系统没有的查询“帐号”";
        // The view keeps its name and only the query behind it differs, so comparing names alone
        // would let it pass.
        QTest::newRow("changed view")
            << "copy"
            << QStringList{u"drop view 收入统计"_qs,
                           u"create view 收入统计 as select 日期, 0 as 交纳租金总计, 0 as 注册会费总计, 0 as 交纳会费总计 from 交易"_qs}
            << "所选数据库中的查询“收入统计”与本系统的定义不同";
        QTest::newRow("missing column") << "copy" << QStringList{u"alter table 会员 drop column 加入日期"_qs}
                                        << "所选数据库中的表“会员”与本系统的定义不同";
        // When the database is damaged or missing, the accounts come from the backup, and this one
        // would leave none with the 管理员 role.
        QTest::newRow("no administrator")
            << "copy" << QStringList{u"update 管理员 set 管理权限 = '普通员工'"_qs} << "所选数据库中没有权限为“管理员”的帐户";
        QTest::newRow("no account at all") << "copy" << QStringList{u"delete from 管理员"_qs}
                                           << "所选数据库中没有权限为“管理员”的帐户";
        QTest::newRow("newer version") << "copy" << QStringList{u"pragma user_version = {newer}"_qs}
                                       << "所选数据库来自本系统的较新版本（版本 {newer}），本程序只能使用版本 {current} 及以前的数据库";
        // SQLite records WAL mode in the file header, so it stays with the file after the
        // connection that set it is closed.
        QTest::newRow("WAL header") << "copy" << QStringList{u"pragma journal_mode = wal"_qs}
                                    << "所选数据库使用预写日志（WAL）模式，本系统只使用回滚日志模式的数据库";
    }
    void restoreRefusesWhatIsNotOurDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, edits);
        QFETCH(QString, text);
        TestShop shop(TestShop::Data::Demo);
        const QString current = shop.scalar(QStringLiteral("pragma user_version")).toString();
        // One above the version in use: if that is 3, the file claims to be version 4.
        const QString newer = QString::number(current.toInt() + 1);
        const QString chosen = shop.folder() + QStringLiteral("/BackUp/拿错的 文件.mdb");
        // No window has been opened yet, so the folder for the chosen file has to be made here.
        QDir().mkpath(shop.folder() + QStringLiteral("/BackUp"));
        if (kind == QLatin1String("text")) {
            WriteFile(chosen, "会员编号,会员姓名\nHY000001,张三\n");
        } else if (kind == QLatin1String("empty")) {
            WriteFile(chosen, QByteArray());
        } else if (kind == QLatin1String("foreign")) {
            // SQLite accepts an empty file as a new database, and the first statement turns it
            // into a real one. Its table has a familiar name, but the rest of the schema is
            // absent.
            WriteFile(chosen, QByteArray());
            Edit(chosen, {QStringLiteral("create table 会员 (会员编号 text)")});
        } else {
            QVERIFY(QFile::copy(shop.databasePath(), chosen));
            // Changes the test's own fetched list, so the data row itself keeps the placeholder.
            for (QString &edit : edits)
                edit.replace(QStringLiteral("{newer}"), newer);
            Edit(chosen, edits);
        }
        const QStringList before = EveryRowAsShown(shop.databasePath());
        const QByteArray bytesBefore = Bytes(shop.databasePath());
        const QStringList backUpFiles = FilesIn(shop.folder() + QStringLiteral("/BackUp"));

        FrmBackUp w;
        w.show();
        // Picking the file is accepted without a message; its content is checked only when
        // CmdHuiFu is clicked.
        choose(w, "Command2", chosen);
        Driver(w).click("CmdHuiFu");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(shop.messages.last().text, QString(text).replace(QStringLiteral("{newer}"), newer).replace(
                                                QStringLiteral("{current}"), current)
                                                + QStringLiteral("，数据库没有还原。"));
        QCOMPARE(EnabledControls(w), AllFive);
        waitPastTimer(w);
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(EveryRowAsShown(shop.databasePath()), before);
        QCOMPARE(Bytes(shop.databasePath()), bytesBefore);
        // Nothing kept, nothing left behind: the check ran on a copy that is gone again.
        QCOMPARE(FilesIn(shop.folder() + QStringLiteral("/BackUp")), backUpFiles);
        QCOMPARE(FilesIn(shop.folder() + QStringLiteral("/Data")), QStringList{QStringLiteral("Data.mdb")});
    }

    void restoreWhileTheDatabaseIsLockedFailsAndKeepsTheOldRows()
    {
        TestShop shop(TestShop::Data::Demo);
        FrmBackUp w;
        w.show();
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.count(), 1);
        // Makes the database differ from the backup, so that unchanged rows at the end show that
        // nothing was restored.
        shop.exec(QStringLiteral("delete from 会员"));
        const QStringList before = EveryRowAsShown(shop.databasePath());

        // Another window in the middle of a save holds the write lock.
        DataSource busy;
        busy.setConnectionString(GetConnectionString());
        busy.beginTransaction();
        // SQLite takes the write lock at the latest with this insert and holds it until the
        // transaction ends.
        QVERIFY(QSqlQuery(busy.database()).exec(QStringLiteral("insert into 语言 values (98, '拉丁语')")));
        recordControlsWhileBoxUp(w, shop);
        Driver(w).click("CmdHuiFu");
        // Ends the transaction only after the click has returned, so the lock lasts through the
        // whole attempt. The added language is gone before the rows are compared.
        busy.rollback();

        // The first box belongs to the backup; the second, the failure, is there without waiting
        // for the timer.
        QCOMPARE(shop.messages.count(), 2);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QCOMPARE(shop.messages.last().title, QStringLiteral("非法操作"));
        QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("错误描述：还原失败：数据库正被其他程序使用")),
                 qPrintable(shop.messages.last().text));
        QCOMPARE(EnabledWhileBoxUp, QString());
        QCOMPARE(EnabledControls(w), AllFive);
        waitPastTimer(w);
        QCOMPARE(shop.messages.count(), 2);
        QCOMPARE(EveryRowAsShown(shop.databasePath()), before);
        QCOMPARE(CheckDatabaseFile(shop.databasePath()), QString());
    }

    void restoreOverADamagedOrMissingDatabase_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("damaged") << true;
        QTest::newRow("missing") << false;
    }
    void restoreOverADamagedOrMissingDatabase()
    {
        QFETCH(bool, damaged);
        TestShop shop(TestShop::Data::Demo);
        FrmBackUp w;
        w.show();
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.count(), 1);
        const QStringList backedUp = EveryRowAsShown(shop.databasePath());
        if (damaged) {
            // These bytes carry no SQLite header, so the file cannot be read as a database, but
            // the kept copy can still be compared with them.
            WriteFile(shop.databasePath(), QByteArray(8192, 'x'));
            // A journal of the old file must not be rolled into the restored one.
            WriteFile(shop.databasePath() + QStringLiteral("-journal"), QByteArray(4096, 'y'));
        } else {
            QVERIFY(QFile::remove(shop.databasePath()));
        }

        Driver(w).click("CmdHuiFu");
        QTRY_COMPARE(shop.messages.count(), 2);
        QCOMPARE(CheckDatabaseFile(shop.databasePath()), QString());
        // This covers the accounts too: with no readable database to keep them from, they come
        // from the backup.
        QCOMPARE(EveryRowAsShown(shop.databasePath()), backedUp);
        QVERIFY(!QFileInfo::exists(shop.databasePath() + QStringLiteral("-journal")));
        // A damaged file is kept as it was; a missing one leaves nothing to keep.
        const QString prefix = QStringLiteral("已完成！\n还原前的数据库已保存为：");
        if (damaged) {
            QVERIFY(shop.messages.last().text.startsWith(prefix));
            // The kept file has no rows to read, so its raw bytes are compared.
            QCOMPARE(Bytes(shop.messages.last().text.mid(prefix.size())), QByteArray(8192, 'x'));
        } else {
            QCOMPARE(shop.messages.last().text, QStringLiteral("已完成！"));
        }
    }

    void backUpOfAFileThatIsNoDatabaseIsReported()
    {
        TestShop shop;
        // The file has the right ending and lies in the data folder, so only its content can give
        // it away.
        const QString notes = shop.folder() + QStringLiteral("/Data/笔记.mdb");
        WriteFile(notes, QByteArray(4096, 'n'));
        FrmBackUp w;
        w.show();
        choose(w, "Command1", notes);
        Driver(w).click("CmdBak");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("错误描述：备份失败：文件不是有效的数据库")),
                 qPrintable(shop.messages.last().text));
        // Unlike a missing source, an unreadable one leaves CmdBak enabled after the box.
        QCOMPARE(EnabledControls(w), AllFive);
        waitPastTimer(w);
        QCOMPARE(shop.messages.count(), 1);
        QVERIFY(!QFileInfo::exists(TodaysBackup(shop)));
        // Neither a finished backup nor an unfinished copy may be left by the failed attempt.
        QCOMPARE(QDir(shop.folder() + QStringLiteral("/BackUp")).entryList(QDir::Files), QStringList());
    }

    void cancelCloses()
    {
        TestShop shop;
        FrmBackUp w;
        w.show();
        QVERIFY(w.isVisible());
        Driver(w).click("CmdCancel");
        // Closing only hides the window, which lives on this test's stack and can still be asked.
        QVERIFY(!w.isVisible());
        QVERIFY(shop.messages.isEmpty());
    }
};

REGISTER_TEST(TestBackUp)
#include "tst_backup.moc"
