/*
 * Plants one rule-breaking value in the table 设置 and follows what the windows make of it.
 * settings() is the single table of cases behind both data-driven tests: one opens the window that
 * keeps the setting and checks warning, refusal and repair, the other opens the overdue list or
 * makes a recharge that prints its slip. IsOverdueDays decides in both which window a case goes
 * to. The last test removes the table altogether, so that reading fails instead of falling back to
 * a default. The broken state must be stored before a window is made, because the checks start
 * with what its opening shows.
 */
#include "FrmDySheZhi.h"
#include "FrmHyChongZhi.h"
#include "FrmYqSheZhi.h"
#include "FrmYuQi.h"

#include "drivers.h"
#include "printfiles.h"
#include "shownboxes.h"
#include "testmain.h"
#include "testshop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// Stored settings that break their rule (the file edited by hand or by another
// program), through every window that reads them: each window opens, the one that
// keeps the setting shows the stored value as wrong and takes a right one, the others
// go on with the default and say which setting they read so.
namespace {

const QString Printer = u"收银台"_s;
// One character more than the 200 the rules allow, the shortest text that breaks them.
const QString Long = QString(201, QChar(u'店'));

template <class Form>
struct Window
{
    Form form;
    // Bound to form, so it has to stay declared after it: members are built in the order of their
    // declaration.
    Driver clerk{form};
    Window()
    {
        form.show();
        // QVERIFY would only return from the constructor and let the test go on with an inactive
        // window, so the whole run is ended instead.
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the window did not show");
    }
};

// How the box of the setting looks in its settings window: the text a line edit
// holds, "no choice" for a list, "undecided" for a check box.
QString Shown(const Driver &clerk, const QString &box)
{
    if (auto *check = qobject_cast<QCheckBox *>(clerk.find(box)))
        return check->checkState() == Qt::PartiallyChecked ? u"undecided"_s : u"decided"_s;
    // An index below 0 means that nothing is selected, which is how a stored number without an
    // entry appears.
    if (auto *list = qobject_cast<QComboBox *>(clerk.find(box)))
        return list->currentIndex() < 0 ? u"no choice"_s : list->currentText();
    return clerk.find<QLineEdit>(box)->text();
}

// What the administrator does to put it right.
void PutRight(const Driver &clerk, const QString &box, const QString &right)
{
    // One click has to take the undecided box to ticked: the rows for it expect "1" to be stored
    // afterwards. The text in right is not used for a check box.
    if (qobject_cast<QCheckBox *>(clerk.find(box)))
        clerk.click(box);
    else if (qobject_cast<QComboBox *>(clerk.find(box)))
        clerk.choose(box, right);
    else
        clerk.retype(box, right);
}

bool IsOverdueDays(const QString &name)
{
    // 逾期天数 is kept in FrmYqSheZhi and read by FrmYuQi; the other settings in the table are kept in
    // FrmDySheZhi and tried with a recharge.
    return name == u"逾期天数"_s;
}

}

class TestBrokenSettings : public QObject
{
    Q_OBJECT

