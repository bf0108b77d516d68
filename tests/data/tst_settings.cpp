#include "dberror.h"
#include "module1.h"
#include "settings.h"
#include "testmain.h"
#include "testshop.h"

using namespace Qt::StringLiterals;

namespace {

const TextSetting ShopName{u"店名"_s, u"澄屿音像"_s, 10};

}

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void aSettingNeverStoredHasItsDefault()
    {
        TestShop shop;
        Connection connection(GetConnectionString());
        QCOMPARE(ReadSetting(connection.database(), OverdueDays()), 7);
        QCOMPARE(ReadSetting(connection.database(), ShopName), u"澄屿音像"_s);
        QCOMPARE(shop.scalar(u"select count(*) from 设置"_s).toInt(), 0);
    }

    void aStoredValueIsReadBackAndReplacedByTheNext()
    {
        TestShop shop;
        Connection connection(GetConnectionString());
        WriteSetting(connection.database(), OverdueDays(), 30);
        WriteSetting(connection.database(), ShopName, u"东门店"_s);
        QCOMPARE(ReadSetting(connection.database(), OverdueDays()), 30);
        WriteSetting(connection.database(), OverdueDays(), 1);
        QCOMPARE(ReadSetting(connection.database(), OverdueDays()), 1);
        QCOMPARE(ReadSetting(connection.database(), ShopName), u"东门店"_s);
        QCOMPARE(shop.rows(u"select 名称, 值 from 设置 order by 名称"_s), (QStringList{u"店名|东门店"_s, u"逾期天数|1"_s}));
    }

    // An emptied text is stored as empty, not as the missing value the table refuses,
    // and is not its default again.
    void anEmptyTextIsStoredEmpty()
    {
        TestShop shop;
        Connection connection(GetConnectionString());
        WriteSetting(connection.database(), ShopName, QString());
        QCOMPARE(ReadSetting(connection.database(), ShopName), QString(u""_s));
        QCOMPARE(shop.rows(u"select 名称, 值 from 设置"_s), QStringList{u"店名|"_s});
    }

    void aValueOutsideTheRuleIsNotStored_data()
    {
        QTest::addColumn<int>("days");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -3;
        QTest::newRow("ten years and a day") << 3651;
    }

    void aValueOutsideTheRuleIsNotStored()
    {
        QFETCH(int, days);
        TestShop shop;
        Connection connection(GetConnectionString());
        WriteSetting(connection.database(), OverdueDays(), 9);
        try {
            WriteSetting(connection.database(), OverdueDays(), days);
            QFAIL("the value was taken");
        } catch (const DbError &error) {
            QCOMPARE(error.description(),
                     u"设置的值“"_s + QString::number(days) + u"”不符合规则：逾期天数必须是 1 到 3650 之间的整数"_s);
        }
        QCOMPARE(ReadSetting(connection.database(), OverdueDays()), 9);
        try {
            WriteSetting(connection.database(), ShopName, u"一个太长太长太长的店名"_s);
            QFAIL("the text was taken");
        } catch (const DbError &error) {
            QVERIFY2(error.description().endsWith(u"店名最多 10 个字"_s), qPrintable(error.description()));
        }
        QCOMPARE(ReadSetting(connection.database(), ShopName), u"澄屿音像"_s);
    }

    void aStoredValueBreakingTheRuleIsToldNotGuessed_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("text") << u"一周"_s;
        QTest::newRow("empty") << QString(u""_s);
        QTest::newRow("fraction") << u"7.5"_s;
        QTest::newRow("blank before") << u" 7"_s;
        QTest::newRow("out of range") << u"0"_s;
        QTest::newRow("beyond an int") << u"99999999999"_s;
    }

    void aStoredValueBreakingTheRuleIsToldNotGuessed()
    {
        QFETCH(QString, stored);
        TestShop shop;
        shop.exec(u"insert into 设置 values ('逾期天数', ?)"_s, {stored});
        Connection connection(GetConnectionString());
        try {
            ReadSetting(connection.database(), OverdueDays());
            QFAIL("the stored value was taken");
        } catch (const DbError &error) {
            QCOMPARE(error.description(), u"设置的值“"_s + stored + u"”不符合规则：逾期天数必须是 1 到 3650 之间的整数"_s);
            QCOMPARE(error.code(), DbCode::Mismatch);
        }
    }
};

REGISTER_TEST(TestSettings)
#include "tst_settings.moc"
