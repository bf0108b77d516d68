/*
 * Checks what Enter does in the program's windows. One table names the button that should look
 * like the default in each window, and a test gives the focus to one button after another to see
 * that this does not change. The other table puts a window into a state, names the control in
 * which Enter is pressed, and lists the messages expected and whether the window closes. Both
 * tables hold functions that open a window, not windows, because the test shop has to be set up
 * first. The opened windows belong to no caller and are deleted after each test row.
 */
#include "FrmAbout.h"
#include "FrmBackUp.h"
#include "FrmCdXiaoPiao.h"
#include "FrmChaXun.h"
#include "FrmChuZu.h"
#include "FrmDelDiepian.h"
#include "FrmDelHuiYuan.h"
#include "FrmDelShuJu.h"
#include "FrmDpXiuGai.h"
#include "FrmDySheZhi.h"
#include "FrmGhsGuanLi.h"
#include "FrmGuiHuan.h"
#include "FrmHyChaXun.h"
#include "FrmHyChongZhi.h"
#include "FrmHyXiuGai.h"
#include "FrmLbGuanLi.h"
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
#include "MDIMain.h"
#include "appwindows.h"
#include "drivers.h"
#include "session.h"
#include "testmain.h"
#include "testshop.h"
#include "windowopener.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

// Returns the window as a plain QWidget pointer, so that one table can hold the openers of all
// classes. The caller does not own it; DeleteAllWindows in cleanup frees it.
template <class Window>
QWidget *Show()
{
    auto *window = new Window;
    window->show();
    return window;
}

// A window of the administrators', opened by one.
template <class Window>
QWidget *ShowAsAdministrator()
{
    // The role is shared state of the session and is set before the window is built.
    CurrentRole = RoleAdministrator;
    return Show<Window>();
}

// A query window, as the main window opens it among its child windows.
template <class Window>
QWidget *Child(const char *item)
{
    // LogIn gives null when it fails. That is passed on, and the test's QVERIFY on the window
    // reports it.
    MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
    if (!main)
        return nullptr;
    Driver(*main).trigger(item);
    // Searches the whole tree below the main window, and gives null if the menu item opened
    // nothing. The trigger has to return with the window still open, which is why blocking is
    // turned off for these tests.
    return main->findChild<Window *>();
}

// Binds the menu item, because the tables call their openers without arguments.
QWidget *MemberQuery()
{
    return Child<FrmHyChaXun>("SouHuiyuan");
}

QWidget *DiscQuery()
{
    return Child<FrmChaXun>("CxDiepian");
}

// 添加 clicked, then the text typed into the box.
std::function<void(const Driver &)> Adding(const char *box, const QString &text)
{
    // The text is captured by value: the lambda runs long after the argument is gone. The box name
    // is a string literal in each use and lives on.
    return [box, text](const Driver &clerk) {
        clerk.click("CmdTianJia");
        clerk.type(box, text);
    };
}

// A window brought into a state, then Enter pressed in one of its controls (which has
// the focus, as under the clerk's fingers). What acted shows in the message boxes
// that came up and in whether the window closed; no box and the window as it was:
// nothing acted.
struct Case
{
    const char *name;
    std::function<QWidget *()> open;
    // May be empty, for a window that is tried just as it opens.
    std::function<void(const Driver &)> prepare;
    const char *control;
    // The messages that Enter itself brings up; those from preparing the window are cleared
    // before.
    QStringList messages;
    // Left out in entries whose window stays open.
    bool closes = false;
};

// Several windows share these two texts, so they are named once.
const QString NoHit = QStringLiteral("没有找到你要的相关记录");
const QString NoKeyword = QStringLiteral("请输入搜索的关键词！");

