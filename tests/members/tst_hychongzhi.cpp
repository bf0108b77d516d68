/*
 * Drives the member recharge window the way a clerk would, by keys and clicks, then compares three
 * things: the text in its boxes, the messages shown, and the rows left in the database. Each test
 * builds its own shop before it opens the window, so stored rows and collected messages do not
 * carry over. The usual path is a search that fills the boxes and enables the recharge button,
 * then an amount, then a recharge that raises the balance and adds a journal row. Several tests
 * change the database between search and recharge to show which value the window relies on.
 */
#include "FrmHyChongZhi.h"

#include "drivers.h"
#include "memberwindows.h"
#include "testmain.h"
#include "today.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>

namespace {

// The program's day, fixed by the tests that store rows: what they store carries it.
const QDate Day(2024, 3, 5);
// The same day as Day, in the form a journal row carries it; change the two together.
const QString DayText = QStringLiteral("2024-03-05");
// Ordering by rowid gives the rows in the order they were stored, so expected lists can be written
// in that order.
const QString Journal = QStringLiteral("select * from 交易 order by rowid");
// The order here fixes the order of the fields in the text that Boxes returns, so the expected
// strings in the search test depend on it. The amount box is left out because it is the one the
// clerk fills.
const QStringList Shown{u"TxtBianhao"_qs, u"TxtName"_qs, u"TxtSex"_qs, u"TxtZhuzhi"_qs,
                        u"TxtTel"_qs,     u"TxtLeiXing"_qs, u"TxtHuiFei"_qs};

// Joins the seven boxes into one text so that a single comparison covers them. Seven empty boxes
// give six bars and nothing else.
QString Boxes(const Driver &clerk)
{
    QStringList texts;
    for (const QString &name : Shown)
        texts << clerk.find<QLineEdit>(name)->text();
    return texts.join(u'|');
}

// Reads the stored balance, not the box, so a window that only updated its display would be
// caught. Text that is no number converts to 0, which is why the expected balances are better kept
// above zero.
double Balance(const TestShop &shop, const QString &number)
{
    return shop.scalar(QStringLiteral("select 帐户余额 from 会员 where 会员编号 = ?"), {number}).toDouble();
}

// The amount goes into the message as the text that was typed: 0.35 is expected as 0.35元, with no
// reformatting.
MessageBox::Shown Recharged(const QString &number, const QString &name, const QString &amount)
{
    return Box(MessageBox::Icon::Information, QStringLiteral("冲值成功"),
               QStringLiteral("会员冲值成功！\r\n此会员的编号为") + number + QStringLiteral("\r\n姓名为") + name
                   + QStringLiteral("\r\n冲值") + amount + QStringLiteral("元"));
}

const MessageBox::Shown NotFound = Box(MessageBox::Icon::Information, QStringLiteral("会员搜索"),
                                       QStringLiteral("没有找到你要的相关记录"));

}

// Qt Test runs the private slots one by one; a slot ending in _data supplies the rows for the test
// of the same name, which then runs once per row.
class TestHyChongZhi : public QObject
{
    Q_OBJECT

    // The window open and shown, the clerk at its number box.
    struct Window
    {
        // Must stay declared before clerk: members are built in declaration order, and clerk is
        // bound to this window.
        FrmHyChongZhi w;
        Driver clerk{w};
        Window()
        {
            w.show();
            // The focus checks and the keyboard tests need an active window. A constructor cannot
            // return a failure to the test, so this ends the run instead.
            if (!QTest::qWaitForWindowActive(&w))
                qFatal("the recharge window did not come up");
        }
        // The digits go in after the HY that the box opens with, so 000003 searches for HY000003.
        // Use it for the first search only; a later one needs retype with the whole number.
        void find(const QString &digits)
        {
            clerk.type("TxtKeyWords", digits);
            clerk.click("CmdSouSuo");
        }
    };

private slots:
    void theFormAsItOpens()
    {
        TestShop shop;
        Window open;
        const Driver &clerk = open.clerk;
        QCOMPARE(open.w.windowTitle(), QStringLiteral("会员冲值"));
        auto *number = clerk.find<QLineEdit>("TxtKeyWords");
        QCOMPARE(number->text(), QStringLiteral("HY"));
        // With the cursor behind HY and nothing selected, the first digit typed extends the prefix
        // instead of replacing it.
        QCOMPARE(number->cursorPosition(), 2);
        QVERIFY(!number->hasSelectedText());
        QCOMPARE(QApplication::focusWidget(), number);
        for (const QString &name : Shown)
            QVERIFY2(clerk.find<QLineEdit>(name)->isReadOnly(), qPrintable(name));
        QVERIFY(!clerk.find<QLineEdit>("TxtJinE")->isReadOnly());
        QCOMPARE(clerk.find<QLabel>("Label9")->text(), QStringLiteral("冲值金额："));
        QCOMPARE(clerk.find<QLabel>("Label9")->buddy(), clerk.find("TxtJinE"));
        QCOMPARE(clerk.find<QLabel>("Label8")->text(), QStringLiteral("会费"));
        QVERIFY(clerk.find<QPushButton>("CmdSouSuo")->isDefault());
        QVERIFY(!clerk.find<QPushButton>("CmdChongZhi")->isEnabled());
    }

