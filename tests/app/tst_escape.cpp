/*
 * Checks what Esc does in the program's dialogs: close the window, leave it as it is, or ask
 * before typed text is lost. Each table entry tells how to make the dialog, what to click and
 * type, and which of these outcomes to expect. The test follows that order, remembers what is
 * shown, and presses Esc in the named control. Where a question is expected Esc is pressed twice,
 * first answered with 否 and then with 是. Each dialog is owned by the test function and goes before
 * the shop it works on.
 */
#include "FrmAbout.h"
#include "FrmBackUp.h"
#include "FrmChuZu.h"
#include "FrmCdXiaoPiao.h"
#include "FrmDelDiepian.h"
#include "FrmDelHuiYuan.h"
#include "FrmDelShuJu.h"
#include "FrmDpXiuGai.h"
#include "FrmDySheZhi.h"
#include "FrmGuiHuan.h"
#include "FrmHyChongZhi.h"
#include "FrmHyXiuGai.h"
#include "FrmLogin.h"
#include "FrmLxGuanli.h"
#include "FrmShuJuJianCha.h"
#include "FrmShuJuKuSheZhi.h"
#include "FrmSuoDing.h"
#include "FrmTjDiepian.h"
#include "FrmTjHuiyuan.h"
#include "FrmTongJi.h"
#include "FrmXgPwd.h"
#include "FrmYgGuanLi.h"
#include "FrmYqSheZhi.h"
#include "FrmYuQi.h"
#include "FrmYyGuanli.h"

#include "appwindows.h"
#include "drivers.h"
#include "session.h"
#include "testmain.h"
#include "testshop.h"

#include <QLineEdit>
#include <functional>
#include <memory>

namespace {

// A window of the administrators', opened by one.
template <class Window>
QDialog *AsAdministrator()
{
    // Set before the window is constructed, and shared with the rest of the session.
    CurrentRole = RoleAdministrator;
    return new Window;
}

// A window, brought into the state to try Esc in: the buttons clicked first, then
// the text typed into the control (a box), then Esc pressed in that control. Esc does
// what the window's closing button does; where typed work would be lost it asks first.
struct Case
{
    const char *name;
    // A function and not a ready dialog, because the shop and the session must be set up before
    // the dialog is built.
    std::function<QDialog *()> make;
    // Clicked in this order before anything is typed, for instance CmdTianJia to start adding.
    QStringList clicks;
    // Both the typing and Esc go to this control.
    const char *control;
    // Empty means that nothing is typed.
    QString typed;
    // The state at the end; for an entry that asks, after the answer 是.
    bool closes;
    bool asks = false;
};

// Compared word for word, so the windows that ask have to share this text.
const QString GiveUpTyping = QStringLiteral("输入的内容还没有保存，确定要关闭吗？");

// Some windows appear twice to mark where the question begins. In the member change, text in the
// search box TxtKeyWords is no loss and Esc closes at once, while text in TxtName brings up the
// question.
const std::vector<Case> &Cases()
{
    static const std::vector<Case> cases = {
        {"login: 取消", [] { return new FrmLogin; }, {}, "txtUserName", QStringLiteral("admin"), true},
        {"About box: 确定", [] { return new FrmAbout; }, {}, "cmdOK", QString(), true},
        {"member types: 退出", [] { return new FrmLxGuanli; }, {}, "DataGrid1", QString(), true},
        // 退出 is off while adding: Esc loses nothing.
        {"member types, adding", [] { return new FrmLxGuanli; }, {QStringLiteral("CmdTianJia")}, "Text2",
         QStringLiteral("金卡"), false},
        {"languages: 退出", [] { return new FrmYyGuanli; }, {}, "DataGrid1", QString(), true},
        {"languages, adding", [] { return new FrmYyGuanli; }, {QStringLiteral("CmdTianJia")}, "Text2",
         QStringLiteral("粤语"), false},
        {"staff: 退出(X)", [] { return new FrmYgGuanLi; }, {}, "DataGrid1", QString(), true},
        {"staff, adding", [] { return new FrmYgGuanLi; }, {QStringLiteral("CmdTianJia")}, "TxtZhangHao",
         QStringLiteral("王五"), false},
        {"password change: 退出", [] { return new FrmXgPwd; }, {}, "TxtPwd", QString(), true},
        {"password change, typed", [] { return new FrmXgPwd; }, {}, "TxtPwd", QStringLiteral("old"), true, true},
        {"backup: 取消(C)", [] { return new FrmBackUp; }, {}, "CmdBak", QString(), true},
        {"data clearing: 取消", [] { return new FrmDelShuJu; }, {QStringLiteral("Check1")}, "Command1", QString(), true},
        {"lock screen", [] { return new FrmSuoDing; }, {}, "txtPassword", QStringLiteral("wrong"), false},
        {"add member: 取消", [] { return new FrmTjHuiyuan; }, {}, "TxtName", QStringLiteral("王芳"), true},
        {"modify member: 退出", [] { return new FrmHyXiuGai; }, {}, "TxtKeyWords", QStringLiteral("王"), true},
        {"modify member, typed", [] { return new FrmHyXiuGai; }, {}, "TxtName", QStringLiteral("王芳"), true, true},
        {"delete member: 退出", [] { return new FrmDelHuiYuan; }, {}, "TxtKeyWords", QStringLiteral("12"), true},
        {"recharge: 退出", [] { return new FrmHyChongZhi; }, {}, "TxtJinE", QStringLiteral("20"), true},
        {"add disc: 取  消", [] { return new FrmTjDiepian; }, {}, "TxtPianming", QStringLiteral("英雄"), true},
        {"modify disc: 退出", [] { return new FrmDpXiuGai; }, {}, "DataGrid1", QString(), true},
        {"modify disc, typed", [] { return new FrmDpXiuGai; }, {}, "TxtPianming", QStringLiteral("英雄"), true, true},
        {"delete disc: 退出", [] { return new FrmDelDiepian; }, {}, "TxtKeyWords", QStringLiteral("000001"), true},
        {"rent: 完成", [] { return new FrmChuZu; }, {}, "TxtWords", QStringLiteral("HY0001"), true},
        {"return: 完成", [] { return new FrmGuiHuan; }, {}, "DataGrid1", QString(), true},
        {"statistics: as its close box", [] { return new FrmTongJi; }, {}, "ComboYear", QString(), true},
        {"overdue list: 关闭", [] { return new FrmYuQi; }, {}, "DataGrid1", QString(), true},
        {"overdue days: 取消", [] { return new FrmYqSheZhi; }, {}, "TxtTianShu", QStringLiteral("9"), true},
        {"print settings: 退出", [] { return new FrmDySheZhi; }, {}, "TxtDianMing", QStringLiteral("东门店"), true},
        {"reprint slip: 退出", [] { return new FrmCdXiaoPiao; }, {}, "TxtJyBianHao", QStringLiteral("JY"), true},
        {"data check: 关闭", [] { return new FrmShuJuJianCha; }, {}, "TxtReport", QString(), true},
        {"database settings: 关闭", [] { return AsAdministrator<FrmShuJuKuSheZhi>(); }, {}, "TxtXinShuJuKu", QString(), true},
        {"database settings, typed", [] { return AsAdministrator<FrmShuJuKuSheZhi>(); }, {}, "TxtXinShuJuKu",
         QStringLiteral("/srv/shop.mdb"), true, true},
    };
    return cases;
}

}