    static void settings()
    {
        // Called as the data function of both tests. The test of the other windows fetches only
        // name, stored and told; the remaining columns serve the settings window.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("told");     // the warning's sentence for it
        QTest::addColumn<QString>("box");      // in its settings window
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");  // saving it unchanged
        QTest::addColumn<QString>("right");    // typed or chosen
        QTest::addColumn<QString>("stores");
        // Builds the full sentence of the warning. Name 标签列数, stored 6 and default 3 give
        // 设置“标签列数”中存的值“6”不符合规则（标签列数必须是 1 到 5 之间的整数），已按默认值“3”使用。 An empty default is written （空）,
        // without quotation marks.
        const auto told = [](const QString &name, const QString &stored, const QString &rule, const QString &value) -> QString {
            return u"设置“"_s + name + u"”中存的值“"_s + stored + u"”不符合规则（"_s + rule + u"），已按默认值"_s
                + (value.isEmpty() ? u"（空）"_s : u"“"_s + value + u"”"_s) + u"使用。"_s;
        };
        const QString paper = u"小票纸张必须是 0 到 2 之间的整数"_s;
        const QString after = u"交易后打印小票必须是 0 到 1 之间的整数"_s;
        const QString columns = u"标签列数必须是 1 到 5 之间的整数"_s;
        const QString rows = u"标签行数必须是 1 到 13 之间的整数"_s;
        const QString days = u"逾期天数必须是 1 到 3650 之间的整数"_s;
        // The warning quotes only the first 20 characters of a long value and an ellipsis, while
        // the box is expected to show all 201.
        const QString cut = QString(20, QChar(u'店')) + u"…"_s;
        // The entry is chosen by its text but stored as a number: A4纸 becomes 2 here and 58毫米卷纸
        // becomes 0 in the next row.
        QTest::newRow("小票纸张 7") << u"小票纸张"_s << u"7"_s << told(u"小票纸张"_s, u"7"_s, paper, u"1"_s)
                                  << u"ComboZhiZhang"_s << u"no choice"_s << u"请选择小票纸张！"_s << u"A4纸"_s << u"2"_s;
        QTest::newRow("小票纸张 -1") << u"小票纸张"_s << u"-1"_s << told(u"小票纸张"_s, u"-1"_s, paper, u"1"_s)
                                   << u"ComboZhiZhang"_s << u"no choice"_s << u"请选择小票纸张！"_s << u"58毫米卷纸"_s
                                   << u"0"_s;
        QTest::newRow("交易后打印小票 2") << u"交易后打印小票"_s << u"2"_s << told(u"交易后打印小票"_s, u"2"_s, after, u"0"_s)
                                      << u"ChkDaYin"_s << u"undecided"_s << u"请选择交易后是否打印小票！"_s << QString()
                                      << u"1"_s;
        QTest::newRow("交易后打印小票 是") << u"交易后打印小票"_s << u"是"_s << told(u"交易后打印小票"_s, u"是"_s, after, u"0"_s)
                                       << u"ChkDaYin"_s << u"undecided"_s << u"请选择交易后是否打印小票！"_s << QString()
                                       << u"1"_s;
        QTest::newRow("标签列数 0") << u"标签列数"_s << u"0"_s << told(u"标签列数"_s, u"0"_s, columns, u"3"_s)
                                  << u"TxtLieShu"_s << u"0"_s << columns << u"4"_s << u"4"_s;
        // 0 and 6 are the nearest whole numbers outside 1 to 5, and the correction to 5 shows that
        // the upper end itself is accepted.
        QTest::newRow("标签列数 6") << u"标签列数"_s << u"6"_s << told(u"标签列数"_s, u"6"_s, columns, u"3"_s)
                                  << u"TxtLieShu"_s << u"6"_s << columns << u"5"_s << u"5"_s;
        // 2.5 lies between 1 and 13, so what this row tests is the demand for a whole number, not
        // the range.
        QTest::newRow("标签行数 2.5") << u"标签行数"_s << u"2.5"_s << told(u"标签行数"_s, u"2.5"_s, rows, u"8"_s)
                                    << u"TxtHangShu"_s << u"2.5"_s << rows << u"13"_s << u"13"_s;
        QTest::newRow("店名 of 201") << u"店名"_s << Long << told(u"店名"_s, cut, u"店名最多 200 个字"_s, {})
                                   << u"TxtDianMing"_s << Long << u"店名最多 200 个字"_s << u"澄屿音像"_s << u"澄屿音像"_s;
        QTest::newRow("地址 of 201") << u"地址"_s << Long << told(u"地址"_s, cut, u"地址最多 200 个字"_s, {})
                                   << u"TxtDiZhi"_s << Long << u"地址最多 200 个字"_s << u"滨江路100号"_s
                                   << u"滨江路100号"_s;
        // The printer's list cannot hold a wrong name: the dialog will ask again.
        QTest::newRow("打印机 of 201") << u"打印机"_s << Long << told(u"打印机"_s, cut, u"打印机最多 200 个字"_s, {})
                                     << u"ComboDaYinJi"_s << u"（首次打印时选择）"_s << QString() << Printer << Printer;
        QTest::newRow("逾期天数 0") << u"逾期天数"_s << u"0"_s << told(u"逾期天数"_s, u"0"_s, days, u"7"_s)
                                  << u"TxtTianShu"_s << u"0"_s << days << u"10"_s << u"10"_s;
        QTest::newRow("逾期天数 3651") << u"逾期天数"_s << u"3651"_s << told(u"逾期天数"_s, u"3651"_s, days, u"7"_s)
                                     << u"TxtTianShu"_s << u"3651"_s << days << u"3650"_s << u"3650"_s;
        // The correction equals the default, so this row shows that saving really replaces the
        // stored text even when the value in use stays 7.
        QTest::newRow("逾期天数 一周") << u"逾期天数"_s << u"一周"_s << told(u"逾期天数"_s, u"一周"_s, days, u"7"_s)
                                     << u"TxtTianShu"_s << u"一周"_s << days << u"7"_s << u"7"_s;
        // Opening reports the range rule as for any wrong value, but saving the empty box asks for
        // an entry instead of quoting the range.
        QTest::newRow("逾期天数 empty") << u"逾期天数"_s << u""_s << told(u"逾期天数"_s, u""_s, days, u"7"_s)
                                      << u"TxtTianShu"_s << u""_s << u"请输入逾期天数！"_s << u"14"_s << u"14"_s;
    }

