/*
 * Makes the engine refuse work and checks the code and the Chinese description of the DbError that
 * comes out. The first test runs one bad statement per data row on whichever engine the run uses,
 * expecting the same words from both. The second needs a server: it stops the cluster between two
 * recharges, starts it again and reads back what was stored.
 */
#include "dberror.h"
#include "dberrors.h"
#include "membership.h"
#include "module1.h"
#include "numbers.h"
#include "pgcluster.h"
#include "rental.h"
#include "serverfailures.h"
#include "sqlutil.h"
#include "testmain.h"
#include "testshop.h"

using namespace Qt::StringLiterals;

// What the clerk reads when the engine refuses a row, on either engine: a server's
// SQLSTATE and words are told as SQLite's codes are.
class TestEngineErrors : public QObject
{
    Q_OBJECT

private slots:
    void aRefusedRowReadsTheSameOnBothEngines_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("description");

        const QString rule = u"数据不符合表的规则："_s;
        QTest::newRow("a name given twice") << u"insert into 语言 values (2, '国语')"_s << DbCode::ConstraintUnique
                                            << rule + u"“语言”的值已存在"_s;
        // Here the number is taken and the name is new, the reverse of the row before, so each
        // statement breaks just one unique rule and the column named in the message is certain.
        QTest::newRow("a number given twice") << u"insert into 语言 values (1, '粤语')"_s << DbCode::ConstraintUnique
                                              << rule + u"“编号”的值已存在"_s;
        QTest::newRow("a name left out") << u"insert into 语言 (编号) values (3)"_s << DbCode::ConstraintNotNull
                                         << rule + u"“语言”不能为空"_s;
        QTest::newRow("money below zero") << u"insert into 碟片 (碟片编号, 价格) values ('DP000009', -1)"_s
                                          << DbCode::ConstraintCheck
                                          << rule + NumberRuleMessage(u"价格"_s, NumberKind::Money);
        QTest::newRow("a count past the limit")
            << u"insert into 碟片 (碟片编号, 库存数量) values ('DP000009', 1000001)"_s << DbCode::ConstraintCheck
            << rule + NumberRuleMessage(u"库存数量"_s, NumberKind::Count);
    }
    void aRefusedRowReadsTheSameOnBothEngines()
    {
        QFETCH(QString, statement);
        QFETCH(int, code);
        QFETCH(QString, description);
        TestShop shop;
        // The row that the two duplicate statements collide with.
        shop.exec(u"insert into 语言 values (1, '国语')"_s);
        Connection connection(GetConnectionString());
        const std::optional<DbError> thrown = ThrownDbError([&] { RunPrepared(connection.database(), statement); });
        // Checked first because reading an empty optional below would be undefined.
        QVERIFY(thrown);
        QCOMPARE(thrown->code(), code);
        QCOMPARE(thrown->description(), description);
    }

    // The server goes away between two actions: the next one is told in Chinese, and
    // what was reported done before is there when it comes back.
    void aServerGoneIsToldAndNothingDoneIsLost()
    {
        if (!TestingOnServer())
            QSKIP("a file has no server to lose");
        TestShop shop;
        shop.exec(u"insert into 会员类型 values (1, '普通会员', 1.5, 20, 3)"_s);
        shop.exec(u"insert into 会员 values ('HY000001', '王芳', '女', '普通会员', '人民路8号', '138', 100, 0, '2024-03-01')"_s);
        const QDate day(2024, 3, 5);
        {
            // The connection that loses its server lives only in this block; the checks after it
            // do not use it.
            Connection connection(GetConnectionString());
            QCOMPARE(RechargeMember(connection.database(), u"HY000001"_s, Money::fromFen(1000), day).outcome,
                     Recharge::Outcome::Stored);
            // Stopped while the connection is open, so the loss is met by the recharge and not by
            // connecting.
            TestCluster().kill();
            const std::optional<DbError> thrown = ThrownDbError(
                [&] { RechargeMember(connection.database(), u"HY000001"_s, Money::fromFen(1000), day); });
            // Started again before any check, because a failed check returns from the test at once
            // and would leave the cluster down for the tests that follow.
            TestCluster().start();
            QVERIFY(thrown);
            QCOMPARE(thrown->code(), DbCode::ServerGone);
            QCOMPARE(thrown->description(), ServerFailure::Gone);
        }
        // One row and 100 + 10 = 110: the first recharge survived the stop, and the failed one
        // left neither a journal row nor money in the balance.
        QCOMPARE(shop.rows(u"select 交易编号, 交纳会费 from 交易"_s), QStringList{u"JY00000001|10"_s});
        QCOMPARE(shop.scalar(u"select 帐户余额 from 会员"_s).toDouble(), 110.0);
    }
};

REGISTER_TEST(TestEngineErrors)
#include "tst_engineerrors.moc"
