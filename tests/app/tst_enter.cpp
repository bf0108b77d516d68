#include "FrmAbout.h"
#include "FrmBackUp.h"
#include "FrmChuZu.h"
#include "FrmDelHuiYuan.h"
#include "FrmDelShuJu.h"
#include "FrmGhsGuanLi.h"
#include "FrmGuiHuan.h"
#include "FrmHyChaXun.h"
#include "FrmHyChongZhi.h"
#include "FrmHyXiuGai.h"
#include "FrmLbGuanLi.h"
#include "FrmLogin.h"
#include "FrmLxGuanli.h"
#include "FrmSuoDing.h"
#include "FrmTjHuiyuan.h"
#include "FrmTongJi.h"
#include "FrmXgPwd.h"
#include "FrmYgGuanLi.h"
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

template <class Window>
QWidget *Show()
{
    auto *window = new Window;
    window->show();
    return window;
}

// The member query, as the main window opens it among its child windows.
QWidget *MemberQuery()
{
    MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
    if (!main)
        return nullptr;
    Driver(*main).trigger("SouHuiyuan");
    return main->findChild<FrmHyChaXun *>();
}

// 添加 clicked, then the text typed into the box.
std::function<void(const Driver &)> Adding(const char *box, const QString &text)
{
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
    std::function<void(const Driver &)> prepare;
    const char *control;
    QStringList messages;
    bool closes = false;
};

const QString NoHit = QStringLiteral("没有找到你要的相关记录");
const QString NoKeyword = QStringLiteral("请输入搜索的关键词！");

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
             clerk.choose("ComboxLeiXing", QStringLiteral("银卡"));
             clerk.retype("ComboHuiFei", QStringLiteral("20"));
         },
         "TxtTel", {QStringLiteral("会员添加成功！\r\n此会员的编号为HY000001\r\n姓名为王芳")}, true},
        {"modify member: 搜索, in a field", Show<FrmHyXiuGai>, {}, "TxtTel", {NoKeyword}},
        {"delete member: 搜索, in a read-only box", Show<FrmDelHuiYuan>, {}, "TxtName", {NoHit}},
        {"recharge: 搜索, in the amount", Show<FrmHyChongZhi>, {}, "TxtJinE", {NoHit}},
        {"return: member search, in the grid", Show<FrmGuiHuan>, {}, "DataGrid1", {QStringLiteral("请输入用户编号！")}},
        {"member query: 搜索&G, in the column list", MemberQuery, {}, "ComboLeiBie", {NoKeyword}},
        // The button that has the focus, not the default.
        {"delete member: on 退出", Show<FrmDelHuiYuan>, {}, "CmdExit", {}, true},
        {"member query: on 修改", MemberQuery,
         [](const Driver &clerk) {
             clerk.retype("TxtKeyWords", QStringLiteral("HY9"));
             clerk.choose("ComboLeiBie", QStringLiteral("会员编号"));
             clerk.click("CmdSearch");
         },
         "CmdXiuGai", {QStringLiteral("没有要修改的内容")}},
        // No default button: nothing.
        {"rent: a read-only box", Show<FrmChuZu>, {}, "TxtHyXingMing", {}},
        {"statistics: the year list", Show<FrmTongJi>, {}, "ComboYear", {}},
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
    const char *button;
    std::function<QWidget *()> open;
};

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
    QStringList names;
    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->isDefault())
            names.append(button->objectName());
    }
    return names;
}

}

class TestEnter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowOpener::SetBlocking(false); }
    void cleanup() { DeleteAllWindows(); }

    // A button that takes the focus, or comes first, does not become the default.
    void onlyTheDeclaredButtonLooksLikeTheDefault_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(Defaults().size()); ++i) {
            const Default &d = Defaults()[size_t(i)];
            QTest::addRow("%s: %s", d.window, *d.button ? d.button : "none") << i;
        }
    }
    void onlyTheDeclaredButtonLooksLikeTheDefault()
    {
        QFETCH(int, index);
        const Default &d = Defaults()[size_t(index)];
        TestShop shop;
        QWidget *window = d.open();
        QVERIFY(window);
        const QStringList expected = *d.button ? QStringList{QString::fromLatin1(d.button)} : QStringList{};
        QCOMPARE(DefaultLooking(*window), expected);
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (!button->isEnabled() || !button->isVisibleTo(window))
                continue;
            button->setFocus();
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
        shop.exec(QStringLiteral("insert into 会员类型 values (1, '银卡', 1, 20, 5)"));
        shop.exec(QStringLiteral("insert into 语言 values (1, '国语')"));
        shop.exec(QStringLiteral("insert into 类别 values (1, '喜剧')"));
        shop.exec(QStringLiteral("insert into 供货商 values (1, '光明音像')"));
        CurrentAccount = QStringLiteral("admin");
        CurrentPassword = shop.scalar(QStringLiteral("select 管理密码 from 管理员")).toString();
        QWidget *window = c.open();
        QVERIFY(window);
        const Driver clerk(*window);
        if (c.prepare)
            c.prepare(clerk);
        shop.messages.clear();
        const QStringList before = Shown(clerk);

        QWidget *control = clerk.find(c.control);
        control->setFocus();
        PressKey(control, Qt::Key_Return);
        QTRY_COMPARE(shop.messages.texts(), c.messages);
        QCOMPARE(window->isVisible(), !c.closes);
        if (c.messages.isEmpty() && !c.closes)
            QCOMPARE(Shown(clerk), before);
    }
};

REGISTER_TEST(TestEnter)
#include "tst_enter.moc"