    static QString storedValue(const TestShop &shop, const QString &name)
    {
        return shop.scalar(u"select 值 from 设置 where 名称 = ?"_s, {name}).toString();
    }

    template <class Form>
    static void correctInItsWindow(TestShop &shop, const QString &title)
    {
        // Expects the broken value and the fake printers to be in place, as the window is opened
        // in here. A failed check returns from this function only, so the caller must do nothing
        // after it.
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, told);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        QFETCH(QString, right);
        QFETCH(QString, stores);
        Window<Form> w;
        QCOMPARE(shop.programEnds, 0);
        QVERIFY(w.form.isVisible());
        // Compares the whole list, so opening the window has to bring exactly one box, with this
        // icon, title and text.
        QCOMPARE(shop.messages.shown(), QList{Box(MessageBox::Icon::Warning, title, told + u"\r\n请改正后保存。"_s)});
        QCOMPARE(Shown(w.clerk, box), shown);

        // Saved as it stands, the wrong value is refused with its own rule.
        if (!refusal.isEmpty()) {
            w.clerk.click("CmdSave");
            // The warning from opening is still in the list, so the refusal is the second message.
            QCOMPARE(shop.messages.count(), 2);
            QCOMPARE(shop.messages.last().text, refusal);
            QCOMPARE(storedValue(shop, name), stored);
            QVERIFY(w.form.isVisible());
        }
        // Leaves only the answer to the second save for the comparison below.
        shop.messages.clear();
        PutRight(w.clerk, box, right);
        w.clerk.click("CmdSave");
        QCOMPARE(shop.messages.texts(), QStringList{IsOverdueDays(name) ? u"保存成功！"_s : u"打印设置已保存！"_s});
        QCOMPARE(storedValue(shop, name), stores);
        QVERIFY(!w.form.isVisible());
    }

