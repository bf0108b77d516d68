/*
 * Drives the delete window as a clerk would: type a number, search, press delete, answer the
 * question. Each test fills a shop of its own, opens the window on it, and compares the message
 * boxes, the text boxes and the rows left in the database. Several tests change the database
 * behind the open window, to check that only the member actually shown can be deleted. Answers to
 * the question are queued before the click, since the box appears while the click is handled.
 */
#include "FrmDelHuiYuan.h"
#include "FrmTjHuiyuan.h"

#include "drivers.h"
#include "memberwindows.h"
#include "appinfo.h"
#include "testmain.h"

#include <QLineEdit>

namespace {

// This order fixes the order of the parts in Boxes: number, name, sex, address, telephone, type,
// balance.
const QStringList Shown{u"TxtBianhao"_qs, u"TxtName"_qs, u"TxtSex"_qs, u"TxtZhuzhi"_qs,
                        u"TxtTel"_qs,     u"TxtLeiXing"_qs, u"TxtHuiFei"_qs};

// Seven empty boxes give six bars, which is how the tests recognise a reset window. The first 8
// characters are the member number; the first 11 add a bar and a name of two characters.
QString Boxes(const Driver &clerk)
{
    QStringList texts;
    for (const QString &name : Shown)
        texts << clerk.find<QLineEdit>(name)->text();
    return texts.join(u'|');
}

// Ordered by rowid, so that the whole list can be compared with the order in which the members
// were added.
QStringList MemberNumbers(const TestShop &shop)
{
    return shop.rows(QStringLiteral("select 会员编号 from 会员 order by rowid"));
}

// Whole boxes are compared, so icon, title and buttons count as well as the text. No is the
// default button: deleting takes an explicit Yes.
const MessageBox::Shown Question = Box(MessageBox::Icon::Warning, ApplicationTitle(), QStringLiteral("你确定要删除此会员吗？"),
                                       MessageBox::Buttons::YesNoDefaultNo);
const MessageBox::Shown Deleted = Box(MessageBox::Icon::Warning, ApplicationTitle(), QStringLiteral("会员删除成功！"));

}

class TestDelHuiYuan : public QObject
{
    Q_OBJECT

