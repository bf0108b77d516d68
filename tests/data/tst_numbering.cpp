/*
 * Checks how record numbers are counted on and recognised. IncrementRecordNumber and IsWholeNumber
 * are tried on plain strings, through tables of rows. NextRecordNumber is tried against the
 * database of a TestShop, where rows are put in by direct SQL and the answer has to follow from
 * the row stored last. The string rules carry over to the database cases: a width that grows when
 * the digits run out, and an error for a counter that is not all digits.
 */
#include "datasource.h"
#include "dberror.h"
#include "module1.h"
#include "recordnumber.h"
#include "dberrors.h"
#include "testmain.h"
#include "testshop.h"

// Lets the enum travel in a QVariant, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(RecordNumberKind)

class TestNumbering : public QObject
{
    Q_OBJECT

private slots:
    // The letters of the result come from the kind and the digits from the last number, so
    // XX000009 counted as a member gives HY000010. The width of the last number is kept, short or
    // long, until a carry runs out of it: HY41 gives HY42, DP999999 gives DP1000000.
    void increment_data()
    {
        QTest::addColumn<RecordNumberKind>("kind");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("next");
        const auto disc = RecordNumberKind::Disc;
        const auto member = RecordNumberKind::Member;
        const auto journal = RecordNumberKind::Transaction;
        QTest::newRow("plain") << member << "HY000041" << "HY000042";
        QTest::newRow("carry into a new digit") << journal << "JY00000999" << "JY00001000";
        QTest::newRow("carry") << disc << "DP000009" << "DP000010";
        QTest::newRow("grows past six digits") << disc << "DP999999" << "DP1000000";
        QTest::newRow("and goes on") << disc << "DP1000000" << "DP1000001";
        QTest::newRow("eight digits full") << journal << "JY09999999" << "JY10000000";
        QTest::newRow("grows past eight digits") << journal << "JY99999999" << "JY100000000";
        QTest::newRow("short number keeps its width") << member << "HY41" << "HY42";
        QTest::newRow("foreign prefix") << member << "XX000009" << "HY000010";
        QTest::newRow("wider than the standard") << member << "HY0000041" << "HY0000042";
        QTest::newRow("counter of zeros") << journal << "JY00000000" << "JY00000001";
        // This counter does not fit a 64-bit integer, so counting must not depend on converting it
        // to one.
        QTest::newRow("far beyond any integer") << journal << "JY99999999999999999999999"
                                                << "JY100000000000000000000000";
    }
    void increment()
    {
        QFETCH(RecordNumberKind, kind);
        QFETCH(QString, last);
        QFETCH(QString, next);
        QCOMPARE(IncrementRecordNumber(kind, last), next);
    }

    // What follows the two letters must be digits and nothing else. Signs, blanks and points,
    // which a lenient number reader might take, end in a Mismatch error instead of a guessed
    // number.
    void malformedCounterIsADataError_data()
    {
        QTest::addColumn<QString>("last");
        QTest::newRow("no counter") << "HY";
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "HY00A041";
        QTest::newRow("sign") << "HY-00041";
        QTest::newRow("space") << "HY 00041";
        QTest::newRow("fraction") << "HY0041.5";
    }
    void malformedCounterIsADataError()
    {
        QFETCH(QString, last);
        QVERIFY_DBERROR(IncrementRecordNumber(RecordNumberKind::Member, last), DbCode::Mismatch);
    }

