/*
 * Puts typed numbers through the search of three windows and checks the record number shown, the
 * state of the action button and the box told. The data table pairs each window with a text and
 * its expected outcome; the test then builds a shop of its own, adds the same members and discs,
 * opens the window, types, clicks the search button and compares. The windows differ in how they
 * match, so one text such as a bare HY succeeds in one and fails in another.
 */
#include "FrmDelDiepian.h"
#include "FrmDelHuiYuan.h"
#include "FrmHyChongZhi.h"

#include "drivers.h"
#include "shoprows.h"
#include "shownboxes.h"
#include "testmain.h"
#include "testshop.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// The three windows that look one record up by the number typed, each by its own rule.
enum class Window { DeleteMember, Recharge, DeleteDisc };

std::unique_ptr<QWidget> Open(Window window)
{
    std::unique_ptr<QWidget> opened;
    switch (window) {
    case Window::DeleteMember: opened = std::make_unique<FrmDelHuiYuan>(); break;
    case Window::Recharge: opened = std::make_unique<FrmHyChongZhi>(); break;
    case Window::DeleteDisc: opened = std::make_unique<FrmDelDiepian>(); break;
    }
    opened->show();
    return opened;
}

const char *ActionButton(Window window)
{
    switch (window) {
    case Window::DeleteMember:
    case Window::DeleteDisc: return "CmdDel";
    case Window::Recharge: break;
    }
    return "CmdChongZhi";
}

// The numbers are picked to tell the matching rules apart. 12 occurs in HY000012 alone, while HY
// occurs in all three members, so a search by part has to settle on one of several hits; the rows
// expect the lowest, HY000001.
void AddShop(const TestShop &shop)
{
    for (const QString &number : {QStringLiteral("HY000001"), QStringLiteral("HY000003"), QStringLiteral("HY000012")})
        AddMemberRow(shop, {number, QStringLiteral("张伟"), QStringLiteral("男"), QStringLiteral("普通"), {}, {}, 10, 0,
                            QStringLiteral("2024-01-01")});
    for (const QString &number : {QStringLiteral("DP000001"), QStringLiteral("DP000003")})
        AddDiscRow(shop, {number, QStringLiteral("电影"), QStringLiteral("DY"), QStringLiteral("张三"), 2, {}, {}, {}, {}, {}});
}

// Also serves as a marker in the message column: the test compares against it to expect an
// information box instead of a warning.
const QString NoHit = QStringLiteral("没有找到你要的相关记录");

}

// addColumn and QFETCH carry the value in a QVariant, which needs this declaration; the macro has
// to stand outside every namespace, before its first use.
Q_DECLARE_METATYPE(Window)

class TestNumberLookup : public QObject
{
    Q_OBJECT

private slots:
    // The whole box as typed; what is shown, and the one box that tells why not.
    void eachWindowStatesItsRule_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const auto member = Window::DeleteMember, recharge = Window::Recharge, disc = Window::DeleteDisc;
        const QString members = QStringLiteral("会员搜索"), discs = QStringLiteral("碟片搜索");
        const QString noMember = QStringLiteral("请输入会员编号！"), noDisc = QStringLiteral("请输入碟片编号！");
        // 删除会员: any part of the number.
        QTest::newRow("删除会员, nothing") << member << "" << "" << members << noMember;
        QTest::newRow("删除会员, HY alone") << member << "HY" << "HY000001" << members << "";
        QTest::newRow("删除会员, a part") << member << "12" << "HY000012" << members << "";
        QTest::newRow("删除会员, scanned") << member << "HYHY000003" << "HY000003" << members << "";
        QTest::newRow("删除会员, none") << member << "HY999" << "" << members << NoHit;
        // 会员冲值: the whole number, no wildcard added.
        QTest::newRow("会员冲值, nothing") << recharge << "" << "" << members << noMember;
        QTest::newRow("会员冲值, HY alone") << recharge << "HY" << "" << members << NoHit;
        QTest::newRow("会员冲值, a part") << recharge << "HY00001" << "" << members << NoHit;
        QTest::newRow("会员冲值, scanned") << recharge << "HYHY000003" << "HY000003" << members << "";
        // The underscore stands for one character: HY000001 and HY000003 fit, HY000012 does not
        // because its seventh character is 1. The first fit is shown.
        QTest::newRow("会员冲值, a pattern") << recharge << "HY00000_" << "HY000001" << members << "";
        // 删除音像: the text is the pattern; the letters alone are nothing typed.
        QTest::newRow("删除音像, nothing") << disc << "" << "" << discs << noDisc;
        QTest::newRow("删除音像, DP alone") << disc << "DP" << "" << discs << noDisc;
        QTest::newRow("删除音像, a part") << disc << "DP00000" << "" << discs << NoHit;
        QTest::newRow("删除音像, scanned") << disc << "DPDP000003" << "DP000003" << discs << "";
        QTest::newRow("删除音像, a pattern") << disc << "DP00%" << "DP000001" << discs << "";
    }
    void eachWindowStatesItsRule()
    {
        QFETCH(Window, window);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        QFETCH(QString, title);
        QFETCH(QString, message);
        TestShop shop;
        AddShop(shop);
        const std::unique_ptr<QWidget> open = Open(window);
        const Driver clerk(*open);
        clerk.retype("TxtKeyWords", typed);
        clerk.click("CmdSouSuo");
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), found);
        // The button that acts on the record may be enabled only when a number was found.
        QCOMPARE(clerk.find<QPushButton>(ActionButton(window))->isEnabled(), !found.isEmpty());
        // The whole list is compared, so a second box or a box after a hit fails the row too.
        if (message.isEmpty())
            QCOMPARE(shop.messages.shown(), QList<MessageBox::Shown>());
        else if (message == NoHit)
            QCOMPARE(shop.messages.shown(), QList{Box(MessageBox::Icon::Information, title, message)});
        else
            QCOMPARE(shop.messages.shown(), QList{Warning(title, message)});
    }
};

REGISTER_TEST(TestNumberLookup)
#include "tst_numberlookup.moc"
