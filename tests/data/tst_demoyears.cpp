/*
 * Runs the newdb program as a child process and judges the shop it writes by SQL alone.
 * initTestCase makes one shop of a single year at m_path, and the tests of its rows then read that
 * same file without changing it. The rules live in a table of queries that each look for an
 * offending row, so an empty answer means the rule holds. A second shop is made only to compare
 * digests with the first, and refused runs get a fresh folder so that whatever they leave can be
 * seen.
 */
#include "datasource.h"
#include "demo.h"
#include "module1.h"
#include "pinyin.h"
#include "schema.h"
#include "testmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

// The shop of years that chengyu-newdb --demo-years makes: what the windows could
// have written, the same rows every time, and nothing left behind when refused.
class TestDemoYears : public QObject
{
    Q_OBJECT

    struct Run
    {
        // It is -1 when the program crashed, so a crash matches neither the 0 of a success nor the
        // 2 of a refusal.
        int exitCode;
        QString errors;
    };

    // Runs the program to its end with one line waiting on its standard input. Only standard error
    // is collected, since that is where the refusals are expected.
    static Run newdb(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(NEWDB_PATH), arguments);
        process.write("pw\n");
        // With the channel closed, a program that reads past the one line meets the end of input
        // instead of waiting for more.
        process.closeWriteChannel();
        // Five minutes in milliseconds; the default of waitForFinished is 30 seconds.
        process.waitForFinished(300000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The first column of the first row, as text; empty when there is no row.
    QString first(const QString &sql) const
    {
        // A connection of its own for each call, so the tests share no open query, only the file.
        DataSource db;
        db.setConnectionString(ConnectionStringFor(m_path));
        db.openQuery(sql);
        return db.count() > 0 ? db.valueAt(0, 0).toString() : QString();
    }

    // Every row of a table in stored order, hashed.
    static QByteArray digest(const QString &path, const QString &table)
    {
        DataSource db;
        db.setConnectionString(ConnectionStringFor(path));
        // A table name cannot be bound as a parameter, so it is joined into the text. The order by
        // rowid makes the digest depend on the storing order as well as on the values.
        db.openQuery(QStringLiteral("select * from ") + table + QStringLiteral(" order by rowid"));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (int row = 0; row < db.count(); ++row) {
            for (int column = 0; column < db.columns().size(); ++column) {
                hash.addData(db.valueAt(row, column).toString().toUtf8());
                // The mark after each cell keeps the borders between cells in the hash: without it
                // the cells "ab", "c" and "a", "bc" would give the same digest.
                hash.addData("\x1f");
            }
            hash.addData("\n");
        }
        return hash.result();
    }

    // The folder and all shops made in it are removed when the test object goes.
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    // Qt Test calls this once before the other tests and skips them when it fails, so they may
    // take the shop at m_path as given.
    void initTestCase()
    {
        // The space and the Chinese characters in the name also try how a path travels through the
        // argument list.
        m_path = m_dir.filePath(QStringLiteral("一年 店.mdb"));
        const Run run = newdb({QStringLiteral("--demo-years"), QStringLiteral("1"), m_path});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    }

    void isASoundDatabaseOfOneYear()
    {
        QCOMPARE(CheckDatabaseFile(m_path), QString());
        QCOMPARE(first(QStringLiteral("select count(*) from 碟片")).toInt(), DemoTitlesPerYear);
        QCOMPARE(first(QStringLiteral("select count(*) from 会员")).toInt(), DemoMembersPerYear);
        QCOMPARE(first(QStringLiteral("select count(*) from 交易")).toInt(), DemoJournalRowsPerYear);
        // The first four characters of the last day are the year; a last day of 2024-12-31 would
        // ask for a first day of 2024-01-01. Dates written this way sort as text, so min and max
        // find the right days.
        const QString year = DemoYearsLastDay().left(4);
        QCOMPARE(first(QStringLiteral("select min(coalesce(日期, 借出日期)) from 交易")), year + QStringLiteral("-01-01"));
        QCOMPARE(first(QStringLiteral("select max(coalesce(日期, 借出日期)) from 交易")), DemoYearsLastDay());
        // Each kind of row must occur at least once, or the rules below that look at one 备注 alone
        // would pass on nothing.
        for (const char16_t *kind : {u"注册", u"租出", u"归还", u"冲值"}) {
            const QString count = first(QStringLiteral("select count(*) from 交易 where 备注 = '") + QString::fromUtf16(kind)
                                        + QStringLiteral("'"));
            QVERIFY2(count.toInt() > 0, qPrintable(QString::fromUtf16(kind)));
        }
    }

    // Each query gives the key of the first row that breaks a rule, or nothing.
    void everyRowIsOneTheWindowsCouldHaveWritten_data()
    {
        QTest::addColumn<QString>("offender");
        // The number is the rowid padded with zeros, so the first journal row must be JY00000001.
        // This also means there are no gaps beyond those of the rowid.
        QTest::newRow("numbers in storing order")
            << u"select 交易编号 from 交易 where 交易编号 <> printf('JY%08d', rowid) "
               u"union all select 碟片编号 from 碟片 where 碟片编号 <> printf('DP%06d', rowid) "
               u"union all select 会员编号 from 会员 where 会员编号 <> printf('HY%06d', rowid)"_qs;
        // Each row is compared with the next one; equal days are fine. The lending day comes first
        // in coalesce because a returned rental keeps the place it got when it was lent, though
        // its 日期 is the later day of return.
        QTest::newRow("rows stored in the order of their days")
            << u"select b.交易编号 from 交易 a join 交易 b on b.rowid = a.rowid + 1 "
               u"where coalesce(b.借出日期, b.日期) < coalesce(a.借出日期, a.日期)"_qs;
        // date() gives back the bare day, so a value with a time behind it differs from its own
        // date(). Columns left null compare as null and do not offend, but a journal row needs a
        // lending day or a 日期.
        QTest::newRow("dates written in full")
            << u"select 交易编号 from 交易 where coalesce(借出日期, 日期) is null "
               u"or 借出日期 <> date(借出日期) or 归还日期 <> date(归还日期) or 日期 <> date(日期) "
               u"union all select 碟片编号 from 碟片 where 入库日期 <> date(入库日期) "
               u"union all select 会员编号 from 会员 where 加入日期 <> date(加入日期)"_qs;
        QTest::newRow("a registration sets its own columns only")
            << u"select 交易编号 from 交易 where 备注 = '注册' and (注册会费 is null or 日期 is null or 碟片编号 is not null "
               u"or 借出日期 is not null or 每日租金 is not null or 归还日期 is not null or 交纳租金 is not null "
               u"or 交纳会费 is not null)"_qs;
        QTest::newRow("a recharge sets its own columns only")
            << u"select 交易编号 from 交易 where 备注 = '冲值' and (交纳会费 is null or 日期 is null or 碟片编号 is not null "
               u"or 借出日期 is not null or 每日租金 is not null or 归还日期 is not null or 交纳租金 is not null "
               u"or 注册会费 is not null)"_qs;
        // 日期 stays null until the disc is back, which is why the queries on days fall back to
        // 借出日期.
        QTest::newRow("an open rental has no return yet")
            << u"select 交易编号 from 交易 where 备注 = '租出' and (碟片编号 is null or 借出日期 is null "
               u"or 每日租金 is null or 归还日期 is not null or 日期 is not null or 交纳租金 is not null "
               u"or 交纳会费 is not null or 注册会费 is not null)"_qs;
        // Money is compared in whole fen to keep fractions out of it. At 1.5 a day, a disc lent on
        // the 5th and returned on the 8th costs 150 * 3 = 450 fen; returned on the same day, max
        // makes it one day, 150 fen.
        QTest::newRow("a return is charged its days, at least one, at the rate of its rental")
            << u"select 交易编号 from 交易 where 备注 = '归还' and (日期 is not 归还日期 or 归还日期 < 借出日期 "
               u"or 交纳会费 is null or 注册会费 is not null or round(交纳租金 * 100) <> "
               u"round(每日租金 * 100) * max(1, julianday(归还日期) - julianday(借出日期)))"_qs;
        // The joins drop a row whose member or member type is not stored; the next query is the
        // one that finds those.
        QTest::newRow("a rental carries its member type's daily rent")
            << u"select 交易编号 from 交易 join 会员 using (会员编号) join 会员类型 using (会员类型) "
               u"where 交易.备注 in ('租出', '归还') and 交易.每日租金 <> 会员类型.每日租金"_qs;
        QTest::newRow("every reference names a stored row")
            << u"select 交易编号 from 交易 where 会员编号 not in (select 会员编号 from 会员) "
               u"or (碟片编号 is not null and 碟片编号 not in (select 碟片编号 from 碟片)) "
               u"union all select 碟片编号 from 碟片 where 语言 not in (select 语言 from 语言) "
               u"or 类别 not in (select 类别 from 类别) or 供货商 not in (select 供货商 from 供货商) "
               u"union all select 会员编号 from 会员 where 会员类型 not in (select 会员类型 from 会员类型)"_qs;
        // Comparing the count with 1 catches a member without a registration as well as one with
        // two.
        QTest::newRow("one registration per member, on the day of joining, at least the fee")
            << u"select 会员编号 from 会员 join 会员类型 using (会员类型) where (select count(*) from 交易 "
               u"where 交易.会员编号 = 会员.会员编号 and 备注 = '注册' and 日期 = 会员.加入日期 "
               u"and 注册会费 >= 会员类型.注册费用) <> 1"_qs;
        // Both 租出 and 归还 rows count, as a return alters the row of its rental and adds none.
        QTest::newRow("a title's rental count is its rentals")
            << u"select 碟片编号 from 碟片 where 借出次数 <> "
               u"(select count(*) from 交易 where 交易.碟片编号 = 碟片.碟片编号) or 库存数量 < 0"_qs;
        QTest::newRow("a member's discs out are the open rentals, within the allowance")
            << u"select 会员编号 from 会员 join 会员类型 using (会员类型) where 借阅数量 <> (select count(*) from 交易 "
               u"where 交易.会员编号 = 会员.会员编号 and 备注 = '租出') or 借阅数量 > 可借数量"_qs;
        // In fen: 50 paid at a registration that costs 20, 10 paid in later and 4.5 of rent give
        // 5000 + 1000 - 450 - 2000 = 3550, a balance of 35.5. total() yields 0 where sum() would
        // yield null, so members without a recharge or a rental are checked too.
        QTest::newRow("a balance is the surplus of the registration, the money paid in, less the rent")
            << u"select 会员编号 from 会员 join 会员类型 using (会员类型) where 帐户余额 < 0 "
               u"or round(帐户余额 * 100) <> round((select total(注册会费) + total(交纳会费) - total(交纳租金) "
               u"from 交易 where 交易.会员编号 = 会员.会员编号) * 100) - round(注册费用 * 100)"_qs;
        QTest::newRow("names fit their boxes")
            << u"select 碟片编号 from 碟片 where length(片名) > 20 or length(主演) > 20 "
               u"union all select 会员编号 from 会员 where length(会员姓名) > 10 or length(会员住址) > 40 "
               u"or length(会员电话) > 20 or 性别 not in ('男', '女')"_qs;
    }
    void everyRowIsOneTheWindowsCouldHaveWritten()
    {
        QFETCH(QString, offender);
        // Compared as text rather than as a yes or no, so that a failure prints the key of the
        // offending row.
        QCOMPARE(first(offender), QString());
    }

    void shortCodesAreTheProgramsOwn()
    {
        DataSource db;
        db.setConnectionString(ConnectionStringFor(m_path));
        db.openQuery(QStringLiteral("select 碟片编号, 片名, 拼音简码 from 碟片 order by rowid"));
        for (int row = 0; row < db.count(); ++row) {
            // The add-disc window keeps ten characters of the code.
            QCOMPARE(db.valueAt(row, 2).toString(), BuildPinyinCode(db.valueAt(row, 1).toString()).left(10));
        }
    }

    void theSameYearsGiveTheSameRows()
    {
        const QString again = m_dir.filePath(QStringLiteral("again.mdb"));
        QCOMPARE(newdb({QStringLiteral("--demo-years"), QStringLiteral("1"), again}).exitCode, 0);
        // 管理员 is the one table left out, so equal digests say nothing about its rows.
        for (const QString &table : SchemaTables()) {
            if (table != QStringLiteral("管理员"))
                QVERIFY2(digest(m_path, table) == digest(again, table), qPrintable(table));
        }
    }

    void refusedWithNothingLeft_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no years") << QStringList{u"--demo-years"_qs, u"0"_qs} << u"from 1 to"_qs;
        QTest::newRow("negative") << QStringList{u"--demo-years"_qs, u"-3"_qs} << u"from 1 to"_qs;
        // The number does not fit into 32 bits, so it must be refused as out of range and not be
        // read as some other number.
        QTest::newRow("huge") << QStringList{u"--demo-years"_qs, u"99999999999"_qs} << u"from 1 to"_qs;
        // The first number past the limit; with the zero above it pins both ends of the range.
        QTest::newRow("one too many") << QStringList{u"--demo-years"_qs, QString::number(DemoYearsLimit + 1)}
                                      << u"from 1 to"_qs;
        QTest::newRow("not a number") << QStringList{u"--demo-years"_qs, u"ten"_qs} << u"from 1 to"_qs;
        QTest::newRow("with the small demo") << QStringList{u"--demo"_qs, u"--demo-years"_qs, u"1"_qs}
                                             << u"exclude each other"_qs;
    }
    void refusedWithNothingLeft()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The folder 店 does not exist yet, so a refusal that came only after making the folder
        // would show below.
        const Run run = newdb(arguments << dir.filePath(QStringLiteral("店/Data.mdb")));
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        // Hidden entries are listed too, so a temporary file with a leading dot would not go
        // unnoticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

REGISTER_TEST(TestDemoYears)
#include "tst_demoyears.moc"
