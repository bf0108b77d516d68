/*
 * Checks the window that sets the number of overdue days: what it shows at the start, what it
 * accepts and what it writes. Each case creates a TestShop before the window, works the TxtTianShu
 * box through a Driver, then compares the messages, the window's visibility and the rows of the
 * settings table.
 */
#include "FrmYqSheZhi.h"
#include "drivers.h"
#include "testmain.h"
#include "testshop.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

class TestYqSheZhi : public QObject
{
    Q_OBJECT

private slots:
    void theDaysShownAreTheStoredOrTheDefault_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // A null QString marks the case with no stored row, where the window falls back to 7.
        QTest::newRow("never set") << QString() << u"7"_s;
        QTest::newRow("set") << u"14"_s << u"14"_s;
    }

    void theDaysShownAreTheStoredOrTheDefault()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TestShop shop;
        // Tests for null and not for empty, since an empty text would still be a value to store.
        if (!stored.isNull())
            shop.exec(u"insert into 设置 values ('逾期天数', ?)"_s, {stored});
        FrmYqSheZhi window;
        window.show();
        QCOMPARE(Driver(window).find<QLineEdit>("TxtTianShu")->text(), shown);
        QCOMPARE(window.windowTitle(), u"逾期设置"_s);
    }

    void savedDaysAreStoredAndTheWindowCloses()
    {
        TestShop shop;
        FrmYqSheZhi window;
        window.show();
        Driver clerk(window);
        clerk.retype("TxtTianShu", u"10"_s);
        clerk.click("CmdSave");
        // The table holds exactly this one row, as name and value.
        QCOMPARE(shop.rows(u"select 名称, 值 from 设置"_s), QStringList{u"逾期天数|10"_s});
        QCOMPARE(shop.messages.texts(), QStringList{u"保存成功！"_s});
        QCOMPARE(shop.messages.last().title, u"逾期设置"_s);
        QVERIFY(!window.isVisible());
    }

    void daysOutsideTheRuleAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString rule = u"逾期天数必须是 1 到 3650 之间的整数"_s;
        QTest::newRow("nothing") << QString() << u"请输入逾期天数！"_s;
        // 0 and 3651 are the nearest whole numbers outside the range 1 to 3650.
        QTest::newRow("zero") << u"0"_s << rule;
        QTest::newRow("more than ten years") << u"3651"_s << rule;
        // Too large for a 32-bit int, whose limit is 2147483647, so it must be refused and not
        // wrap into the range.
        QTest::newRow("past any whole number") << u"99999999999"_s << rule;
        // Only digits get into the box.
        QTest::newRow("letters and a sign") << u"-a"_s << u"请输入逾期天数！"_s;
    }

    void daysOutsideTheRuleAreRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestShop shop;
        FrmYqSheZhi window;
        window.show();
        Driver clerk(window);
        clerk.retype("TxtTianShu", typed);
        // Drops anything reported during typing, so the check below sees only the answer to the
        // save.
        shop.messages.clear();
        clerk.click("CmdSave");
        QCOMPARE(shop.messages.texts(), QStringList{message});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.scalar(u"select count(*) from 设置"_s).toInt(), 0);
        QVERIFY(window.isVisible());
        // The focus is in the box again, ready for a correction.
        QCOMPARE(window.focusWidget(), clerk.find<QLineEdit>("TxtTianShu"));
    }

    void cancelAndEscStoreNothing_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Esc") << true;
        QTest::newRow("取消") << false;
    }

    void cancelAndEscStoreNothing()
    {
        QFETCH(bool, esc);
        TestShop shop;
        FrmYqSheZhi window;
        window.show();
        Driver clerk(window);
        clerk.retype("TxtTianShu", u"30"_s);
        if (esc)
            clerk.press("TxtTianShu", Qt::Key_Escape);
        else
            clerk.click("CmdCancel");
        QVERIFY(!window.isVisible());
        // No row may appear at all, since none was stored before.
        QCOMPARE(shop.scalar(u"select count(*) from 设置"_s).toInt(), 0);
    }
};

REGISTER_TEST(TestYqSheZhi)
#include "tst_yqshezhi.moc"