// Three groups: Enter presses the default button from some other control, Enter presses the button
// that has the focus instead of the default, and Enter does nothing where there is no default. The
// names of the entries become the names of the test rows.
const std::vector<Case> &Cases()
{
    static const std::vector<Case> cases = {
        // The window's default button.
        {"login: 确定", Show<FrmLogin>, {}, "txtUserName", {QStringLiteral("请输入你的帐号！")}},
        {"lock screen: 确定", Show<FrmSuoDing>,
         [](const Driver &clerk) { clerk.type("txtPassword", QStringLiteral("wrong")); }, "txtPassword",
         {QStringLiteral(" 你输入的密码错误！")}},
        {"password change: 修改", Show<FrmXgPwd>, {}, "TxtRPwd", {QStringLiteral("请输入原密码！")}},
        {"backup: 备份", Show<FrmBackUp>, {}, "BDBPathList", {QStringLiteral("已完成！")}},
        {"add member: 添加并返回", Show<FrmTjHuiyuan>,
         [](const Driver &clerk) {
             clerk.type("TxtName", QStringLiteral("王芳"));
             clerk.type("TxtZhuzhi", QStringLiteral("解放大道66号"));
             clerk.type("TxtTel", QStringLiteral("13800000003"));
             // The type 银卡 is the row the test inserts, with a fee of 20, so the payment of 20
             // just covers it.
             clerk.choose("ComboxLeiXing", QStringLiteral("银卡"));
             clerk.retype("ComboHuiFei", QStringLiteral("20"));
         },
         "TxtTel", {QStringLiteral("会员添加成功！\r\n此会员的编号为HY000001\r\n姓名为王芳")}, true},
        {"modify member: 搜索, in a field", Show<FrmHyXiuGai>, {}, "TxtTel", {NoKeyword}},
        {"delete member: 搜索, in a read-only box", Show<FrmDelHuiYuan>, {}, "TxtName", {NoHit}},
        {"recharge: 搜索, in the amount", Show<FrmHyChongZhi>, {}, "TxtJinE", {NoHit}},
        {"return: member search, in a read-only box", Show<FrmGuiHuan>, {}, "TxtHyXingMing", {QStringLiteral("请输入用户编号！")}},
        {"member query: 搜索&G, in the column list", MemberQuery, {}, "ComboLeiBie", {NoKeyword}},
        {"add disc: 添加并返回", Show<FrmTjDiepian>,
         [](const Driver &clerk) {
             clerk.retype("TxtPianming", QStringLiteral("英雄"));
             clerk.retype("TxtZhuyan", QStringLiteral("李连杰"));
             clerk.retype("TxtJiage", QStringLiteral("12.5"));
             clerk.retype("TxtShuliang", QStringLiteral("3"));
             // Language, category and supplier are the rows the test inserts; the lists offer
             // nothing that is not in the tables.
             clerk.choose("Comboxyuyan", QStringLiteral("国语"));
             clerk.choose("Comboxleibie", QStringLiteral("喜剧"));
             clerk.choose("Comboxghs", QStringLiteral("光明音像"));
         },
         "TxtZhuyan", {QStringLiteral("碟片添加成功！\r\n此碟片的编号为DP000001\r\n片名为《英雄》")}, true},
        {"modify disc: 搜索, in a field", Show<FrmDpXiuGai>, {}, "TxtZhuyan", {NoKeyword}},
        {"delete disc: 搜索, in a read-only box", Show<FrmDelDiepian>, {}, "TxtPianming", {QStringLiteral("请输入碟片编号！")}},
        {"disc query: 搜索(&G), in the column list", DiscQuery, {}, "ComboLeiBie", {QStringLiteral("请输入检索的关键词！")}},
        {"overdue days: 保存", Show<FrmYqSheZhi>, {}, "TxtTianShu", {QStringLiteral("保存成功！")}, true},
        {"print settings: 保存", Show<FrmDySheZhi>, {}, "TxtDianMing", {QStringLiteral("打印设置已保存！")}, true},
        {"reprint slip: 打印", Show<FrmCdXiaoPiao>, {}, "TxtJyBianHao", {QStringLiteral("请输入交易编号！")}},
        {"data check: 关闭, in the report", Show<FrmShuJuJianCha>, {}, "TxtReport", {}, true},
        {"database settings: 测试连接", ShowAsAdministrator<FrmShuJuKuSheZhi>, {}, "TxtXinShuJuKu",
         {QStringLiteral("请输入新的数据库！")}},
        // The button that has the focus, not the default.
        {"delete member: on 退出", Show<FrmDelHuiYuan>, {}, "CmdExit", {}, true},
        {"member query: on 修改", MemberQuery,
         [](const Driver &clerk) {
             // No member number matches HY9, so the result is empty. What the search itself
             // reports is cleared before Enter is pressed, and the message expected is that of 修改,
             // not of the default 搜索.
             clerk.retype("TxtKeyWords", QStringLiteral("HY9"));
             clerk.choose("ComboLeiBie", QStringLiteral("会员编号"));
             clerk.click("CmdSearch");
         },
         "CmdXiuGai", {QStringLiteral("没有要修改的内容")}},
        // No default button: nothing.
        {"rent: a read-only box", Show<FrmChuZu>, {}, "TxtHyXingMing", {}},
        {"statistics: the year list", Show<FrmTongJi>, {}, "ComboYear", {}},
        {"overdue list: the grid", Show<FrmYuQi>, {}, "DataGrid1", {}},
        {"staff, adding", Show<FrmYgGuanLi>, Adding("TxtZhangHao", QStringLiteral("王五")), "TxtZhangHao", {}},
        {"data clearing: a tick", Show<FrmDelShuJu>, [](const Driver &clerk) { clerk.click("Check1"); }, "Check1", {}},
        {"member types, adding", Show<FrmLxGuanli>, Adding("Text2", QStringLiteral("金卡")), "Text2", {}},
        {"languages, adding", Show<FrmYyGuanli>, Adding("Text2", QStringLiteral("粤语")), "Text2", {}},
        {"categories, adding", Show<FrmLbGuanLi>, Adding("Text2", QStringLiteral("动作")), "Text2", {}},
        {"suppliers, adding", Show<FrmGhsGuanLi>, Adding("Text2", QStringLiteral("东方音像")), "Text2", {}},
    };
    return cases;
}