// One data-driven test; its rows carry an index into the table.
class TestEscape : public QObject
{
    Q_OBJECT

private slots:
    void escDoesWhatTheClosingButtonDoes_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(Cases().size()); ++i)
            QTest::newRow(Cases()[size_t(i)].name) << i;
    }
    void escDoesWhatTheClosingButtonDoes()
    {
        QFETCH(int, index);
        const Case &c = Cases()[size_t(index)];
        TestShop shop;
        // Gives the member type and language windows a row to show in their grids.
        shop.exec(QStringLiteral("insert into 会员类型 values (1, '普通', 1.5, 10, 3)"));
        shop.exec(QStringLiteral("insert into 语言 values (1, '国语')"));
        // The dialogs are made without a login, so the account and password of the session are
        // filled in here.
        CurrentAccount = QStringLiteral("admin");
        CurrentPassword = shop.scalar(QStringLiteral("select 管理密码 from 管理员")).toString();
        // Owned here, so the dialog is deleted even when a comparison returns early. It has to
        // outlive its own closing, because isVisible is asked afterwards. Being declared after the
        // shop, it is destroyed first.
        const std::unique_ptr<QDialog> window(c.make());
        window->show();
        Driver clerk(*window);
        // Clicks come before the typing, as they bring the window into the state in which the text
        // is entered.
        for (const QString &button : c.clicks)
            clerk.click(button);
        if (!c.typed.isEmpty())
            clerk.type(c.control, c.typed);
        // Taken after the typing, so the typed text is part of what has to stay.
        const QStringList before = Shown(clerk);

        if (c.asks) {
            // 否 keeps the window and what was typed.
            shop.messages.answer(MessageBox::Answer::No);
            // The first of two presses: the window must stay open, with its contents unchanged.
            clerk.press(c.control, Qt::Key_Escape);
            QVERIFY(window->isVisible());
            QCOMPARE(shop.messages.texts(), QStringList{GiveUpTyping});
            // Enter in this question has to keep the window, so 否 must be the default.
            QCOMPARE(shop.messages.last().buttons, MessageBox::Buttons::YesNoDefaultNo);
            QCOMPARE(Shown(clerk), before);
            // Forgets the first question, so that the comparison below finds just the one from the
            // second press.
            shop.messages.clear();
            shop.messages.answer(MessageBox::Answer::Yes);
        }
        // The sole press for most entries. For those that ask it is the second one, now answered
        // with 是, so the window closes.
        clerk.press(c.control, Qt::Key_Escape);
        QCOMPARE(window->isVisible(), !c.closes);
        // One question where it is expected, otherwise no message at all, also when the window
        // stays open.
        QCOMPARE(shop.messages.texts(), c.asks ? QStringList{GiveUpTyping} : QStringList());
        // A window that ignores Esc must keep its contents: while a member type is being added, 金卡
        // is still in its box.
        if (!c.closes)
            QCOMPARE(Shown(clerk), before);
    }
};

REGISTER_TEST(TestEscape)
#include "tst_escape.moc"
