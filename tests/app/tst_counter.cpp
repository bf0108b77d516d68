/*
 * Takes one member through registration, renting, returning and recharging by clicking and typing
 * in the real windows, and compares messages, database rows and screen texts after each step. The
 * steps share one database, so each relies on the rows and balances left by those before it, and
 * they cannot be swapped. Opened fetches the window a menu has just brought up, a Driver works its
 * controls, and GridRows, Texts and Totals flatten what is shown into strings joined by bars. The
 * program's day is moved between renting and returning, which is where the three days of rent come
 * from.
 */
#include "FrmChuZu.h"
#include "FrmGuiHuan.h"
#include "FrmHyChongZhi.h"
#include "FrmTjHuiyuan.h"
#include "FrmTongJi.h"
#include "MDIMain.h"
#include "appwindows.h"
#include "drivers.h"
#include "testmain.h"
#include "testshop.h"
#include "today.h"
#include "windowopener.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// The one window of the class that the main window opened.
template <class Window>
Window *Opened(const char *file = __builtin_FILE(), int line = __builtin_LINE())
{
    // The builtin default arguments are evaluated where Opened is called, so a failure is reported
    // at the test's own line and not in this helper.
    const QString name = QString::fromLatin1(Window::staticMetaObject.className());
    const QList<Window *> windows = OpenWindows<Window>();
    // No window means the menu opened nothing, two mean an earlier one is still around. The check
    // also has to come before first(), which needs a non-empty list.
    if (windows.size() != 1)
        FailControl(QStringLiteral("%1 windows named %2 are open").arg(windows.size()).arg(name), file, line);
    // Activation goes through the window system and takes effect later, hence the wait. The rental
    // step reads QApplication::focusWidget(), which is null while no window of the program is
    // active.
    windows.first()->activateWindow();
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == windows.first(); }))
        FailControl(name + QStringLiteral(" did not take the keyboard"), file, line);
    return windows.first();
}

// Each row of a grid, its columns joined by "|".
QStringList GridRows(const Driver &clerk)
{
    // Reads the model behind the view, so the texts do not depend on scrolling or column widths. A
    // null or empty cell becomes an empty string, seen as two bars in a row, as in "|4.5||5".
    const QAbstractItemModel *model = clerk.find<QTableView>("DataGrid1")->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column)
            texts.append(model->index(row, column).data().toString());
        rows.append(texts.join(u'|'));
    }
    return rows;
}

// The texts of the named boxes in the order given, joined by "|". Empty boxes still count, so four
// empty ones give "|||".
QString Texts(const Driver &clerk, std::initializer_list<const char *> boxes)
{
    QStringList texts;
    for (const char *box : boxes)
        texts.append(clerk.find<QLineEdit>(box)->text());
    return texts.join(u'|');
}

// Types the key into the box and presses Enter, as the clerk or a barcode scanner does.
void Enter(const Driver &clerk, const char *box, const QString &key)
{
    // The box gets the focus before the typing, because the rental step goes on with whatever
    // widget has the focus after Enter.
    clerk.find<QLineEdit>(box)->setFocus();
    clerk.retype(box, key);
    clerk.press(box, Qt::Key_Return);
}

// The statistic for a day: today's through "本日统计", another chosen by hand.
void Count(const Driver &clerk, const char *option, const QDate &day)
{
    // Two choices are made before the count is started: the option passed in picks the kind of
    // statistic, Option4 or Option5 its period.
    clerk.click(option);
    // Which branch runs depends on SetToday. 5 March is counted through Option4 while it is the
    // current day, and through Option5 once the day has moved to 8 March.
    if (day == Today()) {
        clerk.click("Option4");
    } else {
        clerk.click("Option5");
        // The lists are matched by plain numbers without leading zeros: 5 March 2024 is chosen as
        // "2024", "3" and "5".
        clerk.choose("ComboYear", QString::number(day.year()));
        clerk.choose("ComboMonth", QString::number(day.month()));
        clerk.choose("ComboDay", QString::number(day.day()));
    }
    clerk.click("CmdTongJi");
}

// The four sums under the income statistic: rent, registration payments, cash and recharges, and
// the total of the second and third.
QString Totals(const Driver &clerk)
{
    return Texts(clerk, {"Text1", "Text2", "Text3", "Text4"});
}

}

