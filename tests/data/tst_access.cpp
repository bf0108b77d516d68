/*
 * Tests how rows are read, edited and shown in a grid, and how failures of the database, the file
 * system or a load turn into Chinese messages. Tests that need a database first make a TestShop,
 * because GetConnectionString and RunSql take no argument naming one and work on that shop's file.
 * A DataSource then goes through connection string, open, edit and update, and what was stored is
 * mostly read back through the shop's own queries. Database failures arrive as DbError, while
 * message boxes and program ends are recorded in the shop, where a test can compare them.
 */
#include "datagrid.h"
#include "datasource.h"
#include "dberror.h"
#include "besidefile.h"
#include "errorbox.h"
#include "errorpolicy.h"
#include "forms.h"
#include "module1.h"
#include "otherprogram.h"
#include "reasons.h"
#include "dberrors.h"
#include "shownboxes.h"
#include "testmain.h"
#include "testshop.h"

#include <QSqlError>
#include <cerrno>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSqlQuery>
#include <QTableView>

// QtTest runs each private slot as a test, except those ending in _data: such a slot runs first
// and fills the table from which the test of the same name fetches one row per run. A failing
// QCOMPARE or QVERIFY returns from the slot at once, so later steps can rely on the checks before
// them.
class TestAccess : public QObject
{
    Q_OBJECT

    static void addLanguages(TestShop &shop)
    {
        // The keys leave a gap, so key and row index differ: index 0 holds key 1, index 1 holds
        // key 2 and index 2 holds key 5. Many tests below count on exactly these three rows in
        // this order.
        shop.exec(QStringLiteral("insert into 语言 values (1, '国语'), (2, '粤语'), (5, '英语')"));
    }

private slots:
    void databasePathUnderAFolderWithSpacesAndChinese()
    {
        // Must exist before GetDatabasePath is called: the path is expected inside this shop's
        // folder although the call is given no folder.
        TestShop shop;
        QCOMPARE(GetDatabasePath(), shop.folder() + QStringLiteral("/Data/Data.mdb"));
        // Without a space in the folder name the test would pass without having tried the case it
        // is named for.
        QVERIFY(shop.folder().contains(QLatin1Char(' ')));
        DataSource db;
        db.setConnectionString(GetConnectionString());
        db.openTable(QStringLiteral("管理员"));
        // A fresh shop holds exactly one row in 管理员; the test of write-only columns relies on that
        // too.
        QCOMPARE(db.count(), 1);
    }

    void aMissingDatabaseIsNeverCreated()
    {
        TestShop shop;
        QVERIFY(QFile::remove(shop.databasePath()));
        DataSource db;
        // The failure has to come from setting the connection string, before any table is opened.
        // An engine left to its default would create an empty file here, and the error would only
        // show up later as a missing table.
        QVERIFY_THROWS_EXCEPTION(DbError, db.setConnectionString(GetConnectionString()));
        QVERIFY(!QFile::exists(shop.databasePath()));
    }