// Each window and the one button that looks like its default, if any.
struct Default
{
    const char *window;
    // An empty string stands for a window without a default button.
    const char *button;
    std::function<QWidget *()> open;
};

// Windows without a default are listed as well, so that a button that becomes one by accident is
// noticed.
const std::vector<Default> &Defaults()
{
    static const std::vector<Default> windows = {
        {"login", "cmdOK", Show<FrmLogin>},
        {"lock screen", "cmdOK", Show<FrmSuoDing>},
        {"About box", "cmdOK", Show<FrmAbout>},
        {"password change", "Command1", Show<FrmXgPwd>},
        {"backup", "CmdBak", Show<FrmBackUp>},
        {"add member", "Command2", Show<FrmTjHuiyuan>},
        {"modify member", "CmdSouSuo", Show<FrmHyXiuGai>},
        {"delete member", "CmdSouSuo", Show<FrmDelHuiYuan>},
        {"recharge", "CmdSouSuo", Show<FrmHyChongZhi>},
        {"return", "CmdHySouSuo", Show<FrmGuiHuan>},
        {"member query", "CmdSearch", MemberQuery},
        {"add disc", "Command3", Show<FrmTjDiepian>},
        {"modify disc", "CmdSouSuo", Show<FrmDpXiuGai>},
        {"delete disc", "CmdSouSuo", Show<FrmDelDiepian>},
        {"disc query", "CmdSearch", DiscQuery},
        {"overdue days", "CmdSave", Show<FrmYqSheZhi>},
        {"print settings", "CmdSave", Show<FrmDySheZhi>},
        {"reprint slip", "CmdDaYin", Show<FrmCdXiaoPiao>},
        {"data check", "CmdExit", Show<FrmShuJuJianCha>},
        {"database settings", "CmdCeShi", ShowAsAdministrator<FrmShuJuKuSheZhi>},
        {"overdue list", "", Show<FrmYuQi>},
        {"rent", "", Show<FrmChuZu>},
        {"statistics", "", Show<FrmTongJi>},
        {"staff", "", Show<FrmYgGuanLi>},
        {"data clearing", "", Show<FrmDelShuJu>},
        {"member types", "", Show<FrmLxGuanli>},
        {"languages", "", Show<FrmYyGuanli>},
        {"categories", "", Show<FrmLbGuanLi>},
        {"suppliers", "", Show<FrmGhsGuanLi>},
    };
    return windows;
}

// The names of the window's buttons that look like its default.
QStringList DefaultLooking(const QWidget &window)
{
    // findChildren looks at all levels, so buttons inside frames and groups are included. A list
    // is returned and not one name, so that a second default shows up in the comparison.
    QStringList names;
    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        // In a QDialog an autoDefault button becomes the default when it gets the focus, and the
        // flag read here follows that. This is what the focus loop in the test looks for.
        if (button->isDefault())
            names.append(button->objectName());
    }
    return names;
}

}

