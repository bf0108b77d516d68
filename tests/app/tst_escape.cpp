#include "FrmAbout.h"
#include "FrmBackUp.h"
#include "FrmCdXiaoPiao.h"
#include "FrmDelDiepian.h"
#include "FrmDelHuiYuan.h"
#include "FrmDelShuJu.h"
#include "FrmDpXiuGai.h"
#include "FrmDySheZhi.h"
#include "FrmHyChongZhi.h"
#include "FrmHyXiuGai.h"
#include "FrmLogin.h"
#include "FrmLxGuanli.h"
#include "FrmShuJuJianCha.h"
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

// A window, brought into the state to try Esc in: the buttons clicked first, then
// the text typed into the control (a box), then Esc pressed in that control.
struct Case
{
    const char *name;
    std::function<QDialog *()> make;
    QStringList clicks;
    const char *control;
    QString typed;
    bool closes;
};

const std::vector<Case> &Cases()
{
    static const std::vector<Case> cases = {
        {"login: 取消", [] { return new FrmLogin; }, {}, "txtUserName", QStringLiteral("admin"), true},
        {"About box: 确定", [] { return new FrmAbout; }, {}, "cmdOK", QString(), true},
        {"member types, adding", [] { return new FrmLxGuanli; }, {QStringLiteral("CmdTianJia")}, "Text2",
         QStringLiteral("金卡"), false},
        {"languages, adding", [] { return new FrmYyGuanli; }, {QStringLiteral("CmdTianJia")}, "Text2",
         QStringLiteral("粤语"), false},
        {"staff, adding", [] { return new FrmYgGuanLi; }, {QStringLiteral("CmdTianJia")}, "TxtZhangHao",
         QStringLiteral("王五"), false},
        {"password change", [] { return new FrmXgPwd; }, {}, "TxtPwd", QStringLiteral("old"), false},
        {"backup", [] { return new FrmBackUp; }, {}, "CmdBak", QString(), false},
        {"data clearing", [] { return new FrmDelShuJu; }, {QStringLiteral("Check1")}, "Command1", QString(), false},
        {"lock screen", [] { return new FrmSuoDing; }, {}, "txtPassword", QStringLiteral("wrong"), false},
        {"add member: 取消", [] { return new FrmTjHuiyuan; }, {}, "TxtName", QStringLiteral("王芳"), true},
        {"modify member", [] { return new FrmHyXiuGai; }, {}, "TxtName", QStringLiteral("王芳"), false},
        {"delete member: 退出", [] { return new FrmDelHuiYuan; }, {}, "TxtKeyWords", QStringLiteral("12"), true},
        {"recharge: 退出", [] { return new FrmHyChongZhi; }, {}, "TxtJinE", QStringLiteral("20"), true},
        {"add disc: 取  消", [] { return new FrmTjDiepian; }, {}, "TxtPianming", QStringLiteral("英雄"), true},
        {"modify disc", [] { return new FrmDpXiuGai; }, {}, "TxtPianming", QStringLiteral("英雄"), false},
        {"delete disc", [] { return new FrmDelDiepian; }, {}, "TxtKeyWords", QStringLiteral("000001"), false},
        {"statistics", [] { return new FrmTongJi; }, {}, "ComboYear", QString(), false},
        {"overdue list: 关闭", [] { return new FrmYuQi; }, {}, "DataGrid1", QString(), true},
        {"overdue days: 取消", [] { return new FrmYqSheZhi; }, {}, "TxtTianShu", QStringLiteral("9"), true},
        {"print settings: 退出", [] { return new FrmDySheZhi; }, {}, "TxtDianMing", QStringLiteral("东门店"), true},
        {"reprint slip: 退出", [] { return new FrmCdXiaoPiao; }, {}, "TxtJyBianHao", QStringLiteral("JY"), true},
        {"data check: 关闭", [] { return new FrmShuJuJianCha; }, {}, "TxtReport", QString(), true},
    };
    return cases;
}

}

class TestEscape : public QObject
{
    Q_OBJECT

private slots:
    void escClosesOnlyAWindowWithACancelButton_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(Cases().size()); ++i)
            QTest::newRow(Cases()[size_t(i)].name) << i;
    }
    void escClosesOnlyAWindowWithACancelButton()
    {
        QFETCH(int, index);
        const Case &c = Cases()[size_t(index)];
        TestShop shop;
        shop.exec(QStringLiteral("insert into 会员类型 values (1, '普通', 1.5, 10, 3)"));
        shop.exec(QStringLiteral("insert into 语言 values (1, '国语')"));
        CurrentAccount = QStringLiteral("admin");
        CurrentPassword = shop.scalar(QStringLiteral("select 管理密码 from 管理员")).toString();
        const std::unique_ptr<QDialog> window(c.make());
        window->show();
        Driver clerk(*window);
        for (const QString &button : c.clicks)
            clerk.click(button);
        if (!c.typed.isEmpty())
            clerk.type(c.control, c.typed);
        const QStringList before = Shown(clerk);

        clerk.press(c.control, Qt::Key_Escape);
        QCOMPARE(window->isVisible(), !c.closes);
        QVERIFY(shop.messages.isEmpty());
        if (!c.closes)
            QCOMPARE(Shown(clerk), before);
    }
};

REGISTER_TEST(TestEscape)
#include "tst_escape.moc"