private slots:
    void theSettingsWindowShowsTheStoredValueAsWrongAndTakesARightOne_data() { settings(); }
    void theSettingsWindowShowsTheStoredValueAsWrongAndTakesARightOne()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        TestShop shop;
        shop.exec(u"insert into 设置 values (?, ?)"_s, {name, stored});
        FakePrinters printers({Printer}, shop.folder());
        if (IsOverdueDays(name))
            correctInItsWindow<FrmYqSheZhi>(shop, u"逾期设置"_s);
        else
            correctInItsWindow<FrmDySheZhi>(shop, u"打印设置"_s);
    }

    // The overdue list opens on the default days; a recharge that prints its slip
    // prints it on the defaults of the others, or, when whether to print is what
    // broke, says the slip was not printed and why.
    void theOtherWindowsGoOnWithTheDefaultAndSaySo_data() { settings(); }
    void theOtherWindowsGoOnWithTheDefaultAndSaySo()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, told);
        TestShop shop;
        // With 交易后打印小票 at 1 the recharge tries to print, so the slip's settings are read at all.
        shop.exec(u"insert into 设置 values ('交易后打印小票', '1'), ('打印机', ?)"_s, {Printer});
        // One of the two settings just stored may be the one to break, and a second plain insert
        // of its name would fail. For 打印机 the good name is overwritten; for 标签列数 a row is added.
        shop.exec(u"insert into 设置 (名称, 值) values (?, ?) on conflict (名称) do update set 值 = excluded.值"_s, {name, stored});
        if (IsOverdueDays(name)) {
            Window<FrmYuQi> w;
            QCOMPARE(shop.programEnds, 0);
            QVERIFY(w.form.isVisible());
            QCOMPARE(shop.messages.shown(),
                     QList{Box(MessageBox::Icon::Warning, u"逾期未还"_s, told + u"\r\n请管理员在“逾期设置”中改正。"_s)});
            // The 7 is the default in use, whatever wrong value is stored.
            QCOMPARE(w.clerk.find<QLabel>("LabTiaoJian")->text(), u"借出超过 7 天仍未归还的碟片，借出最早的在前："_s);
            return;
        }
        shop.exec(u"insert into 会员类型 values (1, '普通', 1.5, 0, 3)"_s);
        shop.exec(u"insert into 会员 values ('HY000001', '张伟', '男', '普通', '', '', 10, 0, '2024-01-02')"_s);
        FakePrinters printers({Printer}, shop.folder());
        // A printer the settings cannot name is asked for again.
        printers.choose(Printer);
        Window<FrmHyChongZhi> w;
        auto *number = w.clerk.find<QLineEdit>("TxtKeyWords");
        number->setFocus();
        TypeText(number, u"000001"_s);
        PressKey(number, Qt::Key_Return);
        w.clerk.type("TxtJinE", u"20"_s);
        w.clerk.click("CmdChongZhi");
        QCOMPARE(shop.programEnds, 0);
        // 10 on the account and 20 paid in make 30: the broken setting must not hold up the
        // recharge.
        QCOMPARE(shop.scalar(u"select 帐户余额 from 会员"_s).toDouble(), 30.0);
        const QString recharged = u"会员冲值成功！\r\n此会员的编号为HY000001\r\n姓名为张伟\r\n冲值20元"_s;
        // The slip uses neither 标签列数 nor 标签行数, so those rows expect the recharge's message and no
        // warning.
        const bool label = name.startsWith(u"标签"_s);
        if (label) {
            QCOMPARE(shop.messages.texts(), QStringList{recharged});
        } else if (name == u"交易后打印小票"_s) {
            QCOMPARE(shop.messages.texts(),
                     (QStringList{recharged, u"小票未打印："_s + told + u"\r\n请管理员在“打印设置”中改正。"_s}));
        } else {
            QCOMPARE(shop.messages.texts(), (QStringList{recharged, told + u"\r\n请管理员在“打印设置”中改正。"_s}));
        }
        // Skips the recharge's own message; in the label rows nothing is left and the loop does
        // not run.
        for (const MessageBox::Shown &box : shop.messages.shown().mid(1)) {
            QCOMPARE(box.icon, MessageBox::Icon::Warning);
            QCOMPARE(box.title, u"打印"_s);
        }
        // Only a broken 交易后打印小票 keeps the slip from being printed; with any other broken setting
        // it still comes out on Printer.
        QCOMPARE(printers.printed(Printer), name != u"交易后打印小票"_s);
        // Both sides are true when no dialog is due: a print dialog must have come up for 打印机 and
        // for no other setting.
        QCOMPARE(printers.dialogs().isEmpty(), name != u"打印机"_s);
    }

    // The action is stored; a slip that cannot be read is told as not printed, with
    // the reason, never as a failure of the action.
    void aSlipThatCannotBeReadIsToldAsNotPrinted()
    {
        TestShop shop;
        shop.exec(u"insert into 会员类型 values (1, '普通', 1.5, 0, 3)"_s);
        shop.exec(u"insert into 会员 values ('HY000001', '张伟', '男', '普通', '', '', 10, 0, '2024-01-02')"_s);
        // Dropped before the window is made and after the member is stored, so the recharge itself
        // has all it needs.
        shop.dropTable(u"设置"_s);
        Window<FrmHyChongZhi> w;
        auto *number = w.clerk.find<QLineEdit>("TxtKeyWords");
        number->setFocus();
        TypeText(number, u"000001"_s);
        PressKey(number, Qt::Key_Return);
        w.clerk.type("TxtJinE", u"20"_s);
        w.clerk.click("CmdChongZhi");
        QCOMPARE(shop.scalar(u"select 帐户余额 from 会员"_s).toDouble(), 30.0);
        QCOMPARE(shop.messages.count(), 2);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, u"打印"_s);
        // The box wraps the database's own words in a sentence for the clerk, and details repeats
        // them bare.
        QCOMPARE(shop.messages.last().text, u"小票未打印：数据库操作失败（no such table: 设置）"_s);
        QCOMPARE(shop.messages.last().details, u"no such table: 设置"_s);
    }
};

REGISTER_TEST(TestBrokenSettings)
#include "tst_brokensettings.moc"