// Both tests are driven by the tables above, one row per entry. The data functions pass an index,
// which QTest can store, where the entries with their function objects would need more.
class TestEnter : public QObject
{
    Q_OBJECT

private slots:
    // Needed for the query windows, which are opened through the main window's menu.
    void initTestCase() { WindowOpener::SetBlocking(false); }
    // Runs after each row, also after a failed one, so no window is left to take the focus in the
    // next.
    void cleanup() { DeleteAllWindows(); }

    // A button that takes the focus, or comes first, does not become the default.
    void onlyTheDeclaredButtonLooksLikeTheDefault_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(Defaults().size()); ++i) {
            const Default &d = Defaults()[size_t(i)];
            // The row name tells the expected button, or "none" where the name is empty.
            QTest::addRow("%s: %s", d.window, *d.button ? d.button : "none") << i;
        }
    }
    void onlyTheDeclaredButtonLooksLikeTheDefault()
    {
        QFETCH(int, index);
        const Default &d = Defaults()[size_t(index)];
        // The shop has to exist before open is called, as the windows work on its database.
        TestShop shop;
        QWidget *window = d.open();
        QVERIFY(window);
        // Looks at the first character: an empty name gives an empty list, meaning that no button
        // may look like the default.
        const QStringList expected = *d.button ? QStringList{QString::fromLatin1(d.button)} : QStringList{};
        // Checked once before any focus is set, which catches a dialog that made its first button
        // the default on being shown.
        QCOMPARE(DefaultLooking(*window), expected);
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            // Disabled or hidden buttons cannot take the focus, so they have nothing to show here.
            if (!button->isEnabled() || !button->isVisibleTo(window))
                continue;
            button->setFocus();
            // Compared after each single button, so a failure stops at the button that changed the
            // default.
            QCOMPARE(DefaultLooking(*window), expected);
        }
    }

    void enterPressesTheDefaultOrTheFocusedButtonOnly_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(Cases().size()); ++i)
            QTest::newRow(Cases()[size_t(i)].name) << i;
    }
    void enterPressesTheDefaultOrTheFocusedButtonOnly()
    {
        QFETCH(int, index);
        const Case &c = Cases()[size_t(index)];
        TestShop shop;
        // One row for each list the entries choose from: type, language, category and supplier.
        // The tables start without them.
        shop.exec(QStringLiteral("insert into 会员类型 values (1, '银卡', 1, 20, 5)"));
        shop.exec(QStringLiteral("insert into 语言 values (1, '国语')"));
        shop.exec(QStringLiteral("insert into 类别 values (1, '喜剧')"));
        shop.exec(QStringLiteral("insert into 供货商 values (1, '光明音像')"));
        // Most windows are opened here without a login, so the session's account and password are
        // filled in by hand, the password as the database holds it.
        CurrentAccount = QStringLiteral("admin");
        CurrentPassword = shop.scalar(QStringLiteral("select 管理密码 from 管理员")).toString();
        QWidget *window = c.open();
        QVERIFY(window);
        const Driver clerk(*window);
        // Calling an empty std::function would throw.
        if (c.prepare)
            c.prepare(clerk);
        // Comes after the preparation, so that its messages are not taken for the effect of Enter.
        shop.messages.clear();
        // The state after the preparation, including what was typed, is what must survive an Enter
        // that does nothing.
        const QStringList before = Shown(clerk);

        QWidget *control = clerk.find(c.control);
        // The focus decides which button Enter presses, so the control has to have it before the
        // key.
        control->setFocus();
        PressKey(control, Qt::Key_Return);
        // Tries again for a while, since a message need not be there at the moment the key press
        // returns. An expected empty list matches at once.
        QTRY_COMPARE(shop.messages.texts(), c.messages);
        QCOMPARE(window->isVisible(), !c.closes);
        // Where something acted the contents may well change, so they are compared just for the
        // entries in which nothing should happen.
        if (c.messages.isEmpty() && !c.closes)
            QCOMPARE(Shown(clerk), before);
    }
};

REGISTER_TEST(TestEnter)
#include "tst_enter.moc"