    struct Window
    {
        // Must stay before clerk: members are set up in the order they are declared, and clerk is
        // built on w.
        FrmDelHuiYuan w;
        Driver clerk{w};
        Window()
        {
            w.show();
            // Typing and the focus check need an active window. A QVERIFY would only leave the
            // constructor and let the test run on, so failure ends the program here.
            if (!QTest::qWaitForWindowActive(&w))
                qFatal("the delete window did not come up");
        }
        // Adds to what the box already holds. A new window starts with HY, so 000002 searches for
        // HY000002; to replace the text, call retype first.
        void find(const QString &typed)
        {
            clerk.type("TxtKeyWords", typed);
            clerk.click("CmdSouSuo");
        }
    };

private slots:
    void aPartOfTheNumberFindsTheFirstMatch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Nothing is typed, so HY itself is searched. It is in all five numbers, and the first
        // member is shown.
        QTest::newRow("HY alone: every member") << "" << "HY000001|张伟|男|张伟家|13900000001|普通|10";
        QTest::newRow("12 anywhere") << "12" << "HY000012|李四|女|李四家|13900000012|银卡|5";
        QTest::newRow("the whole number") << "000120" << "HY000120|赵六|男|赵六家|13900000120|普通|0";
    }
    void aPartOfTheNumberFindsTheFirstMatch()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TestShop shop;
        AddMembers(shop);
        Window open;
        QCOMPARE(open.w.windowTitle(), QStringLiteral("会员删除"));
        QVERIFY(!open.clerk.find<QPushButton>("CmdDel")->isEnabled());
        // With HY left in the box the search would be for HY12, which is in no number. 12 alone is
        // in HY000012 and HY000120, and the first of them is shown.
        if (typed == QStringLiteral("12"))
            open.clerk.retype("TxtKeyWords", QString());
        open.find(typed);
        QCOMPARE(Boxes(open.clerk), shown);
        QVERIFY(open.clerk.find<QPushButton>("CmdDel")->isEnabled());
        QVERIFY(shop.messages.isEmpty());
    }

    void deletingExactlyTheMemberShown()
    {
        TestShop shop;
        AddMembers(shop);
        // A transaction of the member about to go; it must outlive her with its member number
        // unchanged.
        shop.exec(QStringLiteral("insert into 交易 (交易编号, 会员编号, 注册会费, 备注) values ('JY00000001', 'HY000002', 100, '注册')"));
        Window open;
        open.find(QStringLiteral("000002"));
        open.clerk.click("CmdDel");
        // No answer was queued, so this first question counts as answered with No.
        QCOMPARE(shop.messages.shown(), QList{Question});
        // No: nothing changes.
        QCOMPARE(MemberNumbers(shop).size(), 5);
        QCOMPARE(Boxes(open.clerk).left(8), QStringLiteral("HY000002"));
        QVERIFY(open.clerk.find<QPushButton>("CmdDel")->isEnabled());

        // Forgets the first question, so that the next comparison covers the second attempt alone.
        shop.messages.clear();
        shop.messages.answer(MessageBox::Answer::Yes);
        open.clerk.click("CmdDel");
        QCOMPARE(shop.messages.shown(), (QList{Question, Deleted}));
        QCOMPARE(MemberNumbers(shop), (QStringList{u"HY000001"_qs, u"HY000003"_qs, u"HY000012"_qs, u"HY000120"_qs}));
        QCOMPARE(shop.rows(QStringLiteral("select 交易编号, 会员编号 from 交易")), QStringList{u"JY00000001|HY000002"_qs});
        // The window is reset, the clerk back at the number.
        QCOMPARE(open.clerk.find<QLineEdit>("TxtKeyWords")->text(), QStringLiteral("HY"));
        QCOMPARE(Boxes(open.clerk), QStringLiteral("||||||"));
        QVERIFY(!open.clerk.find<QPushButton>("CmdDel")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), open.clerk.find("TxtKeyWords"));
    }

    void aMemberWithABalanceIsDeletedAllTheSame()
    {
        TestShop shop;
        AddMembers(shop);
        Window open;
        // 王芳 still has 150 yuan in her account, which must not hold up the deletion.
        open.find(QStringLiteral("000002"));
        shop.messages.answer(MessageBox::Answer::Yes);
        open.clerk.click("CmdDel");
        QCOMPARE(shop.messages.last().text, Deleted.text);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员 where 会员编号 = 'HY000002'")).toInt(), 0);
    }

    void aMemberWithDiscsOutCannotBeDeleted()
    {
        TestShop shop;
        // The last two values are a balance of 10 and one disc out. The disc is what blocks the
        // deletion.
        AddMember(shop, {QStringLiteral("HY000001"), QStringLiteral("张伟"), QStringLiteral("男"), QStringLiteral("普通"), 10, 1});
        Window open;
        open.find(QStringLiteral("000001"));
        shop.messages.answer(MessageBox::Answer::Yes);
        open.clerk.click("CmdDel");
        // The refusal comes after the clerk has said Yes, so both boxes are expected, in this
        // order.
        QCOMPARE(shop.messages.texts(), (QStringList{Question.text, u"该会员还有未归还的碟片，不能删除"_qs}));
        QCOMPARE(MemberNumbers(shop), QStringList{u"HY000001"_qs});
        QCOMPARE(Boxes(open.clerk).left(8), QStringLiteral("HY000001"));
    }

    void deletingTheLastMemberGivesItsNumberAgain()
    {
        TestShop shop;
        for (const char *number : {"HY000001", "HY000002", "HY000003"})
            AddMember(shop, {QString::fromLatin1(number), QStringLiteral("张伟")});
        Window open;
        open.find(QStringLiteral("000003"));
        shop.messages.answer(MessageBox::Answer::Yes);
        open.clerk.click("CmdDel");
        QCOMPARE(shop.messages.last().text, Deleted.text);
        // Opened only after the deletion: HY000002 is then the highest number left, so HY000003 is
        // offered again.
        FrmTjHuiyuan add;
        QCOMPARE(Driver(add).find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("HY000003"));
    }

    void nothingIsDeletedAfterASearchThatFoundNothing()
    {
        TestShop shop;
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("000003"));
        open.clerk.retype("TxtKeyWords", QStringLiteral("HY999"));
        open.clerk.click("CmdSouSuo");
        QCOMPARE(shop.messages.texts(), QStringList{u"没有找到你要的相关记录"_qs});
        QCOMPARE(shop.messages.last().title, QStringLiteral("会员搜索"));
        // The boxes still show the member found before, so the disabled button is what keeps a
        // stale member from being deleted.
        QCOMPARE(Boxes(open.clerk).left(8), QStringLiteral("HY000003"));
        QVERIFY(!open.clerk.find<QPushButton>("CmdDel")->isEnabled());
        QCOMPARE(MemberNumbers(shop).size(), 5);
    }

    void aMemberDeletedMeanwhileIsReported()
    {
        TestShop shop;
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("000003"));
        // Removes the row directly, while the window still shows the member and its delete button
        // is enabled.
        shop.exec(QStringLiteral("delete from 会员 where 会员编号 = 'HY000003'"));
        shop.messages.answer(MessageBox::Answer::Yes);
        open.clerk.click("CmdDel");
        QCOMPARE(shop.messages.texts(), (QStringList{Question.text, u"该会员已被删除，请重新搜索"_qs}));
        QCOMPARE(MemberNumbers(shop).size(), 4);
        QVERIFY(!open.clerk.find<QPushButton>("CmdDel")->isEnabled());
    }

    // The window stays open beside the main window: the data were cleared and a new
    // member took the number meanwhile.
    void anotherMemberUnderTheShownNumberIsNotDeleted()
    {
        TestShop shop;
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("000003"));
        // The number is given to someone else, so a check of the number alone would delete 孙八 in
        // place of 王强, whom the clerk sees.
        shop.exec(QStringLiteral("delete from 会员"));
        AddMember(shop, {QStringLiteral("HY000003"), QStringLiteral("孙八")});
        shop.messages.answer(MessageBox::Answer::Yes);
        open.clerk.click("CmdDel");
        QCOMPARE(shop.messages.texts(),
                 (QStringList{Question.text, u"该会员的资料已被其他窗口修改，没有删除，请重新搜索"_qs}));
        QCOMPARE(shop.rows(QStringLiteral("select 会员姓名 from 会员")), QStringList{u"孙八"_qs});
        // The refusal leaves the old member on show but disables the button, so that a new search
        // is needed first.
        QCOMPARE(Boxes(open.clerk).left(11), QStringLiteral("HY000003|王强"));
        QVERIFY(!open.clerk.find<QPushButton>("CmdDel")->isEnabled());
        // A new search shows who holds the number now, and that one can go.
        open.clerk.click("CmdSouSuo");
        QCOMPARE(Boxes(open.clerk).left(11), QStringLiteral("HY000003|孙八"));
        shop.messages.clear();
        shop.messages.answer(MessageBox::Answer::Yes);
        open.clerk.click("CmdDel");
        QCOMPARE(shop.messages.shown(), (QList{Question, Deleted}));
        QCOMPARE(MemberNumbers(shop), QStringList());
    }

    void anEmptyNumberIsAskedForAndClearResets()
    {
        TestShop shop;
        AddMembers(shop);
        Window open;
        open.clerk.retype("TxtKeyWords", QString());
        open.clerk.click("CmdSouSuo");
        QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("会员搜索"), QStringLiteral("请输入会员编号！"))});
        // The box was emptied above, so the whole number is typed, HY included.
        open.find(QStringLiteral("HY000012"));
        open.clerk.click("CmdClear");
        QCOMPARE(open.clerk.find<QLineEdit>("TxtKeyWords")->text(), QStringLiteral("HY"));
        QCOMPARE(Boxes(open.clerk), QStringLiteral("||||||"));
        QVERIFY(!open.clerk.find<QPushButton>("CmdDel")->isEnabled());
    }

    void namesAreShownExactly()
    {
        TestShop shop;
        // Quotes, the SQL wildcards % and _, and a character that takes two QChars: a name altered
        // on its way through the query or the text box would show here.
        AddMember(shop, {QStringLiteral("HY000001"), QStringLiteral("O'B \"王\" %_🙂"), QStringLiteral("女")});
        Window open;
        open.find(QStringLiteral("000001"));
        QCOMPARE(open.clerk.find<QLineEdit>("TxtName")->text(), QStringLiteral("O'B \"王\" %_🙂"));
    }
};

REGISTER_TEST(TestDelHuiYuan)
#include "tst_delhuiyuan.moc"