    // What a look-up takes as a whole number, matched on its key, and what only as a
    // part of one, matched as contained.
    void wholeNumbers_data()
    {
        QTest::addColumn<RecordNumberKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        const auto member = RecordNumberKind::Member;
        QTest::newRow("a member's number") << member << QStringLiteral("HY000123") << true;
        // Digits beyond the standard width are whole only without a leading zero: HY1000000 is
        // what follows HY999999, while 123 is written HY000123 and never HY0000123.
        // IncrementRecordNumber is more lenient and counts HY0000041 on.
        QTest::newRow("past the width") << member << QStringLiteral("HY1000000") << true;
        QTest::newRow("a journal number") << RecordNumberKind::Transaction << QStringLiteral("JY00000001") << true;
        QTest::newRow("a disc's number") << RecordNumberKind::Disc << QStringLiteral("DP000001") << true;
        QTest::newRow("too few digits") << member << QStringLiteral("HY00012") << false;
        QTest::newRow("a leading zero past the width") << member << QStringLiteral("HY0000123") << false;
        QTest::newRow("small letters") << member << QStringLiteral("hy000123") << false;
        QTest::newRow("the digits alone") << member << QStringLiteral("000123") << false;
        QTest::newRow("another kind's letters") << member << QStringLiteral("DP000123") << false;
        QTest::newRow("a wildcard") << member << QStringLiteral("HY00012_") << false;
        QTest::newRow("a blank after it") << member << QStringLiteral("HY000123 ") << false;
        QTest::newRow("the letters alone") << member << QStringLiteral("HY") << false;
    }
    void wholeNumbers()
    {
        QFETCH(RecordNumberKind, kind);
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QCOMPARE(IsWholeNumber(kind, text), whole);
    }

    void emptyTablesGiveTheFirstNumbers()
    {
        TestShop shop;
        DataSource db;
        db.setConnectionString(GetConnectionString());
        // With no row to count on from, each kind starts at 1, padded to six digits for discs and
        // members and to eight for transactions.
        QCOMPARE(NextRecordNumber(RecordNumberKind::Disc, db), QStringLiteral("DP000001"));
        QCOMPARE(NextRecordNumber(RecordNumberKind::Member, db), QStringLiteral("HY000001"));
        QCOMPARE(NextRecordNumber(RecordNumberKind::Transaction, db), QStringLiteral("JY00000001"));
    }

    void followsTheRowStoredLast()
    {
        TestShop shop;
        DataSource db;
        db.setConnectionString(GetConnectionString());
        // Two separate inserts fix the stored order. HY000003 goes in last, so the next number is
        // HY000004, although HY000007 exists and the highest key would give HY000008.
        for (const char *number : {"HY000007", "HY000003"})
            shop.exec(QStringLiteral("insert into 会员 (会员编号) values (?)"), {QString::fromLatin1(number)});
        // Stored order, not key order.
        QCOMPARE(NextRecordNumber(RecordNumberKind::Member, db), QStringLiteral("HY000004"));

        // Compared as text, DP1000000 sorts before DP999999; taking the greatest text would hand
        // out DP1000000 a second time.
        shop.exec(QStringLiteral("insert into 碟片 (碟片编号) values ('DP999999'), ('DP1000000')"));
        QCOMPARE(NextRecordNumber(RecordNumberKind::Disc, db), QStringLiteral("DP1000001"));
    }

    // A number is not reserved anywhere: it depends only on the last row that still exists. With
    // HY000008 deleted, HY000007 is last and HY000008 comes up again; deleting the earlier
    // HY000006 changes nothing.
    void deletingTheLastRowGivesItsNumberAgain()
    {
        TestShop shop;
        DataSource db;
        db.setConnectionString(GetConnectionString());
        shop.exec(QStringLiteral("insert into 会员 (会员编号) values ('HY000006'), ('HY000007')"));
        QCOMPARE(NextRecordNumber(RecordNumberKind::Member, db), QStringLiteral("HY000008"));
        shop.exec(QStringLiteral("insert into 会员 (会员编号) values ('HY000008')"));
        shop.exec(QStringLiteral("delete from 会员 where 会员编号 = 'HY000008'"));
        QCOMPARE(NextRecordNumber(RecordNumberKind::Member, db), QStringLiteral("HY000008"));
        shop.exec(QStringLiteral("delete from 会员 where 会员编号 = 'HY000006'"));
        QCOMPARE(NextRecordNumber(RecordNumberKind::Member, db), QStringLiteral("HY000008"));
    }

    void malformedLastNumberFailsAndStoresNothing()
    {
        TestShop shop;
        DataSource db;
        db.setConnectionString(GetConnectionString());
        shop.exec(QStringLiteral("insert into 交易 (交易编号) values ('JYabc')"));
        QVERIFY_THROWS_EXCEPTION(DbError, NextRecordNumber(RecordNumberKind::Transaction, db));
        // The one row is the malformed one inserted above; the failed call added none.
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 交易")).toInt(), 1);
    }
};

REGISTER_TEST(TestNumbering)
#include "tst_numbering.moc"
