#include "dberror.h"
#include "module1.h"
#include "settings.h"
#include "dberrors.h"
#include "testmain.h"
#include "testshop.h"

using namespace Qt::StringLiterals;

namespace {

const TextSetting ShopName{u"店名"_s, u"澄屿音像"_s, 10};

// A value read that keeps its rule.
template <class Setting>
auto Read(const QSqlDatabase &db, const Setting &setting)
{
    BrokenSettings broken;
    const auto value = ReadSetting(db, setting, broken);
    if (!broken.isEmpty())
        QTest::qFail("the stored value was taken for broken", __FILE__, __LINE__);
    return value;
}

}

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void aSettingNeverStoredHasItsDefault()
    {
        TestShop shop;
        Connection connection(GetConnectionString());
        QCOMPARE(Read(connection.database(), OverdueDays()), 7);
        QCOMPARE(Read(connection.database(), ShopName), u"澄屿音像"_s);
        QCOMPARE(shop.scalar(u"select count(*) from 设置"_s).toInt(), 0);
    }

    void aStoredValueIsReadBackAndReplacedByTheNext()
    {
        TestShop shop;
        Connection connection(GetConnectionString());
        WriteSetting(connection.database(), OverdueDays(), 30);
        WriteSetting(connection.database(), ShopName, u"东门店"_s);
        QCOMPARE(Read(connection.database(), OverdueDays()), 30);
        WriteSetting(connection.database(), OverdueDays(), 1);
        QCOMPARE(Read(connection.database(), OverdueDays()), 1);
        QCOMPARE(Read(connection.database(), ShopName), u"东门店"_s);
        QCOMPARE(shop.rows(u"select 名称, 值 from 设置 order by 名称"_s), (QStringList{u"店名|东门店"_s, u"逾期天数|1"_s}));
    }

    // An emptied text is stored as empty, not as the missing value the table refuses,
    // and is not its default again.
    void anEmptyTextIsStoredEmpty()
    {
        TestShop shop;
        Connection connection(GetConnectionString());
        WriteSetting(connection.database(), ShopName, QString());
        QCOMPARE(Read(connection.database(), ShopName), QString(u""_s));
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
        const auto error = ThrownDbError([&] { WriteSetting(connection.database(), OverdueDays(), days); });
        QVERIFY2(error, "the value was taken");
        QCOMPARE(error->description(),
                 u"设置的值“"_s + QString::number(days) + u"”不符合规则：逾期天数必须是 1 到 3650 之间的整数"_s);
        QCOMPARE(Read(connection.database(), OverdueDays()), 9);
        const auto tooLong = ThrownDbError([&] { WriteSetting(connection.database(), ShopName, u"一个太长太长太长的店名"_s); });
        QVERIFY2(tooLong, "the text was taken");
        QVERIFY2(tooLong->description().endsWith(u"店名最多 10 个字"_s), qPrintable(tooLong->description()));
        QCOMPARE(Read(connection.database(), ShopName), u"澄屿音像"_s);
    }

    // A stored value that breaks its rule is read as the default and told, by name,
    // with what is stored and the rule; nothing is guessed from it.
    void aStoredValueBreakingTheRuleIsReadAsTheDefaultAndTold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("text") << u"逾期天数"_s << u"一周"_s;
        QTest::newRow("empty") << u"逾期天数"_s << QString(u""_s);
        QTest::newRow("fraction") << u"逾期天数"_s << u"7.5"_s;
        QTest::newRow("blank before") << u"逾期天数"_s << u" 7"_s;
        QTest::newRow("out of range") << u"逾期天数"_s << u"0"_s;
        QTest::newRow("beyond an int") << u"逾期天数"_s << u"99999999999"_s;
        QTest::newRow("text too long") << u"店名"_s << u"一个太长太长太长的店名"_s;
    }

    void aStoredValueBreakingTheRuleIsReadAsTheDefaultAndTold()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        TestShop shop;
        shop.exec(u"insert into 设置 values (?, ?)"_s, {name, stored});
        Connection connection(GetConnectionString());
        BrokenSettings broken;
        QCOMPARE(ReadSetting(connection.database(), OverdueDays(), broken), 7);
        QCOMPARE(ReadSetting(connection.database(), ShopName, broken), u"澄屿音像"_s);
        QCOMPARE(broken.size(), 1);
        QCOMPARE(broken.first().name, name);
        QCOMPARE(broken.first().stored, stored);
        QCOMPARE(broken.first().rule, name == u"店名"_s ? u"店名最多 10 个字"_s : u"逾期天数必须是 1 到 3650 之间的整数"_s);
        QCOMPARE(broken.first().defaultValue, name == u"店名"_s ? u"澄屿音像"_s : u"7"_s);
        QCOMPARE(StoredText(broken, name), stored);
        QVERIFY(StoredText(broken, u"地址"_s).isNull());
    }
};

REGISTER_TEST(TestSettings)
#include "tst_settings.moc"
