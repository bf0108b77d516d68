/*
 * Tests the window that registers new members, from its opening state through the checks on input
 * to the rows it stores. A registration writes a member row with the balance and a journal row
 * with the fee, and both are compared as text. Fill enters a valid set of fields, and a click on
 * Command2 adds and closes the window, while Command1 adds and clears it for the next member.
 * Other tests change the database behind the open window or make a write fail, to see that numbers
 * stay unique and nothing is stored by halves.
 */
#include "FrmTjHuiyuan.h"

#include "drivers.h"
#include "memberwindows.h"
#include "membership.h"
#include "module1.h"
#include "testmain.h"
#include "today.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The program's day, fixed by the tests that store rows: what they store carries it.
const QDate Day(2024, 3, 5);
// Must name the same day as Day above: SetToday gets the date, and the expected rows get this
// text.
const QString DayText = QStringLiteral("2024-03-05");
// Ordering by rowid lists the rows as they were inserted, so the expected lists can be written in
// that order.
const QString Members = QStringLiteral("select * from 会员 order by rowid");
const QString Journal = QStringLiteral("select * from 交易 order by rowid");

// Name, address and telephone typed, the type chosen and the fee typed, as a clerk does.
void Fill(const Driver &clerk, const QString &name, const QString &type, const QString &fee)
{
    clerk.type("TxtName", name);
    clerk.type("TxtZhuzhi", QStringLiteral("解放大道66号"));
    clerk.type("TxtTel", QStringLiteral("13800000003"));
    // An empty type or fee means that the clerk does not touch that box, so it keeps what it
    // shows. The tests for a missing fee rely on this.
    if (!type.isEmpty())
        clerk.choose("ComboxLeiXing", type);
    // The fee box may hold its prompt 选择注册会费, so the fee replaces the text instead of being typed
    // behind it.
    if (!fee.isEmpty())
        clerk.retype("ComboHuiFei", fee);
}

// The box after a successful registration. Comparing it also checks the number that was really
// given, which can differ from the one the window showed before.
MessageBox::Shown Added(const QString &number, const QString &name)
{
    return Box(MessageBox::Icon::Information, QStringLiteral("添加成功"),
               QStringLiteral("会员添加成功！\r\n此会员的编号为") + number + QStringLiteral("\r\n姓名为") + name);
}

}

