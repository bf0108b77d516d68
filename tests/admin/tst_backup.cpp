#include "FrmBackUp.h"
#include "appinfo.h"
#include "datasource.h"
#include "dberror.h"
#include "drivers.h"
#include "filedialog.h"
#include "module1.h"
#include "schema.h"
#include "testmain.h"
#include "testshop.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

namespace {

// Every row of every table of the database at `path`, as text.
QStringList Dump(const QString &path)
{
    DataSource db;
    db.setConnectionString(ConnectionStringFor(path));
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

void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(content);
}

QString TodaysBackup(const TestShop &shop)
{
    return shop.folder() + QStringLiteral("/BackUp/Data") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
        + QStringLiteral(".mdb");
}

// The enabled state of the five controls while a message box is up.
QString EnabledWhileBoxUp;
FrmBackUp *Window = nullptr;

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

const QString AllFive = QStringLiteral("DBPathList BDBPathList CmdBak CmdHuiFu CmdCancel");

}

class TestBackUp : public QObject
{
    Q_OBJECT

    static QLineEdit *box(FrmBackUp &w, const char *name) { return Driver(w).find<QLineEdit>(name); }
    static QPushButton *button(FrmBackUp &w, const char *name) { return Driver(w).find<QPushButton>(name); }
    // Picks a file with one of the two browse buttons, as the clerk would.
    static void choose(FrmBackUp &w, const char *browse, const QString &file)
    {
        FileDialog::setNextFileName(file);
        Driver(w).click(browse);
    }
    // Waits until no completion is pending, so that a box that should not come has had its chance.
    static void waitPastTimer(FrmBackUp &w) { QTRY_VERIFY(!w.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive()); }
    static void recordControlsWhileBoxUp(FrmBackUp &w, TestShop &shop)
    {
        Window = &w;
        EnabledWhileBoxUp.clear();
        shop.messages.onShow([](const MessageBox::Shown &) { EnabledWhileBoxUp = EnabledControls(*Window); });
    }

private slots:
    void cleanup() { Window = nullptr; }

    void opensOnTheDatabaseAndTodaysBackup()
    {
        TestShop shop;
        QVERIFY(!QFileInfo::exists(shop.folder() + QStringLiteral("/BackUp")));
        FrmBackUp w;
        w.show();
        QCOMPARE(box(w, "DBPathList")->text(), shop.databasePath());
        QCOMPARE(box(w, "BDBPathList")->text(), TodaysBackup(shop));
        QVERIFY(box(w, "DBPathList")->isReadOnly());
        QVERIFY(box(w, "BDBPathList")->isReadOnly());
        QVERIFY(QFileInfo(shop.folder() + QStringLiteral("/BackUp")).isDir());
        QVERIFY(button(w, "CmdBak")->isDefault());
        QVERIFY(!w.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
        QVERIFY(shop.messages.isEmpty());
    }

    void aBackUpFolderThatCannotBeMadeIsReported()
    {
        TestShop shop;
        WriteFile(shop.folder() + QStringLiteral("/BackUp"), "not a folder");
        FrmBackUp w;
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(shop.messages.last().text, QStringLiteral("无法创建备份文件夹：") + shop.folder() + QStringLiteral("/BackUp"));
    }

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

        choose(w, browse.toLatin1().constData(), QString());
        QCOMPARE(path->text(), before);
        QCOMPARE(FileDialog::lastRequest().folder, shop.folder() + folder);
        QCOMPARE(FileDialog::lastRequest().filter, QStringLiteral("数据库文件(*.mdb)"));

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

        QVERIFY(shop.messages.isEmpty());
        QVERIFY(w.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
        QCOMPARE(EnabledControls(w), AllFive);
        QTRY_COMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Information);
        QCOMPARE(shop.messages.last().title, QStringLiteral("数据"));
        QCOMPARE(shop.messages.last().text, QStringLiteral("已完成！"));

        QCOMPARE(CheckDatabaseFile(TodaysBackup(shop)), QString());
        QVERIFY(!Dump(shop.databasePath()).isEmpty());
        QCOMPARE(Dump(TodaysBackup(shop)), Dump(shop.databasePath()));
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
        shop.exec(QStringLiteral("insert into 会员 (会员编号, 会员姓名) values ('HY900001', '后来的会员')"));
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.count(), 2);