    // An empty second column means that nothing is found; otherwise it lists the boxes in the
    // order of Shown, ending with the balance.
    void theSearchTakesTheWholeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the whole number") << "000003" << "HY000003|王强|男|王强家|13900000003|银卡|80";
        QTest::newRow("another member") << "000012" << "HY000012|李四|女|李四家|13900000012|银卡|5";
        // The box still holds HY, so this counts as a search without a hit, not as a missing
        // number.
        QTest::newRow("HY alone") << "" << "";
        // HY00001 is the beginning of HY000012, so a search by prefix would wrongly find that
        // member.
        QTest::newRow("a part of the number") << "00001" << "";
        QTest::newRow("too long") << "0000031" << "";
        // The underscore stands for any one character in an SQL LIKE pattern, so HY00000_ fits
        // several members and the first is shown.
        QTest::newRow("a pattern typed: the first it finds") << "00000_" << "HY000001|张伟|男|张伟家|13900000001|普通|10";
    }
    void theSearchTakesTheWholeNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TestShop shop;
        AddMembers(shop);
        Window open;
        open.find(typed);
        QCOMPARE(Boxes(open.clerk), shown.isEmpty() ? u"||||||"_qs : shown);
        QCOMPARE(shop.messages.shown(), shown.isEmpty() ? QList{NotFound} : QList<MessageBox::Shown>{});
        QCOMPARE(open.clerk.find<QPushButton>("CmdChongZhi")->isEnabled(), !shown.isEmpty());
    }

    void anEmptyNumberIsAskedFor()
    {
        TestShop shop;
        Window open;
        // Removes the HY prefix too, which leads to a different message from HY alone.
        open.clerk.retype("TxtKeyWords", QString());
        open.clerk.click("CmdSouSuo");
        QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("会员搜索"), QStringLiteral("请输入会员编号！"))});
    }

    // The balance is compared as text with the box and as a number with the database, so write it
    // just as the box shows it: 100, not 100.00. A recharge of 0 is accepted and still gets its
    // journal row.
    void aRechargeAddsToTheBalance_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("balance");
        QTest::newRow("80 and 20") << "20" << "100";
        QTest::newRow("nothing") << "0" << "80";
        QTest::newRow("fen") << "0.35" << "80.35";
    }
    void aRechargeAddsToTheBalance()
    {
        QFETCH(QString, amount);
        QFETCH(QString, balance);
        TestShop shop;
        // Set before the recharge, because the journal row takes its date from it.
        SetToday(Day);
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("000003"));
        open.clerk.type("TxtJinE", amount);
        open.clerk.click("CmdChongZhi");
        QCOMPARE(shop.messages.shown(), QList{Recharged(QStringLiteral("HY000003"), QStringLiteral("王强"), amount)});
        QCOMPARE(open.clerk.find<QLineEdit>("TxtHuiFei")->text(), balance);
        QCOMPARE(Balance(shop, QStringLiteral("HY000003")), balance.toDouble());
        // A recharge fills five of the eleven columns: journal number, member, amount, day and
        // kind. The six between member and amount stay NULL.
        QCOMPARE(shop.rows(Journal),
                 QStringList{u"JY00000001|HY000003|NULL|NULL|NULL|NULL|NULL|NULL|" + amount + u"|" + DayText + u"|冲值"});
        // One search, one recharge; the amount stays in its box.
        QVERIFY(!open.clerk.find<QPushButton>("CmdChongZhi")->isEnabled());
        QCOMPARE(open.clerk.find<QLineEdit>("TxtJinE")->text(), amount);
        // Another member's balance is untouched, so the update reaches only the member that was
        // found.
        QCOMPARE(Balance(shop, QStringLiteral("HY000002")), 150.0);
    }

    // From the keyboard alone: the digits and Enter find the member, the focus is in
    // the amount, and Enter there recharges; the checks stay as they are.
    void theKeyboardAloneRecharges()
    {
        TestShop shop;
        SetToday(Day);
        AddMembers(shop);
        Window open;
        // No widget is named for these keys, so they reach the right box only if the focus is
        // where it should be.
        TypeText(nullptr, QStringLiteral("000003"));
        PressKey(nullptr, Qt::Key_Return);
        auto *amount = open.clerk.find<QLineEdit>("TxtJinE");
        QCOMPARE(QApplication::focusWidget(), amount);
        // Enter on the empty amount warns and stores nothing, yet the member stays found: the 50
        // typed below needs no new search.
        PressKey(nullptr, Qt::Key_Return);
        QCOMPARE(shop.messages.texts(), QStringList{u"请输入冲值金额！"_qs});
        QCOMPARE(shop.rows(Journal), QStringList());
        shop.messages.clear();
        TypeText(nullptr, QStringLiteral("50"));
        PressKey(nullptr, Qt::Key_Return);
        QCOMPARE(shop.messages.shown(), QList{Recharged(QStringLiteral("HY000003"), QStringLiteral("王强"), u"50"_qs)});
        QCOMPARE(Balance(shop, QStringLiteral("HY000003")), 130.0);
        QCOMPARE(shop.rows(QStringLiteral("select 会员编号, 交纳会费 from 交易")), QStringList{u"HY000003|50"_qs});
    }

    // Tab from the number box goes to the amount, where typing is kept.
    void tabFromTheNumberGoesToTheAmount()
    {
        TestShop shop;
        Window open;
        PressKey(nullptr, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), open.clerk.find<QLineEdit>("TxtJinE"));
    }

    // Enter in the amount box recharges while a found member is waiting, and searches again once
    // that recharge is done. Here 80 + 20 is stored as 100, the update makes it 95, Enter reads 95
    // back, and the 20 still in the box brings it to 115.
    void enterInTheAmountSearchesAgainForTheNextRecharge()
    {
        TestShop shop;
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("000003"));
        open.clerk.type("TxtJinE", QStringLiteral("20"));
        open.clerk.click("CmdChongZhi");
        // Meanwhile the member paid rent.
        shop.exec(QStringLiteral("update 会员 set 帐户余额 = 95 where 会员编号 = 'HY000003'"));
        shop.messages.clear();
        open.clerk.press("TxtJinE", Qt::Key_Return);
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(open.clerk.find<QLineEdit>("TxtHuiFei")->text(), QStringLiteral("95"));
        QVERIFY(open.clerk.find<QPushButton>("CmdChongZhi")->isEnabled());
        open.clerk.click("CmdChongZhi");
        QCOMPARE(open.clerk.find<QLineEdit>("TxtHuiFei")->text(), QStringLiteral("115"));
        QCOMPARE(shop.rows(QStringLiteral("select 交易编号, 交纳会费 from 交易 order by rowid")),
                 (QStringList{u"JY00000001|20"_qs, u"JY00000002|20"_qs}));
        QCOMPARE(Balance(shop, QStringLiteral("HY000003")), 115.0);
    }

    // The box still says 80 when the stored balance has become 72.5. The result must be 72.5 + 10
    // = 82.5; adding to the displayed figure would give 90 and undo the rent.
    void theNewBalanceIsTheStoredOnePlusTheAmount()
    {
        TestShop shop;
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("000003"));
        QCOMPARE(open.clerk.find<QLineEdit>("TxtHuiFei")->text(), QStringLiteral("80"));
        // A return took rent after the search.
        shop.exec(QStringLiteral("update 会员 set 帐户余额 = 72.5 where 会员编号 = 'HY000003'"));
        open.clerk.type("TxtJinE", QStringLiteral("10"));
        open.clerk.click("CmdChongZhi");
        QCOMPARE(Balance(shop, QStringLiteral("HY000003")), 82.5);
        QCOMPARE(open.clerk.find<QLineEdit>("TxtHuiFei")->text(), QStringLiteral("82.5"));
    }

    void refusedAmountsChangeNothing_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("message");
        const QString rule = QStringLiteral("“冲值金额”必须是 0 到 1000000 之间的数字，最多两位小数");
        QTest::newRow("nothing") << "" << "请输入冲值金额！";
        QTest::newRow("pasted negative") << "-100" << rule;
        QTest::newRow("two points") << "1.2.3" << rule;
        QTest::newRow("words") << "二十" << rule;
        // The amount is within its own range, but 80 + 999990 = 1000070 passes the limit, so the
        // message names the balance instead.
        QTest::newRow("balance past the limit") << "999990" << "“帐户余额”必须是 0 到 1000000 之间的数字，最多两位小数";
    }
    void refusedAmountsChangeNothing()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, message);
        TestShop shop;
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("000003"));
        // The filter does not see pasted text.
        open.clerk.find<QLineEdit>("TxtJinE")->insert(pasted);
        open.clerk.click("CmdChongZhi");
        QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("系统提示"), message)});
        QCOMPARE(Balance(shop, QStringLiteral("HY000003")), 80.0);
        QVERIFY(shop.rows(Journal).isEmpty());
        QCOMPARE(open.clerk.find<QLineEdit>("TxtHuiFei")->text(), QStringLiteral("80"));
        // The button stays enabled after a refusal, so the clerk can correct the amount without
        // searching again.
        QVERIFY(open.clerk.find<QPushButton>("CmdChongZhi")->isEnabled());
    }

    // The balance and its journal row stand or fall together: when the journal insert is refused,
    // the stored balance must still be 80.
    void aFailedStoreIsReportedAndTheBalanceStays()
    {
        TestShop shop;
        AddMembers(shop);
        shop.refuse(QStringLiteral("insert"), QStringLiteral("交易"), QStringLiteral("日记已满"));
        Window open;
        open.find(QStringLiteral("000003"));
        open.clerk.type("TxtJinE", QStringLiteral("20"));
        open.clerk.click("CmdChongZhi");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().title, QStringLiteral("非法操作"));
        // Looks for the database's own reason inside the message, leaving the words around it free
        // to change.
        QVERIFY(shop.messages.last().text.contains(QStringLiteral("日记已满")));
        QCOMPARE(Balance(shop, QStringLiteral("HY000003")), 80.0);
        QCOMPARE(open.clerk.find<QLineEdit>("TxtHuiFei")->text(), QStringLiteral("80"));
        QVERIFY(open.w.isVisible());
    }

    void typedKeysOtherThanDigitsAreRefused()
    {
        TestShop shop;
        Window open;
        open.clerk.type("TxtJinE", QStringLiteral("-5a"));
        QCOMPARE(open.clerk.find<QLineEdit>("TxtJinE")->text(), QStringLiteral("5"));
        // The minus sign and the letter are refused with one message each, and the 5 between them
        // is kept. The decimal point is let through, as the 0.35 row of the recharge test shows.
        QCOMPARE(shop.messages.count(), 2);
        QCOMPARE(shop.messages.last(), Warning(QStringLiteral("系统提示"), QStringLiteral("只能输入数字")));
    }

    void aSearchThatFindsNothingLeavesNothingToRecharge()
    {
        TestShop shop;
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("000003"));
        open.clerk.retype("TxtKeyWords", QStringLiteral("HY999999"));
        open.clerk.click("CmdSouSuo");
        QCOMPARE(shop.messages.shown(), QList{NotFound});
        // The earlier member's details remain on screen after the failed search, so only the
        // disabled button keeps HY000003 from being recharged by mistake.
        QCOMPARE(open.clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("HY000003"));
        QVERIFY(!open.clerk.find<QPushButton>("CmdChongZhi")->isEnabled());
    }

    // The member vanishes after the search, while the button is enabled. The recharge has to
    // notice this itself, leave no journal row for a missing member, and require a new search.
    void aMemberDeletedMeanwhileIsNotRecharged()
    {
        TestShop shop;
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("000003"));
        shop.exec(QStringLiteral("delete from 会员 where 会员编号 = 'HY000003'"));
        open.clerk.type("TxtJinE", QStringLiteral("20"));
        open.clerk.click("CmdChongZhi");
        QCOMPARE(shop.messages.shown(),
                 QList{Warning(QStringLiteral("系统提示"), QStringLiteral("该会员已被删除，请重新搜索"))});
        QVERIFY(shop.rows(Journal).isEmpty());
        QVERIFY(!open.clerk.find<QPushButton>("CmdChongZhi")->isEnabled());
    }

    void clearPutsHYBack()
    {
        TestShop shop;
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("000003"));
        open.clerk.type("TxtJinE", QStringLiteral("20"));
        open.clerk.click("CmdClear");
        QCOMPARE(open.clerk.find<QLineEdit>("TxtKeyWords")->text(), QStringLiteral("HY"));
        QCOMPARE(Boxes(open.clerk), QStringLiteral("||||||"));
        QCOMPARE(open.clerk.find<QLineEdit>("TxtJinE")->text(), QString());
        QVERIFY(!open.clerk.find<QPushButton>("CmdChongZhi")->isEnabled());
    }

    void escCloses()
    {
        TestShop shop;
        auto *w = new FrmHyChongZhi;
        // Closing now deletes the window, so it has to live on the heap; the Window helper, which
        // holds its form as a member, would delete it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<FrmHyChongZhi> open = w;
        w->show();
        Driver(*w).press("TxtKeyWords", Qt::Key_Escape);
        // QPointer turns null when the window is destroyed. The deletion waits for the event loop,
        // so the check is retried while events are processed.
        QTRY_VERIFY(open.isNull());
    }
};

REGISTER_TEST(TestHyChongZhi)
#include "tst_hychongzhi.moc"