// The counter end to end on one database, through the main window's menus:
// a member registers, rents two titles, returns one three days later paying some
// cash, recharges, and the statistics show every row and every amount.
class TestCounter : public QObject
{
    Q_OBJECT

private slots:
    // With blocking off, triggering a menu item returns to the test while the opened window is
    // still up, so the test can work in it.
    void initTestCase() { WindowOpener::SetBlocking(false); }
    // Runs after a failed test function too, so windows left open by an early return do not reach
    // the next one.
    void cleanup() { DeleteAllWindows(); }

    // Transaction numbers run on through the whole test: 1 is the registration, 2 and 3 are the
    // rentals. The return rewrites number 2 instead of adding a row, so the recharge gets number
    // 4.
    void aMemberRegistersRentsReturnsRechargesAndIsCounted()
    {
        TestShop shop;
        // These figures carry all later amounts: 1.5 rent a day, a fee of 10 and at most 3 titles
        // out at once.
        shop.exec(u"insert into 会员类型 (编号, 会员类型, 每日租金, 注册费用, 可借数量) values (1, '普通会员', 1.5, 10, 3)"_s);
        // One copy of the first title and two of the second, so that renting one of each leaves
        // different stocks, 0 and 1.
        shop.exec(u"insert into 碟片 (碟片编号, 片名, 拼音简码, 主演, 语言, 类别, 价格, 库存数量, 供货商, 入库日期) values "
                  "('DP000001', '星球大战', 'XQDZ', '马克', '英语', '科幻', 20, 1, '东方音像', '2024-01-01'), "
                  "('DP000002', '电影', 'DY', '周星驰', '国语', '喜剧', 20, 2, '东方音像', '2024-01-01')"_s);
        // Every window dates what it stores by the program's day.
        const QDate rentDay(2024, 3, 5);
        // Three days at 1.5 make the rent of 4.5 expected at the return.
        const QDate returnDay = rentDay.addDays(3);
        const QString rented = DateText(rentDay);
        const QString returned = DateText(returnDay);
        SetToday(rentDay);
        MDIMain *main = LogIn(u"admin"_s, u"secret"_s);
        // The steps below dereference the main window, so a failed login has to end the test here.
        QVERIFY(main);

        // Registered with 50, of which the type's fee 10 is taken: 40 on the account.
        Driver(*main).trigger("TjHuiyuan");
        {
            const Driver clerk(*Opened<FrmTjHuiyuan>());
            clerk.type("TxtName", u"李娜"_s);
            clerk.type("TxtZhuzhi", u"解放大道66号"_s);
            clerk.type("TxtTel", u"13800000003"_s);
            // Option2 is the sex 女 in this window, as the stored row shows. In the return and
            // statistics windows the same name stands for other choices.
            clerk.click("Option2");
            clerk.choose("ComboxLeiXing", u"普通会员"_s);
            clerk.retype("ComboHuiFei", u"50"_s);
            clerk.click("Command2");
        }
        QCOMPARE(shop.messages.texts(), QStringList{u"会员添加成功！\r\n此会员的编号为HY000001\r\n姓名为李娜"_s});
        // The account holds 50 - 10 = 40, and the number of titles out starts at 0.
        QCOMPARE(shop.rows(u"select * from 会员"_s),
                 QStringList{u"HY000001|李娜|女|普通会员|解放大道66号|13800000003|40|0|"_s + rented});
        // The transaction records the full payment of 50, not the 40 credited.
        QCOMPARE(shop.rows(u"select * from 交易"_s),
                 QStringList{u"JY00000001|HY000001|NULL|NULL|NULL|NULL|NULL|50|NULL|"_s + rented + u"|注册"_s});
        // Finishes the pending deletes of the closed window before the next menu item opens
        // another.
        FlushDeletes();

        // Two titles rented with the keyboard alone.
        shop.messages.clear();
        Driver(*main).trigger("Chuzu");
        {
            auto *window = Opened<FrmChuZu>();
            const Driver clerk(*window);
            Enter(clerk, "TxtWords", u"HY000001"_s);
            // Balance 40, no titles out, 3 still allowed, 1.5 a day.
            QCOMPARE(Texts(clerk, {"TxtHyBianHao", "TxtHyXingMing", "TxtHySex", "TxtHyLeixing", "TxtHyJinE",
                                   "TxtJyShuLiang", "TxtKjShuLiang", "TxtZujin"}),
                     u"HY000001|李娜|女|普通会员|40|0|3|1.5"_s);
            // Typed in lower case although the title's code is stored as XQDZ: the search has to
            // ignore case.
            Enter(clerk, "TxtKeyWords", u"xqdz"_s);
            // This Enter goes to the widget that the search left the focus on, not to a named
            // button. It proves that renting needs no mouse.
            PressKey(QApplication::focusWidget(), Qt::Key_Return);
            Enter(clerk, "TxtKeyWords", u"dy"_s);
            PressKey(QApplication::focusWidget(), Qt::Key_Return);
            // Two titles out leave 3 - 2 = 1, the second title's stock fell from 2 to 1, and the
            // window already offers the next free number, 4.
            QCOMPARE(Texts(clerk, {"TxtJyShuLiang", "TxtKjShuLiang", "TxtBianhao", "TxtShuLiang", "TxtJyBianHao",
                                   "TxtDate"}),
                     u"2|1|DP000002|1|JY00000004|"_s + rented);
            clerk.click("CmdExit");
        }
        QCOMPARE(shop.messages.texts(), (QStringList{u"碟片出租成功！\r\n此碟片的编号为DP000001\r\n片名为《星球大战》"_s,
                                                     u"碟片出租成功！\r\n此碟片的编号为DP000002\r\n片名为《电影》"_s}));
        // Ordering by rowid gives the rows in the order they were inserted, so the comparison is
        // stable.
        QCOMPARE(shop.rows(u"select * from 交易 where 备注 = '租出' order by rowid"_s),
                 (QStringList{u"JY00000002|HY000001|DP000001|"_s + rented + u"|1.5|NULL|NULL|NULL|NULL|NULL|租出"_s,
                              u"JY00000003|HY000001|DP000002|"_s + rented + u"|1.5|NULL|NULL|NULL|NULL|NULL|租出"_s}));
        QCOMPARE(shop.rows(u"select 碟片编号, 库存数量, 借出次数 from 碟片 order by rowid"_s),
                 (QStringList{u"DP000001|0|1"_s, u"DP000002|1|1"_s}));
        QCOMPARE(shop.scalar(u"select 借阅数量 from 会员"_s).toInt(), 2);
        FlushDeletes();

        // Both are out today.
        shop.messages.clear();
        Driver(*main).trigger("Jychaxun");
        {
            auto *window = Opened<FrmTongJi>();
            const Driver clerk(*window);
            // The program's day is still the rental day, so this goes through Option4.
            Count(clerk, "Option1", rentDay);
            QCOMPARE(GridRows(clerk),
                     (QStringList{u"JY00000002|HY000001|李娜|DP000001|星球大战|1.5|"_s + rented,
                                  u"JY00000003|HY000001|李娜|DP000002|电影|1.5|"_s + rented}));
            QCOMPARE(clerk.find<QLabel>("Label10")->text(), u"共找到 2 条记录"_s);
            window->close();
        }
        QVERIFY(shop.messages.isEmpty());
        FlushDeletes();

        // Three days later the first comes back: 4.5 rent, 5 paid in cash.
        SetToday(returnDay);
        // The messages need no clearing first: the statistics block has just shown that there are
        // none.
        Driver(*main).trigger("GuiHuan");
        {
            auto *window = Opened<FrmGuiHuan>();
            const Driver clerk(*window);
            Enter(clerk, "TxtWords", u"HY000001"_s);
            // The member's first rental is filled in: 3 days at 1.5 are 4.5, and 40 - 4.5 leaves
            // 35.5.
            QCOMPARE(Texts(clerk, {"TxtJyBianHao", "TxtBianhao", "TxtPianming", "TxtZujin", "TxtDate", "TxtGhDate",
                                   "TxtHyJinE", "TxtTianShu", "TxtYfZuJin", "TxtYuE"}),
                     u"JY00000002|DP000001|星球大战|1.5|"_s + rented + u'|' + returned + u"|40|3|4.5|35.5"_s);
            clerk.click("Option2");
            clerk.retype("TxtXianJin", u"5"_s);
            // The cash goes onto the account and the rent comes off it: 40 + 5 - 4.5 = 40.5.
            QCOMPARE(Texts(clerk, {"TxtYuE"}), u"40.5"_s);
            clerk.click("CmdGuiHuan");
            // The window stays open for further returns, with the second title still listed.
            QCOMPARE(clerk.find<QTableView>("DataGrid1")->model()->rowCount(), 1);
            clerk.click("CmdExit");
        }
        QCOMPARE(shop.messages.texts(), QStringList{u"碟片归还成功！"_s});
        // The rental's own row now carries the return date, the rent of 4.5, the cash of 5 and the
        // note 归还.
        QCOMPARE(shop.rows(u"select * from 交易 where 交易编号 = 'JY00000002'"_s),
                 QStringList{u"JY00000002|HY000001|DP000001|"_s + rented + u"|1.5|"_s + returned + u"|4.5|NULL|5|"_s
                             + returned + u"|归还"_s});
        QCOMPARE(shop.rows(u"select 帐户余额, 借阅数量 from 会员"_s), QStringList{u"40.5|1"_s});
        // The copy is back in stock, while the count of lendings stays at 1.
        QCOMPARE(shop.rows(u"select 碟片编号, 库存数量, 借出次数 from 碟片 order by rowid"_s),
                 (QStringList{u"DP000001|1|1"_s, u"DP000002|1|1"_s}));
        FlushDeletes();

        // A recharge of 30 on the day of the return.
        shop.messages.clear();
        Driver(*main).trigger("chongzhi");
        {
            const Driver clerk(*Opened<FrmHyChongZhi>());
            // The digits alone are enough to find HY000001.
            clerk.type("TxtKeyWords", u"000001"_s);
            clerk.click("CmdSouSuo");
            clerk.type("TxtJinE", u"30"_s);
            clerk.click("CmdChongZhi");
            clerk.click("CmdExit");
        }
        QCOMPARE(shop.messages.texts(),
                 QStringList{u"会员冲值成功！\r\n此会员的编号为HY000001\r\n姓名为李娜\r\n冲值30元"_s});
        // 40.5 + 30 = 70.5.
        QCOMPARE(shop.scalar(u"select 帐户余额 from 会员"_s).toString(), u"70.5"_s);
        QCOMPARE(shop.rows(u"select * from 交易 where 交易编号 = 'JY00000004'"_s),
                 QStringList{u"JY00000004|HY000001|NULL|NULL|NULL|NULL|NULL|NULL|30|"_s + returned + u"|冲值"_s});
        FlushDeletes();

        // The income of each day; the rent is not counted as income.
        shop.messages.clear();
        Driver(*main).trigger("Jychaxun");
        {
            auto *window = Opened<FrmTongJi>();
            const Driver clerk(*window);
            Count(clerk, "Option3", returnDay);
            QCOMPARE(GridRows(clerk), (QStringList{u"JY00000002|HY000001|李娜|归还|"_s + returned + u"|4.5||5"_s,
                                                   u"JY00000004|HY000001|李娜|冲值|"_s + returned + u"|||30"_s}));
            // Rent 4.5, no registrations, 5 cash + 30 recharge = 35, and a total of 35 that leaves
            // the rent out.
            QCOMPARE(Totals(clerk), u"4.5|0|35|35"_s);
            QCOMPARE(clerk.find<QLabel>("Label10")->text(), u"共找到 2 条记录"_s);

            // The rental day now lies in the past, so it is chosen by year, month and day.
            Count(clerk, "Option3", rentDay);
            QCOMPARE(GridRows(clerk), QStringList{u"JY00000001|HY000001|李娜|注册|"_s + rented + u"||50|"_s});
            QCOMPARE(Totals(clerk), u"0|50|0|50"_s);
            QCOMPARE(clerk.find<QLabel>("Label10")->text(), u"共找到 1 条记录"_s);

            Count(clerk, "Option2", returnDay);
            QCOMPARE(GridRows(clerk), QStringList{u"JY00000002|HY000001|李娜|DP000001|星球大战|1.5|"_s + rented + u'|'
                                                  + returned + u"|4.5"_s});
            // The sums belong to the income statistic and must be blank here, although the count
            // before had filled them.
            QCOMPARE(Totals(clerk), u"|||"_s);

            // The returned title has left the rentals of its day.
            Count(clerk, "Option1", rentDay);
            QCOMPARE(GridRows(clerk), QStringList{u"JY00000003|HY000001|李娜|DP000002|电影|1.5|"_s + rented});
            // Shows that the message checked next comes from the empty count alone.
            QVERIFY(shop.messages.isEmpty());
            Count(clerk, "Option1", returnDay);
            QCOMPARE(shop.messages.texts(), QStringList{u"此时间段没有碟片出租！"_s});
            // Nothing was rented on the return day, and the label still carries the 1 of the count
            // before.
            QCOMPARE(clerk.find<QLabel>("Label10")->text(), u"共找到 1 条记录"_s);
            window->close();
        }
    }
};

REGISTER_TEST(TestCounter)
#include "tst_counter.moc"