        QCOMPARE(Dump(TodaysBackup(shop)), Dump(shop.databasePath()));
        QVERIFY(Dump(TodaysBackup(shop)).join(QLatin1Char('\n')).contains(QStringLiteral("后来的会员")));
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
        choose(w, "Command1", other);
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.texts(), QStringList{QStringLiteral("已完成！")});
        QCOMPARE(Dump(TodaysBackup(shop)), Dump(other));
    }

    void backUpOfAMissingDatabase()
    {
        TestShop shop;
        FrmBackUp w;
        w.show();
        recordControlsWhileBoxUp(w, shop);
        choose(w, "Command1", shop.folder() + QStringLiteral("/Data/没有.mdb"));
        Driver(w).click("CmdBak");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::None);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(shop.messages.last().text, QStringLiteral("没有数据库文件！"));
        QCOMPARE(EnabledWhileBoxUp, QString());
        QCOMPARE(EnabledControls(w), QStringLiteral("DBPathList BDBPathList CmdHuiFu CmdCancel"));
        waitPastTimer(w);
        QCOMPARE(shop.messages.count(), 1);
        QVERIFY(!QFileInfo::exists(TodaysBackup(shop)));
    }

    void aBackUpThatCannotBeWrittenIsReported_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("named");
        QTest::newRow("folder missing") << "/不存在的 文件夹/Data.mdb" << "/不存在的 文件夹";
        QTest::newRow("folder is a file") << "/Data/Data.mdb/Data.mdb" << "/Data/Data.mdb";
        QTest::newRow("target is a folder") << "/BackUp" << "/BackUp";
        QTest::newRow("the database itself") << "/Data/Data.mdb" << "";
    }
    void aBackUpThatCannotBeWrittenIsReported()
    {
        QFETCH(QString, target);
        QFETCH(QString, named);
        TestShop shop(TestShop::Data::Demo);
        const QStringList before = Dump(shop.databasePath());
        FrmBackUp w;
        w.show();
        recordControlsWhileBoxUp(w, shop);
        choose(w, "Command2", shop.folder() + target);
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
        QCOMPARE(Dump(shop.databasePath()), before);
        QCOMPARE(CheckDatabaseFile(shop.databasePath()), QString());
    }

    void restoreBringsTheBackedUpRowsBack()
    {
        TestShop shop(TestShop::Data::Demo);
        FrmBackUp w;
        w.show();
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.count(), 1);
        const QStringList backedUp = Dump(shop.databasePath());
        shop.exec(QStringLiteral("delete from 会员"));
        shop.exec(QStringLiteral("insert into 语言 values (99, '世界语')"));
        QVERIFY(Dump(shop.databasePath()) != backedUp);

        Driver(w).click("CmdHuiFu");
        QCOMPARE(shop.messages.count(), 1);
        QTRY_COMPARE(shop.messages.count(), 2);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Information);
        QCOMPARE(shop.messages.last().title, QStringLiteral("数据"));
        QCOMPARE(shop.messages.last().text, QStringLiteral("已完成！"));
        QCOMPARE(Dump(shop.databasePath()), backedUp);
        QCOMPARE(CheckDatabaseFile(shop.databasePath()), QString());
        QCOMPARE(EnabledControls(w), AllFive);
    }

    void restoreUnderOpenConnectionsShowsTheRestoredRowsAndStillWrites()
    {
        TestShop shop(TestShop::Data::Demo);
        const QString backup = shop.folder() + QStringLiteral("/BackUp/早上 的备份.mdb");
        // Another window, open all the while.
        DataSource members;
        members.setConnectionString(GetConnectionString());
        members.openTable(QStringLiteral("会员"));
        const int backedUpMembers = members.count();
        QVERIFY(backedUpMembers > 0);

        FrmBackUp w;
        w.show();
        choose(w, "Command2", backup);
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.count(), 1);
        shop.exec(QStringLiteral("delete from 会员"));
        members.refresh();
        QCOMPARE(members.count(), 0);

        Driver(w).click("CmdHuiFu");
        QTRY_COMPARE(shop.messages.texts(), (QStringList{QStringLiteral("已完成！"), QStringLiteral("已完成！")}));
        members.refresh();
        QCOMPARE(members.count(), backedUpMembers);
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
        const QStringList before = Dump(shop.databasePath());
        FrmBackUp w;
        w.show();
        recordControlsWhileBoxUp(w, shop);
        Driver(w).click("CmdHuiFu");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(shop.messages.last().text, QStringLiteral("没有数据库文件！"));
        QCOMPARE(EnabledWhileBoxUp, QString());
        QCOMPARE(EnabledControls(w), QStringLiteral("DBPathList BDBPathList CmdBak CmdCancel"));
        waitPastTimer(w);
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(Dump(shop.databasePath()), before);

        // A backup that succeeds brings 还原 back.
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.count(), 2);
        QVERIFY(button(w, "CmdHuiFu")->isEnabled());
    }

    void restoreRefusesWhatIsNotOurDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("text file") << "text" << "所选文件不是数据库文件，数据库没有还原。";
        QTest::newRow("empty file") << "empty" << "所选文件不是数据库文件，数据库没有还原。";
        QTest::newRow("foreign SQLite file") << "foreign" << "所选文件不是本系统的数据库，数据库没有还原。";
        QTest::newRow("ours without a table") << "no table" << "所选数据库缺少表“交易”，数据库没有还原。";
    }
    void restoreRefusesWhatIsNotOurDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        TestShop shop(TestShop::Data::Demo);
        const QString chosen = shop.folder() + QStringLiteral("/BackUp/拿错的 文件.mdb");
        QDir().mkpath(shop.folder() + QStringLiteral("/BackUp"));
        if (kind == QLatin1String("text")) {
            WriteFile(chosen, "会员编号,会员姓名\nHY000001,张三\n");
        } else if (kind == QLatin1String("empty")) {
            WriteFile(chosen, QByteArray());
        } else if (kind == QLatin1String("foreign")) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(chosen);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("create table 会员 (会员编号 text)")));
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        } else {
            QVERIFY(QFile::copy(shop.databasePath(), chosen));
            DataSource db;
            db.setConnectionString(ConnectionStringFor(chosen));
            QVERIFY(QSqlQuery(db.database()).exec(QStringLiteral("drop table 交易")));
        }
        const QStringList before = Dump(shop.databasePath());
        const QByteArray bytesBefore = [&] {
            QFile file(shop.databasePath());
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();

        FrmBackUp w;
        w.show();
        choose(w, "Command2", chosen);
        Driver(w).click("CmdHuiFu");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(shop.messages.last().text, text);
        QCOMPARE(EnabledControls(w), AllFive);
        waitPastTimer(w);
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(Dump(shop.databasePath()), before);
        QFile file(shop.databasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytesBefore);
    }

    void restoreWhileTheDatabaseIsLockedFailsAndKeepsTheOldRows()
    {
        TestShop shop(TestShop::Data::Demo);
        FrmBackUp w;
        w.show();
        Driver(w).click("CmdBak");
        QTRY_COMPARE(shop.messages.count(), 1);
        shop.exec(QStringLiteral("delete from 会员"));
        const QStringList before = Dump(shop.databasePath());

        // Another window in the middle of a save holds the write lock.
        DataSource busy;
        busy.setConnectionString(GetConnectionString());
        busy.beginTransaction();
        QVERIFY(QSqlQuery(busy.database()).exec(QStringLiteral("insert into 语言 values (98, '拉丁语')")));
        recordControlsWhileBoxUp(w, shop);
        Driver(w).click("CmdHuiFu");
        busy.rollback();

        QCOMPARE(shop.messages.count(), 2);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QCOMPARE(shop.messages.last().title, QStringLiteral("非法操作"));
        QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("错误描述：还原失败：数据库正被其他程序使用")),
                 qPrintable(shop.messages.last().text));
        QCOMPARE(EnabledWhileBoxUp, QString());
        QCOMPARE(EnabledControls(w), AllFive);
        waitPastTimer(w);
        QCOMPARE(shop.messages.count(), 2);
        QCOMPARE(Dump(shop.databasePath()), before);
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
        const QStringList backedUp = Dump(shop.databasePath());
        if (damaged) {
            WriteFile(shop.databasePath(), QByteArray(8192, 'x'));
            // A journal of the old file must not be rolled into the restored one.
            WriteFile(shop.databasePath() + QStringLiteral("-journal"), QByteArray(4096, 'y'));
        } else {
            QVERIFY(QFile::remove(shop.databasePath()));
        }

        Driver(w).click("CmdHuiFu");
        QTRY_COMPARE(shop.messages.count(), 2);
        QCOMPARE(shop.messages.last().text, QStringLiteral("已完成！"));
        QCOMPARE(CheckDatabaseFile(shop.databasePath()), QString());
        QCOMPARE(Dump(shop.databasePath()), backedUp);
        QVERIFY(!QFileInfo::exists(shop.databasePath() + QStringLiteral("-journal")));
    }

    void backUpOfAFileThatIsNoDatabaseIsReported()
    {
        TestShop shop;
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
        QCOMPARE(EnabledControls(w), AllFive);
        waitPastTimer(w);
        QCOMPARE(shop.messages.count(), 1);
        QVERIFY(!QFileInfo::exists(TodaysBackup(shop)));
        QCOMPARE(QDir(shop.folder() + QStringLiteral("/BackUp")).entryList(QDir::Files), QStringList());
    }

    void cancelCloses()
    {
        TestShop shop;
        FrmBackUp w;
        w.show();
        QVERIFY(w.isVisible());
        Driver(w).click("CmdCancel");
        QVERIFY(!w.isVisible());
        QVERIFY(shop.messages.isEmpty());
    }
};

REGISTER_TEST(TestBackUp)
#include "tst_backup.moc"