    void aFileThatIsNoDatabaseIsAnError()
    {
        TestShop shop;
        QFile file(shop.databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
        // Closing flushes the 4096 bytes to disk, so the engine finds the overwritten content when
        // it opens the file.
        file.close();
        DataSource db;
        // Both calls are inside the lambda because either may be the one that fails: an engine may
        // open a file without reading its header until the first query.
        const auto error = ThrownDbError([&] {
            db.setConnectionString(GetConnectionString());
            db.openTable(QStringLiteral("管理员"));
        });
        QVERIFY2(error, "no error");
        QCOMPARE(error->code(), DbCode::NotADatabase);
    }

    void aMissingTableIsAnError()
    {
        TestShop shop;
        shop.dropTable(QStringLiteral("供货商"));
        DataSource db;
        db.setConnectionString(GetConnectionString());
        QVERIFY_THROWS_EXCEPTION(DbError, db.openTable(QStringLiteral("供货商")));
        // The same missing table has to fail through free SQL as well as by name, rather than give
        // an empty result.
        QVERIFY_THROWS_EXCEPTION(DbError, db.openQuery(QStringLiteral("select * from 供货商")));
    }

    void runSqlRunsCommandsAndGivesNothing()
    {
        TestShop shop;
        addLanguages(shop);
        // A null result tells the caller that the statement was a command. Of the keys 1, 2 and 5
        // only 1 is left, hence the count of 1, and the insert below brings it to 2.
        QVERIFY(RunSql(QStringLiteral("delete from 语言 where 编号 > 1")) == nullptr);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 语言")).toInt(), 1);
        // Leading blanks and the capital letter must not change how the statement is told apart
        // from a query.
        QVERIFY(RunSql(QStringLiteral("  Insert into 语言 values (7, '日语')")) == nullptr);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 语言")).toInt(), 2);
    }

    void runSqlGivesTheRowsOfAQuery()
    {
        TestShop shop;
        addLanguages(shop);
        // Blanks on both sides must still leave this a query with a result, the counterpart of the
        // null pointer a command gives.
        auto rows = RunSql(QStringLiteral("  select * from 语言  "));
        QVERIFY(rows);
        QCOMPARE(rows->count(), 3);
        QCOMPARE(rows->text(QStringLiteral("语言")), QStringLiteral("国语"));
    }

    void runSqlReportsAFailureToItsCaller()
    {
        TestShop shop;
        const auto error = ThrownDbError([&] { RunSql(QStringLiteral("delete from 没有这个表")); });
        QVERIFY2(error, "no error");
        QVERIFY(error->description().contains(QStringLiteral("没有这个表")));
        // RunSql throws and shows nothing itself; a box from here would make the clerk see the
        // same failure twice once the caller reports it.
        QVERIFY(shop.messages.isEmpty());
    }

    void errorBoxShowsDescriptionAndCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("positive") << 2067 << u"错误描述：出错了\r\n错误代码：2067"_qs;
        // The code must be printed as a signed number: the same 32 bits read as unsigned would
        // show 2147749396.
        QTest::newRow("negative") << -2147217900 << u"错误描述：出错了\r\n错误代码：-2147217900"_qs;
    }
    void errorBoxShowsDescriptionAndCode()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        TestShop shop;
        ShowErrorBox(QStringLiteral("出错了"), code);
        QCOMPARE(shop.messages.shown(), QList{Box(MessageBox::Icon::Critical, QStringLiteral("非法操作"), text)});
        // The buttons are checked apart, since the Box compared above is built from icon, title
        // and text only.
        QCOMPARE(shop.messages.last().buttons, MessageBox::Buttons::Ok);
    }

    // The clerk reads the reason in Chinese; the engine's words go behind the box's
    // details. A reason with no Chinese of its own keeps the engine's words in the text.
    void engineReasonsAreToldInChinese_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("description");
        QTest::newRow("busy") << 5 << u"database is locked"_qs << u"数据库正被其他程序使用，请稍后再试"_qs;
        QTest::newRow("locked") << 6 << u"database table is locked"_qs << u"数据库正被其他程序使用，请稍后再试"_qs;
        QTest::newRow("disk full") << 13 << u"database or disk is full"_qs << u"磁盘已满，无法保存"_qs;
        QTest::newRow("read only") << 8 << u"attempt to write a readonly database"_qs << u"数据库文件只读，无法保存"_qs;
        // 1032 is 4 * 256 + 8, so its low byte is the 8 of the row above and both give the same
        // text. The mapping therefore has to cope with extended codes, while error.code() still
        // returns the full 1032.
        QTest::newRow("read only, file moved") << 1032 << u"attempt to write a readonly database"_qs
                                               << u"数据库文件只读，无法保存"_qs;
        QTest::newRow("no permission") << 3 << u"access permission denied"_qs << u"没有访问数据库文件的权限"_qs;
        QTest::newRow("missing") << 14 << u"unable to open database file"_qs << u"无法打开数据库文件"_qs;
        QTest::newRow("damaged") << 11 << u"database disk image is malformed"_qs << u"数据库文件已损坏"_qs;
        QTest::newRow("not a database") << 26 << u"file is not a database"_qs << u"文件不是有效的数据库"_qs;
        // Here too the code is an extended one: 778 is 3 * 256 + 10.
        QTest::newRow("write error") << 778 << u"disk I/O error"_qs << u"读写数据库文件时出错"_qs;
        // 1299 and the 1811 below share the low byte 19 and so the same opening words. What
        // follows differs: this message names a column that can be put into a Chinese sentence,
        // the trigger's message is quoted in brackets as it stands.
        QTest::newRow("rule of a column") << 1299 << u"NOT NULL constraint failed: 语言.语言"_qs
                                          << u"数据不符合表的规则：“语言”不能为空"_qs;
        QTest::newRow("unknown") << 1 << u"no such table: 片库"_qs << u"数据库操作失败（no such table: 片库）"_qs;
        QTest::newRow("a trigger's own words") << 1811 << u"日记已满"_qs << u"数据不符合表的规则（日记已满）"_qs;
    }
    void engineReasonsAreToldInChinese()
    {
        QFETCH(int, code);
        QFETCH(QString, words);
        QFETCH(QString, description);
        // QSqlError carries the native code as a string and the engine's words as database text,
        // the second argument. fromSql has to turn the string back into a number and keep the
        // words unchanged for detail().
        const DbError error = DbError::fromSql(QSqlError(QString(), words, QSqlError::StatementError, QString::number(code)));
        QCOMPARE(error.description(), description);
        QCOMPARE(error.detail(), words);
        QCOMPARE(error.code(), code);
    }

    // A real lock of another program: the box says it in Chinese, the engine's words
    // are in its details.
    void theEnginesWordsAreInTheBoxsDetails()
    {
        TestShop shop;
        addLanguages(shop);
        DataSource db;
        db.setConnectionString(GetConnectionString());
        // The rows are read before the other program takes its exclusive lock, so that the lock
        // hits the update and not this read.
        db.openTable(QStringLiteral("语言"));
        OtherProgram other(shop);
        other.run("begin exclusive");
        QWidget window;
        // RunDbAction catches the DbError, shows the box and returns false, so nothing is thrown
        // into the test. Code 5 in the text below is the "busy" case of the table above.
        QVERIFY(!RunDbAction(&window, OnFailure::Stay, [&] {
            db.setValue(QStringLiteral("语言"), QStringLiteral("普通话"));
            db.update();
        }));
        // Releases the lock before the checks, because a failing check leaves the function at
        // once.
        other.run("rollback");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().text, u"错误描述：数据库正被其他程序使用，请稍后再试\r\n错误代码：5"_qs);
        QCOMPARE(shop.messages.last().details, u"database is locked"_qs);
    }

    void systemReasonsAreToldInChinese_data()
    {
        QTest::addColumn<int>("errnoValue");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << ENOSPC << u"磁盘已满"_qs;
        QTest::newRow("read only disk") << EROFS << u"磁盘只读，不能写入"_qs;
        QTest::newRow("no permission") << EACCES << u"没有访问权限"_qs;
        // EACCES and EPERM are different numbers with different system words, yet they share one
        // Chinese reason.
        QTest::newRow("not permitted") << EPERM << u"没有访问权限"_qs;
        QTest::newRow("missing") << ENOENT << u"文件或文件夹不存在"_qs;
        QTest::newRow("in use") << EBUSY << u"文件正被其他程序使用"_qs;
        QTest::newRow("damaged disk") << EIO << u"读写磁盘时出错，磁盘可能已损坏"_qs;
        QTest::newRow("file too large") << EFBIG << u"文件超过了系统允许的大小"_qs;
        QTest::newRow("name too long") << ENAMETOOLONG << u"文件名太长"_qs;
        // EXDEV has no reason of its own here and so stands for the numbers that fall through to
        // the general text.
        QTest::newRow("other") << EXDEV << u"系统错误"_qs;
    }
    // By the number and by the system's words for it, as QFile passes them on.
    void systemReasonsAreToldInChinese()
    {
        QFETCH(int, errnoValue);
        QFETCH(QString, reason);
        QCOMPARE(ChineseSystemReason(errnoValue), reason);
        // Set directly before SystemWords, because library calls in between may change errno. The
        // words are then translated back and must lead to the same reason as the number did.
        errno = errnoValue;
        const QString words = SystemWords();
        QCOMPARE(ChineseSystemReason(words), reason);
    }

    void aFileFailureNamesTheFileAndItsReasonInChinese()
    {
        TestShop shop;
        const QString missing = shop.folder() + QStringLiteral("/没有这个文件.mdb");
        // The source is the file that is missing, so the message must speak of reading and name
        // the source path, not the target.
        const auto error = ThrownDbError([&] { CopyBytes(missing, shop.databasePath()); });
        QVERIFY2(error, "a missing file was copied");
        QCOMPARE(error->description(), u"无法读取文件："_qs + missing + u"（文件或文件夹不存在）"_qs);
        // The system's own words stay available in the detail, apart from the Chinese description.
        QVERIFY2(error->detail().contains(QStringLiteral("No such file")), qPrintable(error->detail()));
    }

    void failedLoadShowsTheBoxAndEndsTheProgram()
    {
        TestShop shop;
        FailLoad(DbError(QStringLiteral("坏了"), 14));
        QCOMPARE(shop.messages.texts(), QStringList{u"错误描述：坏了\r\n错误代码：14"_qs});
        // The end of the program is counted by the shop instead of ending the test process, which
        // is how the test can go on and check that it was asked for once.
        QCOMPARE(shop.programEnds, 1);
    }

    void valuesAreBoundNeverPasted_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("matches");
        QTest::newRow("quote") << "O'Neil" << 1;
        QTest::newRow("double quote") << "say \"hi\"" << 1;
        // Pasted into an insert, this value would close the string and run a delete. Bound, it is
        // stored as it is, and the count of 6 at the end of the test shows that no row was lost.
        QTest::newRow("sql") << "x'); delete from 语言; --" << 1;
        // Inside the pattern "%" and "_" keep their meaning of wildcards.
        QTest::newRow("percent") << "100%" << 2;
        // The pattern becomes %a_b%, which finds the added a_b and also aXb. In the row above,
        // %100%% finds both 100% and 1000, so these two rows expect 2 matches.
        QTest::newRow("underscore") << "a_b" << 2;
    }
    void valuesAreBoundNeverPasted()
    {
        QFETCH(QString, value);
        QFETCH(int, matches);
        TestShop shop;
        addLanguages(shop);
        shop.exec(QStringLiteral("insert into 语言 values (9, 'aXb'), (10, '1000')"));
        DataSource db;
        db.setConnectionString(GetConnectionString());
        db.openTable(QStringLiteral("语言"));
        db.addNew();
        db.setValue(QStringLiteral("编号"), 20);
        db.setValue(QStringLiteral("语言"), value);
        db.update();
        db.open(QStringLiteral("语言"), QStringLiteral("语言 like ?"), QVariantList{QString(QLatin1Char('%') + value + QLatin1Char('%'))});
        QCOMPARE(db.count(), matches);
        // The new row was inserted last, after aXb and 1000, so it is the last match where there
        // are two.
        db.moveLast();
        QCOMPARE(db.text(QStringLiteral("语言")), value);
        // Three languages, the two rows inserted by the shop and the one added through the source
        // make 6.
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 语言")).toInt(), 6);
    }

    void updateWritesTheRowThatWasReadAndNoOther()
    {
        TestShop shop;
        addLanguages(shop);
        DataSource db;
        db.setConnectionString(GetConnectionString());
        db.openTable(QStringLiteral("语言"));
        // Rows count from 0, so this is the row with key 2; its neighbours 1 and 5 must come out
        // unchanged.
        db.setCurrentRow(1);
        db.setValue(QStringLiteral("语言"), QStringLiteral("闽南语"));
        db.update();
        QCOMPARE(shop.rows(QStringLiteral("select * from 语言")),
                 (QStringList{u"1|国语"_qs, u"2|闽南语"_qs, u"5|英语"_qs}));
        QCOMPARE(db.text(QStringLiteral("语言")), QStringLiteral("闽南语"));
    }

    void aRowChangedOrDeletedMeanwhileIsNotOverwritten()
    {
        TestShop shop;
        addLanguages(shop);
        DataSource db;
        db.setConnectionString(GetConnectionString());
        db.openTable(QStringLiteral("语言"));
        db.moveLast();
        // Changes the stored row behind the back of the source, which still holds 英语 as the value
        // it read. The update has to notice the difference and throw, leaving 法语 in place.
        shop.exec(QStringLiteral("update 语言 set 语言 = '法语' where 编号 = 5"));
        db.setValue(QStringLiteral("语言"), QStringLiteral("德语"));
        QVERIFY_THROWS_EXCEPTION(DbError, db.update());
        QCOMPARE(shop.scalar(QStringLiteral("select 语言 from 语言 where 编号 = 5")).toString(), QStringLiteral("法语"));

        // Drops the refused edit, so that the second half starts without a pending change.
        db.cancelUpdate();
        db.moveFirst();
        shop.exec(QStringLiteral("delete from 语言 where 编号 = 1"));
        // The source still has the row with key 1 in memory. Deleting or updating a row that no
        // longer exists must throw, not pass quietly as a statement that touched nothing.
        QVERIFY_THROWS_EXCEPTION(DbError, db.deleteCurrent());
        db.setValue(QStringLiteral("语言"), QStringLiteral("德语"));
        QVERIFY_THROWS_EXCEPTION(DbError, db.update());
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 语言 where 语言 = '德语'")).toInt(), 0);
    }

    void afterADeleteThereIsNoCurrentRow()
    {
        TestShop shop;
        addLanguages(shop);
        DataSource db;
        db.setConnectionString(GetConnectionString());
        db.openTable(QStringLiteral("语言"));
        db.setCurrentRow(1);
        db.deleteCurrent();
        // The source does not slide on to the next row after a delete. Code that deletes and then
        // edits must move first, or it gets the DbError checked below; otherwise a second delete
        // would hit a row nobody chose.
        QVERIFY(db.eof());
        QCOMPARE(db.count(), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, db.setValue(QStringLiteral("语言"), QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(DbError, db.deleteCurrent());
        QCOMPARE(shop.rows(QStringLiteral("select 编号 from 语言")), (QStringList{u"1"_qs, u"5"_qs}));
    }

    void addNewAppendsInStoredOrder()
    {
        TestShop shop;
        addLanguages(shop);
        DataSource db;
        db.setConnectionString(GetConnectionString());
        db.openTable(QStringLiteral("语言"));
        db.addNew();
        db.setValue(QStringLiteral("编号"), 6);
        // The blanks around the word are part of the value and must survive both the writing and
        // the reading after refresh.
        db.setValue(QStringLiteral("语言"), QStringLiteral(" 日语 "));
        db.update();
        QCOMPARE(db.count(), 4);
        // Index 3 is the fourth row: after the update the added row is the current one.
        QCOMPARE(db.currentRow(), 3);
        db.refresh();
        db.moveLast();
        QCOMPARE(db.text(QStringLiteral("语言")), QStringLiteral(" 日语 "));
        QCOMPARE(db.value(QStringLiteral("编号")).toInt(), 6);
    }

    void openForAppendReadsNoRowsAndAdds()
    {
        TestShop shop;
        addLanguages(shop);
        DataSource db;
        db.setConnectionString(GetConnectionString());
        db.openForAppend(QStringLiteral("语言"));
        // The table holds three rows, but none is loaded. The columns are known all the same,
        // since addNew and setValue need them, and after the update the count is 1 for the added
        // row alone.
        QCOMPARE(db.count(), 0);
        QCOMPARE(db.columns(), (QStringList{u"编号"_qs, u"语言"_qs}));
        db.addNew();
        db.setValue(QStringLiteral("编号"), 6);
        db.setValue(QStringLiteral("语言"), QStringLiteral("日语"));
        db.update();
        QCOMPARE(db.count(), 1);
        QCOMPARE(shop.rows(QStringLiteral("select 编号 from 语言")), (QStringList{u"1"_qs, u"2"_qs, u"5"_qs, u"6"_qs}));
        QVERIFY_THROWS_EXCEPTION(DbError, db.openForAppend(QStringLiteral("会员查询")));
    }

    void writeOnlyColumnsAreWrittenButNeverRead()
    {
        TestShop shop;
        const QString password = shop.scalar(QStringLiteral("select 管理密码 from 管理员")).toString();
        DataSource db;
        db.setConnectionString(GetConnectionString());
        // Set before the table is opened, so that the column is already left out when the rows are
        // read.
        db.setWriteOnlyColumns({QStringLiteral("管理密码")});
        db.openTable(QStringLiteral("管理员"));
        QCOMPARE(db.columns(), (QStringList{u"编号"_qs, u"管理帐号"_qs, u"管理权限"_qs}));
        // Looks at the values themselves, in case the password came along under another column's
        // name.
        for (int column = 0; column < db.columns().size(); ++column)
            QVERIFY(db.valueAt(0, column).toString() != password);
        QVERIFY_THROWS_EXCEPTION(DbError, db.value(QStringLiteral("管理密码")));

        db.setValue(QStringLiteral("管理帐号"), QStringLiteral("root"));
        // A column that cannot be read can still be set. The permission is not touched in this
        // edit and must keep its stored value 管理员.
        db.setValue(QStringLiteral("管理密码"), QStringLiteral("new"));
        db.update();
        db.addNew();
        db.setValue(QStringLiteral("管理帐号"), QStringLiteral("li"));
        db.setValue(QStringLiteral("管理密码"), QStringLiteral("li-pw"));
        db.setValue(QStringLiteral("管理权限"), QStringLiteral("普通员工"));
        db.update();
        QCOMPARE(db.count(), 2);
        // Writing the hidden column must not add it to the columns that can be read, so there are
        // still three.
        QCOMPARE(db.columns().size(), 3);
        QCOMPARE(db.text(QStringLiteral("管理帐号")), QStringLiteral("li"));
        QCOMPARE(shop.rows(QStringLiteral("select 管理帐号, 管理密码, 管理权限 from 管理员 order by 编号")),
                 (QStringList{u"root|new|管理员"_qs, u"li|li-pw|普通员工"_qs}));
    }

    void cancelUpdateDropsPendingChanges()
    {
        TestShop shop;
        addLanguages(shop);
        DataSource db;
        db.setConnectionString(GetConnectionString());
        db.openTable(QStringLiteral("语言"));
        db.setValue(QStringLiteral("语言"), QStringLiteral("x"));
        QCOMPARE(db.text(QStringLiteral("语言")), QStringLiteral("x"));
        db.cancelUpdate();
        QCOMPARE(db.text(QStringLiteral("语言")), QStringLiteral("国语"));
        db.addNew();
        // Cancelling a new row removes it from memory again; the count goes back to 3 and nothing
        // reaches the table.
        db.cancelUpdate();
        QCOMPARE(db.count(), 3);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 语言")).toInt(), 3);
    }

    void aTransactionStoresAllOrNothing()
    {
        TestShop shop;
        DataSource members;
        members.setConnectionString(GetConnectionString());
        DataSource journal;
        // Both sources must work on one connection, because a transaction belongs to a connection:
        // only then does the rollback on members also cover what journal writes.
        journal.shareConnection(members);
        members.openTable(QStringLiteral("会员"));
        journal.openTable(QStringLiteral("交易"));

        members.beginTransaction();
        members.addNew();
        members.setValue(QStringLiteral("会员编号"), QStringLiteral("HY000001"));
        members.update();
        journal.addNew();
        journal.setValue(QStringLiteral("交易编号"), QStringLiteral("JY00000001"));
        // Text in a numeric column makes the second insert fail after the first has already gone
        // through, so the empty 会员 table at the end can only come from the rollback.
        journal.setValue(QStringLiteral("注册会费"), QStringLiteral("not a number"));
        QVERIFY_THROWS_EXCEPTION(DbError, journal.update());
        members.rollback();
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员")).toInt(), 0);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 交易")).toInt(), 0);
    }

    // The engine may end a transaction by itself (a full disk does): the rollback that
    // follows then fails, and must not hide the failure that caused it.
    void aFailingRollbackNeverHidesTheFailure_data()
    {
        QTest::addColumn<bool>("callersTransaction");
        QTest::newRow("the update's own transaction") << false;
        QTest::newRow("the caller's transaction") << true;
    }
    void aFailingRollbackNeverHidesTheFailure()
    {
        QFETCH(bool, callersTransaction);
        TestShop shop;
        addLanguages(shop);
        // raise(rollback) ends the open transaction from within the engine, as a full disk may do,
        // so a rollback issued afterwards finds no transaction to undo.
        shop.exec(QStringLiteral("create trigger 磁盘已满 before update on 语言 "
                                 "begin select raise(rollback, 'database or disk is full'); end"));
        DataSource db;
        db.setConnectionString(GetConnectionString());
        db.openTable(QStringLiteral("语言"));
        db.setValue(QStringLiteral("语言"), QStringLiteral("普通话"));
        try {
            if (callersTransaction)
                db.beginTransaction();
            try {
                db.update();
            } catch (const DbError &) {
                // Runs while the update's error is being handled. If it threw its own DbError
                // here, that one would leave the handler in place of the first, and the outer
                // catch would see the wrong description.
                if (callersTransaction)
                    db.rollback();
                throw;
            }
            QFAIL("the update was not refused");
        } catch (const DbError &error) {
            QVERIFY2(error.description().contains(QStringLiteral("database or disk is full")),
                     qPrintable(error.description()));
            QCOMPARE(error.detail(), QStringLiteral("database or disk is full"));
        }
        // Outside a failure a failing rollback is reported.
        QVERIFY_THROWS_EXCEPTION(DbError, db.rollback());

        // With the trigger gone the same source must work again: begin, update and commit show
        // that the failure left no half-open transaction behind.
        shop.exec(QStringLiteral("drop trigger 磁盘已满"));
        db.cancelUpdate();
        db.beginTransaction();
        db.setValue(QStringLiteral("语言"), QStringLiteral("普通话"));
        db.update();
        db.commit();
        QCOMPARE(shop.scalar(QStringLiteral("select 语言 from 语言 where 编号 = 1")).toString(), QStringLiteral("普通话"));
    }

    void readOnlyQueriesCannotBeWritten()
    {
        TestShop shop;
        addLanguages(shop);
        DataSource db;
        db.setConnectionString(GetConnectionString());
        // The 1 is bound to the placeholder, which leaves the keys 2 and 5.
        db.openQuery(QStringLiteral("select 语言 from 语言 where 编号 > ?"), {1});
        QCOMPARE(db.count(), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, db.setValue(QStringLiteral("语言"), QStringLiteral("x")));
    }

    void moving()
    {
        TestShop shop;
        addLanguages(shop);
        DataSource db;
        db.setConnectionString(GetConnectionString());
        db.openTable(QStringLiteral("语言"));
        QCOMPARE(db.currentRow(), 0);
        db.moveNext();
        db.moveNext();
        QCOMPARE(db.text(QStringLiteral("语言")), QStringLiteral("英语"));
        // From the last row one more step leads to the end, not to an error, and moveLast finds
        // its way back from there.
        db.moveNext();
        QVERIFY(db.eof());
        db.moveLast();
        QCOMPARE(db.currentRow(), 2);
        db.open(QStringLiteral("语言"), QStringLiteral("编号 > 100"));
        QVERIFY(db.eof());
        QCOMPARE(db.count(), 0);
    }

    void gridAndCurrentRowFollowEachOther()
    {
        TestShop shop;
        addLanguages(shop);
        DataSource db;
        db.setConnectionString(GetConnectionString());
        db.openTable(QStringLiteral("语言"));
        QTableView grid;
        BindGrid(&grid, &db);
        // The tester watches the model for the rest of the test and reports through QtTest any
        // change of rows that breaks the rules of Qt's item models.
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(grid.model()->rowCount(), 3);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("语言"));
        QCOMPARE(grid.currentIndex().row(), 0);

        QList<int> changes;
        // Connected after binding, so the list starts empty. Grid and source each follow the
        // other, and the expected 2, 0 shows that one move gives one signal, with no echo from the
        // other side.
        connect(&db, &DataSource::currentRowChanged, this, [&changes](int row) { changes.append(row); });
        grid.selectRow(2);
        QCOMPARE(db.currentRow(), 2);
        db.moveFirst();
        QCOMPARE(grid.currentIndex().row(), 0);
        QCOMPARE(changes, (QList<int>{2, 0}));

        db.setCurrentRow(1);
        db.deleteCurrent();
        QCOMPARE(grid.model()->rowCount(), 2);
        QVERIFY(db.eof());
        db.moveFirst();
        db.deleteCurrent();
        QVERIFY(db.eof());
        // With no current row in the source the grid must not show a selected one, or the clerk
        // would believe that a row is chosen.
        QVERIFY(!grid.selectionModel()->hasSelection());
        shop.exec(QStringLiteral("insert into 语言 values (1, '国语')"));
        db.refresh();
        // Key 5 is left from the deletes and key 1 was just inserted, which makes two rows. The
        // row added next therefore stands at index 2, visible in the grid before any refresh.
        QCOMPARE(grid.model()->rowCount(), 2);
        db.addNew();
        db.setValue(QStringLiteral("编号"), 8);
        db.setValue(QStringLiteral("语言"), QStringLiteral("韩语"));
        db.update();
        QCOMPARE(grid.model()->index(2, 1).data().toString(), QStringLiteral("韩语"));
        db.refresh();
        QCOMPARE(grid.model()->rowCount(), 3);
        QCOMPARE(grid.currentIndex().row(), 0);
    }

    void columnWidthsInTwipsNeverCutTheHeading()
    {
        TestShop shop;
        shop.exec(QStringLiteral("insert into 会员类型 values (1, '普通会员', 1.5, 10, 3)"));
        DataSource db;
        db.setConnectionString(GetConnectionString());
        db.openTable(QStringLiteral("会员类型"));
        QTableView grid;
        BindGrid(&grid, &db);
        // A twip is 1/1440 inch, so 2880 are two inches; the pixels depend on the screen, which is
        // why the expected width is computed and not written down.
        SetColumnWidthTwips(&grid, 0, 2880);
        QCOMPARE(grid.columnWidth(0), TwipsToPixels(&grid, 2880));
        // 15 twips are about one pixel at 96 dots per inch, far less than four characters need, so
        // the width asked for must have been raised.
        SetColumnWidthTwips(&grid, 1, 15);
        QVERIFY(grid.columnWidth(1) > grid.fontMetrics().horizontalAdvance(QStringLiteral("普通会员")));
        HideColumn(&grid, 2);
        QVERIFY(grid.isColumnHidden(2));
    }

    void aGridOutlivingItsDataSourceShowsNothing()
    {
        TestShop shop;
        addLanguages(shop);
        QTableView grid;
        auto db = std::make_unique<DataSource>();
        db->setConnectionString(GetConnectionString());
        db->openTable(QStringLiteral("语言"));
        BindGrid(&grid, db.get());
        grid.show();
        // The window has to be really on screen, otherwise the repaint at the end would paint
        // nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Destroys the source while the grid still holds its model. The model must outlive it and
        // answer with no rows and empty headings.
        db.reset();
        QCOMPARE(grid.model()->rowCount(), 0);
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal), QVariant());
        // repaint paints at once, so a model still reaching for the destroyed source would fail
        // inside this test.
        grid.repaint();
    }

    void numbersShowWithoutTrailingZeros()
    {
        QCOMPARE(DataSource::displayText(4.5), QStringLiteral("4.5"));
        QCOMPARE(DataSource::displayText(5.0), QStringLiteral("5"));
        // In binary floating point the sum is 0.30000000000000004, so the text must be rounded to
        // fewer digits than a double holds.
        QCOMPARE(DataSource::displayText(0.1 + 0.2), QStringLiteral("0.3"));
        // Six significant digits, a common default, would turn this into 1.23457e+06.
        QCOMPARE(DataSource::displayText(1234567.0), QStringLiteral("1234567"));
        QCOMPARE(DataSource::displayText(qlonglong(42)), QStringLiteral("42"));
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a .cpp file: its
// generated meta-object code is compiled in here, and through it QtTest finds the slots.
REGISTER_TEST(TestAccess)
#include "tst_access.moc"