class TestTjHuiyuan : public QObject
{
    Q_OBJECT

private slots:
    void theFormAsItOpens()
    {
        TestShop shop;
        AddTypes(shop);
        // Blanks are put around one stored type name; the list further down must show it as plain
        // 金卡.
        shop.exec(QStringLiteral("update 会员类型 set 会员类型 = '  金卡 ' where 编号 = 3"));
        FrmTjHuiyuan w;
        w.show();
        const Driver clerk(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("添加会员"));
        QCOMPARE(clerk.find<QLabel>("Label1")->text(), QStringLiteral("添加会员"));
        QVERIFY(clerk.find<QLabel>("Label1")->font().bold());
        // Each row ties a label to its text and to the box it belongs to. The buddy link lets a
        // label pass the focus to its box, so a wrong pairing would send the clerk to the wrong
        // field.
        const struct { const char *label; const char *text; const char *box; } labels[] = {
            {"Label2", "会员编号：", "TxtBianhao"}, {"Label3", "姓  名：", "TxtName"}, {"Label4", "性  别：", "Option1"},
            {"Label5", "家庭住址：", "TxtZhuzhi"}, {"Label6", "联系电话：", "TxtTel"},
            {"Label7", "会员类型：", "ComboxLeiXing"}, {"Label8", "会费", "ComboHuiFei"},
        };
        for (const auto &label : labels) {
            QCOMPARE(clerk.find<QLabel>(label.label)->text(), QString::fromUtf8(label.text));
            QCOMPARE(clerk.find<QLabel>(label.label)->buddy(), clerk.find(label.box));
        }
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("HY000001"));
        QVERIFY(clerk.find<QLineEdit>("TxtBianhao")->isReadOnly());
        // Names are limited to 10 characters here, while the window for changing members allows
        // 20.
        QCOMPARE(clerk.find<QLineEdit>("TxtName")->maxLength(), 10);
        QCOMPARE(clerk.find<QLineEdit>("TxtZhuzhi")->maxLength(), 40);
        QCOMPARE(clerk.find<QLineEdit>("TxtTel")->maxLength(), 20);
        QVERIFY(clerk.find<QRadioButton>("Option1")->isChecked());
        QCOMPARE(clerk.find<QRadioButton>("Option2")->text(), QStringLiteral("女"));
        auto *types = clerk.find<QComboBox>("ComboxLeiXing");
        // Nothing is chosen at first: the prompt for the type is placeholder text, so the current
        // text is empty.
        QCOMPARE(types->currentText(), QString());
        QCOMPARE(types->placeholderText(), QStringLiteral("请选择会员类型"));
        QStringList items;
        for (int i = 0; i < types->count(); ++i)
            items << types->itemText(i);
        QCOMPARE(items, (QStringList{u"普通"_qs, u"银卡"_qs, u"金卡"_qs}));
        auto *fee = clerk.find<QComboBox>("ComboHuiFei");
        // The prompt of the fee is real text in the box, unlike that of the type, but it is not
        // among the six entries listed below.
        QCOMPARE(fee->currentText(), QStringLiteral("选择注册会费"));
        items.clear();
        for (int i = 0; i < fee->count(); ++i)
            items << fee->itemText(i);
        QCOMPARE(items, (QStringList{u"10"_qs, u"20"_qs, u"30"_qs, u"40"_qs, u"50"_qs, u"100"_qs}));
        // Being the default button, Command2 is the one that Enter presses: it adds the member and
        // closes the window.
        QVERIFY(clerk.find<QPushButton>("Command2")->isDefault());
        QCOMPARE(clerk.find<QPushButton>("Command2")->text(), QStringLiteral("添加并返回"));
        QCOMPARE(clerk.find<QPushButton>("Command1")->text(), QStringLiteral("添加并继续"));
        QCOMPARE(clerk.find<QPushButton>("Command3")->text(), QStringLiteral("取消"));
        QVERIFY(shop.messages.isEmpty());
    }

    void theChecksComeInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The checks run in the order name, address, telephone, type, and stop at the first gap.
        // Each row fills in one field more than the row before, so the message moves on by one.
        QTest::newRow("all empty") << "" << "" << "" << "" << "请输入会员姓名" << "TxtName";
        QTest::newRow("no address") << "王芳" << "" << "" << "" << "请输入会员住址" << "TxtZhuzhi";
        // The type is already chosen here, which shows that a later field does not hide an earlier
        // gap.
        QTest::newRow("no telephone") << "王芳" << "路1号" << "" << "银卡" << "请输入电话" << "TxtTel";
        QTest::newRow("no type") << "王芳" << "路1号" << "138" << "" << "请选择会员类型" << "ComboxLeiXing";
    }
    void theChecksComeInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, telephone);
        QFETCH(QString, type);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestShop shop;
        AddTypes(shop);
        FrmTjHuiyuan w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const Driver clerk(w);
        clerk.type("TxtName", name);
        clerk.type("TxtZhuzhi", address);
        clerk.type("TxtTel", telephone);
        if (!type.isEmpty())
            clerk.choose("ComboxLeiXing", type);
        // A fee of 100 is enough for each type used here, so the message can only come from the
        // four fields under test.
        clerk.retype("ComboHuiFei", QStringLiteral("100"));
        // Both add buttons must make the same checks. The messages are cleared in each round, so
        // exactly one box per click is expected.
        for (const char *button : {"Command2", "Command1"}) {
            shop.messages.clear();
            clerk.click(button);
            QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("系统提示"), message)});
            // The focus must land in the field that the message asks for.
            QCOMPARE(QApplication::focusWidget(), clerk.find(focus));
        }
        QCOMPARE(clerk.find<QLineEdit>("TxtName")->text(), name);
        QVERIFY(shop.rows(Members).isEmpty());
        QVERIFY(w.isVisible());
    }

    void theFeeAgainstTheRegistrationFee_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("balance");
        // The balance is the fee less the type's registration fee: 20 - 20 = 0 and 100 - 20 = 80
        // for 银卡, 0 - 0 = 0 for 普通, and 50.5 - 50 = 0.5 for 金卡. A fee equal to the registration
        // fee is enough.
        QTest::newRow("equal") << "银卡" << "20" << "0";
        QTest::newRow("100 on 20") << "银卡" << "100" << "80";
        QTest::newRow("any fee on no registration fee") << "普通" << "0" << "0";
        QTest::newRow("a fraction") << "金卡" << "50.5" << "0.5";
    }
    void theFeeAgainstTheRegistrationFee()
    {
        QFETCH(QString, type);
        QFETCH(QString, fee);
        QFETCH(QString, balance);
        TestShop shop;
        // The day is fixed before the registration, because both stored rows carry it.
        SetToday(Day);
        AddTypes(shop);
        // Stored with blanks around it, as an earlier version may have left it; the list
        // and the member's row show it without them.
        shop.exec(QStringLiteral("update 会员类型 set 会员类型 = ? where 会员类型 = '金卡'"),
                  {QVariant(QString(QChar(0x3000)) + QStringLiteral("金卡 "))});
        // The window lives on the heap because WA_DeleteOnClose deletes it when it closes. The
        // QPointer turns null at that moment, which is how the test sees that 添加并返回 has closed the
        // window.
        auto *w = new FrmTjHuiyuan;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<FrmTjHuiyuan> open = w;
        w->show();
        const Driver clerk(*w);
        Fill(clerk, QStringLiteral("王芳"), type, fee);
        clerk.click("Option2");
        clerk.click("Command2");
        QCOMPARE(shop.messages.shown(), QList{Added(QStringLiteral("HY000001"), QStringLiteral("王芳"))});
        // The type must be stored without the blanks, although the type table still has them. The
        // 0 after the balance is the number of discs on loan.
        QCOMPARE(shop.rows(Members), QStringList{u"HY000001|王芳|女|" + type + u"|解放大道66号|13800000003|" + balance
                                                 + u"|0|" + DayText});
        // The journal keeps the whole fee, not the balance: for 100 on a 银卡 this row says 100 and
        // the member row 80.
        QCOMPARE(shop.rows(Journal),
                 QStringList{u"JY00000001|HY000001|NULL|NULL|NULL|NULL|NULL|" + fee + u"|NULL|" + DayText + u"|注册"});
        // The deletion is done by the event loop, so the check has to wait for it.
        QTRY_VERIFY(open.isNull());
    }

    void refusedFeesStoreNothingAndKeepTheFields_data()
    {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("message");
        // 银卡 asks for 20, so 10 is refused with the type and its fee named in the message.
        QTest::newRow("below the registration fee") << "10" << "注册为银卡必需交纳 20元以上的会费";
        // Fill leaves the fee box alone for an empty fee, so the prompt is still in it. It must
        // count as no fee and not as a number that cannot be read.
        QTest::newRow("nothing chosen") << "" << "加入会员必需交纳会费";
        // Each character of 1.2.3 may be typed; only the check on adding can tell that the whole
        // is not a number.
        QTest::newRow("two points") << "1.2.3" << "“会费”必须是 0 到 1000000 之间的数字，最多两位小数";
        QTest::newRow("above the limit") << "2000000" << "“会费”必须是 0 到 1000000 之间的数字，最多两位小数";
    }
    void refusedFeesStoreNothingAndKeepTheFields()
    {
        QFETCH(QString, fee);
        QFETCH(QString, message);
        TestShop shop;
        AddTypes(shop);
        FrmTjHuiyuan w;
        w.show();
        const Driver clerk(w);
        Fill(clerk, QStringLiteral("王芳"), QStringLiteral("银卡"), fee);
        // The second button is pressed on the fields as the first refusal left them, so the
        // refusal must not have cleared anything.
        for (const char *button : {"Command2", "Command1"}) {
            shop.messages.clear();
            clerk.click(button);
            QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("系统提示"), message)});
        }
        QCOMPARE(clerk.find<QLineEdit>("TxtName")->text(), QStringLiteral("王芳"));
        QCOMPARE(clerk.find<QComboBox>("ComboxLeiXing")->currentText(), QStringLiteral("银卡"));
        // After a missing fee the prompt still stands in the box, otherwise the refused text does.
        QCOMPARE(clerk.find<QComboBox>("ComboHuiFei")->currentText(), fee.isEmpty() ? u"选择注册会费"_qs : fee);
        QVERIFY(shop.rows(Members).isEmpty());
        QVERIFY(shop.rows(Journal).isEmpty());
        QVERIFY(w.isVisible());
    }

    void onlyDigitsAndPointsCanBeTypedAsTheFee()
    {
        TestShop shop;
        AddTypes(shop);
        FrmTjHuiyuan w;
        w.show();
        const Driver clerk(w);
        // The hyphen is dropped and reported while typing, and the digits around it stay: 5-0
        // becomes 50 with a single warning.
        clerk.retype("ComboHuiFei", QStringLiteral("5-0"));
        QCOMPARE(clerk.find<QComboBox>("ComboHuiFei")->currentText(), QStringLiteral("50"));
        QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("系统提示"), QStringLiteral("只能输入数字"))});
        // The type can only be picked from the list, so a letter key must leave it unchosen.
        PressKey(clerk.find("ComboxLeiXing"), Qt::Key_A);
        QCOMPARE(clerk.find<QComboBox>("ComboxLeiXing")->currentText(), QString());
    }

    void threeAddsInARowOnAnEmptyShop()
    {
        TestShop shop;
        AddTypes(shop);
        FrmTjHuiyuan w;
        w.show();
        const Driver clerk(w);
        // The sex is set once before the loop, so the later members get 女 only if the button keeps
        // its state from one add to the next.
        clerk.click("Option2");
        const QStringList names{u"王芳"_qs, u"李娜"_qs, u"张伟"_qs};
        for (int i = 0; i < names.size(); ++i) {
            const QString number = QStringLiteral("HY00000") + QString::number(i + 1);
            // The window must show the next free number before the fields are filled, for the
            // first member as well as after each add.
            QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), number);
            Fill(clerk, names.at(i), QStringLiteral("银卡"), QStringLiteral("30"));
            shop.messages.clear();
            clerk.click("Command1");
            QCOMPARE(shop.messages.shown(), QList{Added(number, names.at(i))});
            // Ready for the next member: the sex stays, the fee is empty, not the prompt.
            QCOMPARE(clerk.find<QLineEdit>("TxtName")->text(), QString());
            QCOMPARE(clerk.find<QLineEdit>("TxtZhuzhi")->text(), QString());
            QCOMPARE(clerk.find<QLineEdit>("TxtTel")->text(), QString());
            QCOMPARE(clerk.find<QComboBox>("ComboxLeiXing")->currentIndex(), -1);
            QCOMPARE(clerk.find<QComboBox>("ComboHuiFei")->currentText(), QString());
            // Clearing the fee must empty the text only and keep the six suggested amounts.
            QCOMPARE(clerk.find<QComboBox>("ComboHuiFei")->count(), 6);
            QVERIFY(clerk.find<QRadioButton>("Option2")->isChecked());
        }
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("HY000004"));
        QCOMPARE(shop.rows(QStringLiteral("select 会员编号, 会员姓名, 性别, 借阅数量 from 会员 order by rowid")),
                 (QStringList{u"HY000001|王芳|女|0"_qs, u"HY000002|李娜|女|0"_qs, u"HY000003|张伟|女|0"_qs}));
        QCOMPARE(shop.rows(QStringLiteral("select 交易编号, 会员编号 from 交易 order by rowid")),
                 (QStringList{u"JY00000001|HY000001"_qs, u"JY00000002|HY000002"_qs, u"JY00000003|HY000003"_qs}));
        // The fee must be given again.
        Fill(clerk, QStringLiteral("赵六"), QStringLiteral("银卡"), QString());
        shop.messages.clear();
        clerk.click("Command1");
        QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("系统提示"), QStringLiteral("加入会员必需交纳会费"))});
    }

    void numbersTakenMeanwhileAreNeverStoredTwice()
    {
        TestShop shop;
        AddTypes(shop);
        FrmTjHuiyuan w;
        w.show();
        const Driver clerk(w);
        // HY000001 is only a proposal at this point. The steps below take it away before the clerk
        // adds the member.
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("HY000001"));
        // While the window stays open beside the main window, another one registers a
        // member and a recharge is journalled.
        DataSource other;
        // A second connection to the same database plays the other window.
        other.setConnectionString(GetConnectionString());
        // 普通 has no registration fee, so an empty Money is enough. The outcome is checked because
        // the test would prove nothing if HY000001 were still free.
        QCOMPARE(RegisterMember(other.database(), {u"李娜"_qs, u"女"_qs, u"路"_qs, u"1"_qs, u"普通"_qs, Money(), true,
                                                   QDate::currentDate()})
                     .outcome,
                 Registration::Outcome::Stored);
        // The registration above took journal number JY00000001; this recharge takes JY00000002.
        shop.exec(QStringLiteral("insert into 交易 (交易编号, 会员编号, 交纳会费, 备注) values ('JY00000002', 'HY000001', 5, '冲值')"));

        Fill(clerk, QStringLiteral("王芳"), QStringLiteral("银卡"), QStringLiteral("20"));
        clerk.click("Command1");
        // The number is determined when the row is stored: the member becomes HY000002 although
        // the window showed HY000001, and the message names the real one.
        QCOMPARE(shop.messages.shown(), QList{Added(QStringLiteral("HY000002"), QStringLiteral("王芳"))});
        QCOMPARE(shop.rows(QStringLiteral("select 会员编号, 会员姓名 from 会员 order by rowid")),
                 (QStringList{u"HY000001|李娜"_qs, u"HY000002|王芳"_qs}));
        // Numbers 1 and 2 of the journal are gone, so the registration gets JY00000003.
        QCOMPARE(shop.scalar(QStringLiteral("select 交易编号 from 交易 where 备注 = '注册' and 会员编号 = 'HY000002'")),
                 QVariant(u"JY00000003"_qs));
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("HY000003"));
    }

    void aTypeDeletedOrRenamedMeanwhileIsReported_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("listed");
        // The second value is the number of types left in the list: two after the deletion, still
        // three after the renaming.
        QTest::newRow("deleted") << "delete from 会员类型 where 会员类型 = '金卡'" << 2;
        QTest::newRow("renamed") << "update 会员类型 set 会员类型 = '金卡会员' where 会员类型 = '金卡'" << 3;
    }
    void aTypeDeletedOrRenamedMeanwhileIsReported()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, listed);
        TestShop shop;
        AddTypes(shop);
        FrmTjHuiyuan w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const Driver clerk(w);
        // 10 is below the 50 that 金卡 costs, yet the missing type must be reported and not the fee:
        // the type is looked up first.
        Fill(clerk, QStringLiteral("王芳"), QStringLiteral("金卡"), QStringLiteral("10"));
        // The type vanishes after it was chosen, so the window's list is out of date when the
        // clerk adds the member.
        shop.exec(meanwhile);
        clerk.click("Command2");
        QCOMPARE(shop.messages.shown(),
                 QList{Warning(QStringLiteral("系统提示"), QStringLiteral("该会员类型不存在，请重新选择"))});
        auto *types = clerk.find<QComboBox>("ComboxLeiXing");
        // The list must have been read again and the old choice dropped, so that the clerk has to
        // choose anew.
        QCOMPARE(types->currentIndex(), -1);
        QCOMPARE(types->count(), listed);
        // findText looks for the exact text by default, so the renamed 金卡会员 does not count as 金卡.
        QCOMPARE(types->findText(QStringLiteral("金卡")), -1);
        QCOMPARE(QApplication::focusWidget(), types);
        QVERIFY(shop.rows(Members).isEmpty());
        QVERIFY(w.isVisible());
    }

    void aFailedStoreIsReportedAndNothingIsHalfWritten()
    {
        TestShop shop;
        AddTypes(shop);
        // The journal refuses the registration row, after the member row went in.
        shop.refuse(QStringLiteral("insert"), QStringLiteral("交易"), QStringLiteral("日记已满"));
        FrmTjHuiyuan w;
        w.show();
        const Driver clerk(w);
        Fill(clerk, QStringLiteral("王芳"), QStringLiteral("银卡"), QStringLiteral("20"));
        clerk.click("Command2");
        // One critical box with the database's own reason in it, and no success message besides.
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QCOMPARE(shop.messages.last().title, QStringLiteral("非法操作"));
        QVERIFY(shop.messages.last().text.contains(QStringLiteral("日记已满")));
        // The member row that went in first must be gone again: the two inserts succeed or fail
        // together.
        QVERIFY(shop.rows(Members).isEmpty());
        QVERIFY(w.isVisible());
        // The failure must not end the program; the window stays open with its fields.
        QCOMPARE(shop.programEnds, 0);
        // The clerk tries again once the journal takes rows.
        shop.allow(QStringLiteral("交易"));
        // Nothing is typed again, so this add works only if the fields were kept. The failed
        // attempt must not have used up HY000001 either.
        clerk.click("Command1");
        QCOMPARE(shop.messages.last(), Added(QStringLiteral("HY000001"), QStringLiteral("王芳")));
    }

    void enterAddsAndReturnsEscCancels_data()
    {
        // Enter must reach the default button from text boxes and combo boxes alike, so both kinds
        // are listed.
        QTest::addColumn<QString>("box");
        QTest::newRow("name") << "TxtName";
        QTest::newRow("telephone") << "TxtTel";
        QTest::newRow("type") << "ComboxLeiXing";
        QTest::newRow("fee") << "ComboHuiFei";
    }
    void enterAddsAndReturnsEscCancels()
    {
        QFETCH(QString, box);
        TestShop shop;
        AddTypes(shop);
        auto *w = new FrmTjHuiyuan;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<FrmTjHuiyuan> open = w;
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const Driver clerk(*w);
        Fill(clerk, QStringLiteral("王芳"), QStringLiteral("银卡"), QStringLiteral("20"));
        // Fill leaves the focus where it typed last, so the box under test gets it explicitly.
        clerk.find(box)->setFocus();
        clerk.press(box, Qt::Key_Return);
        QCOMPARE(shop.messages.shown(), QList{Added(QStringLiteral("HY000001"), QStringLiteral("王芳"))});
        QTRY_VERIFY(open.isNull());

        auto *again = new FrmTjHuiyuan;
        again->setAttribute(Qt::WA_DeleteOnClose);
        open = again;
        again->show();
        QVERIFY(QTest::qWaitForWindowActive(again));
        Driver(*again).type("TxtName", QStringLiteral("李娜"));
        // Esc closes the window though a name has been typed. The count below stays at 1, the
        // member added by Enter.
        Driver(*again).press("TxtName", Qt::Key_Escape);
        QTRY_VERIFY(open.isNull());
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员")).toInt(), 1);
    }

    void textIsStoredExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("telephone");
        QTest::newRow("quotes") << "O'Brien" << "\"老街\" 1号" << "138'0";
        QTest::newRow("wildcards") << "王_%" << "100% 路_1" << "%_%";
        QTest::newRow("sql") << "');--" << "'; drop table 会员; --" << "1 or 1=1";
        QTest::newRow("emoji") << "王🙂" << "🏠路" << "☎138";
        // These texts fill the three boxes to their limits of 10, 40 and 20 characters.
        QTest::newRow("longest") << QString(10, QChar(u'名')) << QString(40, QChar(u'址')) << QString(20, QLatin1Char('9'));
    }
    void textIsStoredExactly()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, telephone);
        TestShop shop;
        AddTypes(shop);
        FrmTjHuiyuan w;
        w.show();
        const Driver clerk(w);
        // One character more than the text is typed. With 10 characters the limit of the box must
        // drop it; with fewer it fits and is deleted again below, so the box ends up with the text
        // itself.
        clerk.type("TxtName", name + QStringLiteral("多"));
        clerk.type("TxtZhuzhi", address);
        clerk.type("TxtTel", telephone);
        if (name.size() < 10)
            PressKey(clerk.find("TxtName"), Qt::Key_Backspace);
        // 普通 with a fee of 0 is the simplest valid registration, so only the texts are at stake.
        clerk.choose("ComboxLeiXing", QStringLiteral("普通"));
        clerk.retype("ComboHuiFei", QStringLiteral("0"));
        clerk.click("Command1");
        // Reading the row back also shows that the table survived the texts that look like SQL,
        // and that exactly one member was stored.
        QCOMPARE(shop.rows(QStringLiteral("select 会员姓名, 会员住址, 会员电话 from 会员")),
                 QStringList{name + u'|' + address + u'|' + telephone});
    }
};

REGISTER_TEST(TestTjHuiyuan)
#include "tst_tjhuiyuan.moc"
