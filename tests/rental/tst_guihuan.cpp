/*
 * Drives the return window through its widgets and checks the amounts shown, the messages and the
 * stored rows. A test stores open rentals with addRentals, sets the day, opens a Window, and picks
 * a rental by member number, disc number or grid row. The window then shows days, rent and the
 * balance after it, and CmdGuiHuan or a confirmed Enter stores the return. The sum behind most of
 * the expected numbers is balance - days * daily rent + cash, counted from 2024-03-01 with at
 * least one day. Refusals are checked by comparing the tables before and after.
 */
#include "FrmGuiHuan.h"
#include "appinfo.h"
#include "drivers.h"
#include "rentalshop.h"
#include "testmain.h"
#include "today.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// Shown when the balance after rent and cash would not be above 0. A balance of exactly 0 is
// refused as well.
const QString TooLow = u"该用户余额不足，请续费！"_s;
// Shown when the cash text is not a plain amount. The message also states the range and the number
// of decimals accepted.
const QString CashRule = u"“现金支付”必须是 0 到 1000000 之间的数字，最多两位小数"_s;

// Members of one type with their balance, each with one disc out since 2024-03-01 at
// the given daily rent.
void addRentals(const TestShop &shop, const QList<std::pair<double, double>> &balanceAndRent)
{
    // The type's own rate is 2 a day, but each rental below records a rate of its own, and the
    // tests that use another rate depend on the difference.
    AddType(shop, u"普通会员"_s, 2, 3);
    // Two copies are on the shelf besides those rented out, so one return has to bring the stock
    // to 3.
    AddDisc(shop, u"DP000001"_s, u"星球大战"_s, u"XQDZ"_s, 2, u"马克"_s);
    int n = 0;
    for (const auto &[balance, rent] : balanceAndRent) {
        ++n;
        // Pads with zeros to six digits in base 10: n = 1 gives HY000001, and below, with eight
        // digits, JY00000001. Entry n of the list is therefore always member n with rental n.
        const QString member = u"HY%1"_s.arg(n, 6, 10, QLatin1Char('0'));
        // The last 1 is the count of discs out. It has to match the single rental added next,
        // because a return lowers it to 0.
        AddMember(shop, member, u"会员"_s + QString::number(n), u"普通会员"_s, balance, 1);
        AddRental(shop, u"JY%1"_s.arg(n, 8, 10, QLatin1Char('0')), member, u"DP000001"_s, u"2024-03-01"_s, rent);
    }
}

// Asked on Enter in the grid or the cash box, about the rental of DP000001 shown.
QString ReturnQuestion(const QString &member)
{
    return u"归还此碟片吗？\r\n此碟片的编号为DP000001\r\n片名为《星球大战》\r\n会员编号为"_s + member;
}

// The return form with its driver. The unnamed namespace lets this type share its name with the
// helper of the rent tests. In a test it is declared after the TestShop, so that the form goes
// before its data does.
struct Window
{
    FrmGuiHuan form;
    // Built from form, so it must stay declared below it.
    Driver clerk{form};

    Window()
    {
        form.show();
        // Focus and key tests need the active window, so a window that does not get there ends the
        // whole program rather than one check.
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the return window did not show");
    }
    QString text(const char *box) const { return clerk.find<QLineEdit>(box)->text(); }
    QTableView *grid() const { return clerk.find<QTableView>("DataGrid1"); }

    void search(const QString &key) const
    {
        clerk.find<QLineEdit>("TxtWords")->setFocus();
        clerk.retype("TxtWords", key);
        clerk.press("TxtWords", Qt::Key_Return);
    }
    void payCash(const QString &cash) const
    {
        // The cash box is disabled under account payment, so cash has to be chosen before anything
        // can be typed. If it is chosen already, the click is left out.
        if (!clerk.find<QRadioButton>("Option2")->isChecked())
            clerk.click("Option2");
        clerk.retype("TxtXianJin", cash);
    }
    // Days, rent due and the balance after.
    QString amounts() const { return text("TxtTianShu") + u'|' + text("TxtYfZuJin") + u'|' + text("TxtYuE"); }
    // Fourteen boxes, so thirteen bars when nothing is chosen. The cash box and the date of return
    // are left out, because they hold a value even when no rental is shown.
    QString allFields() const
    {
        QStringList texts;
        for (const char *box : {"TxtJyBianHao", "TxtHyBianHao", "TxtHyXingMing", "TxtHyLeixing", "TxtYuE", "TxtHySex",
                                "TxtHyJinE", "TxtBianhao", "TxtPianming", "TxtZhuyan", "TxtDate", "TxtZujin",
                                "TxtTianShu", "TxtYfZuJin"})
            texts.append(text(box));
        return texts.join(u'|');
    }
    // Looks at the option and at the box together, since the form must switch both when it changes
    // the kind of payment.
    bool payingCash() const
    {
        return clerk.find<QRadioButton>("Option2")->isChecked() && clerk.find<QLineEdit>("TxtXianJin")->isEnabled();
    }
};

}

// Each private slot is a test with a TestShop of its own, so no rental carries over to the next
// test. The _data slots supply rows for the slot they are named after.
class TestGuiHuan : public QObject
{
    Q_OBJECT

private slots:
    void theFormAsItLoads()
    {
        TestShop shop;
        SetToday(QDate(2024, 3, 5));
        Window w;
        QCOMPARE(w.form.windowTitle(), u"音像归还"_s);
        QCOMPARE(w.text("TxtGhDate"), u"2024-03-05"_s);
        QCOMPARE(w.text("TxtXianJin"), u"0"_s);
        QVERIFY(!w.clerk.find<QLineEdit>("TxtXianJin")->isEnabled());
        QVERIFY(w.clerk.find<QRadioButton>("Option1")->isChecked());
        QCOMPARE(w.clerk.find<QRadioButton>("Option1")->text(), u"账户支付"_s);
        QCOMPARE(w.clerk.find<QRadioButton>("Option2")->text(), u"现金支付"_s);
        QVERIFY(w.clerk.find<QPushButton>("CmdHySouSuo")->isDefault());
        // The number of the rental is shown, never typed: a return cannot renumber it.
        QVERIFY(w.clerk.find<QLineEdit>("TxtJyBianHao")->isReadOnly());
        // The rental, member, disc and computed fields are for display only. The search key and
        // the cash are what the clerk types.
        for (const char *box : {"TxtHyBianHao", "TxtHyXingMing", "TxtHyJinE", "TxtYuE", "TxtBianhao", "TxtPianming",
                                "TxtZhuyan", "TxtZujin", "TxtDate", "TxtGhDate", "TxtTianShu", "TxtYfZuJin"})
            QVERIFY2(w.clerk.find<QLineEdit>(box)->isReadOnly(), box);
        // The last column tells whether the label is bold. The number of spaces inside a label is
        // part of the text compared.
        const struct { const char *label; const char *text; const char *box; bool bold; } labels[] = {
            {"LabelJyBianHao", "交易编号:", "TxtJyBianHao", false}, {"LabelPianming", "片    名:", "TxtPianming", false},
            {"LabelYuE", "余额:", "TxtYuE", false},           {"LabelGhDate", "归还时间:", "TxtGhDate", true},
            {"LabelTianShu", "租借天数:", "TxtTianShu", true}, {"LabelXianJin", "现金支付:", "TxtXianJin", true},
        };
        for (const auto &label : labels) {
            auto *shown = w.clerk.find<QLabel>(label.label);
            QCOMPARE(shown->text(), QString::fromUtf8(label.text));
            QCOMPARE(shown->buddy(), w.clerk.find<QLineEdit>(label.box));
            QCOMPARE(shown->font().bold(), label.bold);
        }
    }

    void theSearchListsTheOpenRentalsOfTheMembersFound()
    {
        TestShop shop;
        SetToday(QDate(2024, 3, 5));
        addRentals(shop, {{20, 2}, {30, 1.5}});
        // HY000012 is chosen for the keys below: it contains 00001 (HY0, 00001, 2) but neither 002
        // nor HY00000.
        AddMember(shop, u"HY000012"_s, u"赵磊"_s, u"普通会员"_s, 9, 1);
        AddRental(shop, u"JY00000003"_s, u"HY000012"_s, u"DP000001"_s, u"2024-03-04"_s, 0.5);
        // Returned already: not listed.
        shop.exec(u"insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 归还日期, 日期, 备注) "
                  "values ('JY00000004', 'HY000002', 'DP000001', '2024-02-01', 1, '2024-02-03', '2024-02-03', '归还')"_s);
        Window w;
        // HY000002 has two transactions, but the one marked 归还 is closed, so only JY00000002 may
        // be listed.
        w.search(u"002"_s);
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(GridColumn(w.grid(), 0), QStringList{u"JY00000002"_s});
        QCOMPARE(ShownColumns(w.grid()), (QList<int>{0, 1, 7, 11, 13}));
        // From the 1st to the 5th is 4 days, at 1.5 a day 6 in rent. The 24 after the type is the
        // balance that would be left, 30 - 6, while the 30 further on is the balance now.
        QCOMPARE(w.allFields(), u"JY00000002|HY000002|会员2|普通会员|24|女|30|DP000001|星球大战|马克|2024-03-01|1.5|4|6"_s);

        w.search(u"HY00000"_s);
        QCOMPARE(GridColumn(w.grid(), 0), (QStringList{u"JY00000001"_s, u"JY00000002"_s}));
        w.search(u"00001"_s);
        QCOMPARE(GridColumn(w.grid(), 0), (QStringList{u"JY00000001"_s, u"JY00000003"_s}));
        w.clerk.clickRow("DataGrid1", 1);
        QCOMPARE(w.text("TxtHyXingMing"), u"赵磊"_s);
        // Rented on the 4th and looked at on the 5th: 1 day at 0.5, which leaves 9 - 0.5 = 8.5.
        QCOMPARE(w.amounts(), u"1|0.5|8.5"_s);
    }

    // A whole member number finds that member's rentals only; any other text is a part
    // of a number, found wherever it is contained, letter case ignored.
    void aWholeNumberIsThatMembersOnly_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("a whole number") << u"HY000001"_s << QStringList{u"JY00000001"_s};
        // Small letters do not make a whole number, so this falls back to the search by part,
        // which ignores case and also finds HY0000012.
        QTest::newRow("in small letters") << u"hy000001"_s << QStringList{u"JY00000001"_s, u"JY00000002"_s};
        QTest::newRow("a part") << u"HY00000"_s << QStringList{u"JY00000001"_s, u"JY00000002"_s};
        // The longer number holds HY000001 but is itself a member's number, so only its own rental
        // is found.
        QTest::newRow("a number written elsewhere") << u"HY0000012"_s << QStringList{u"JY00000002"_s};
    }
    void aWholeNumberIsThatMembersOnly()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, found);
        TestShop shop;
        addRentals(shop, {{20, 2}});
        // A number that holds another: from a file that another program numbered.
        AddMember(shop, u"HY0000012"_s, u"赵磊"_s, u"普通会员"_s, 9, 1);
        AddRental(shop, u"JY00000002"_s, u"HY0000012"_s, u"DP000001"_s, u"2024-03-04"_s, 0.5);
        Window w;
        w.search(key);
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(GridColumn(w.grid(), 0), found);
    }

    void aSearchThatFindsNothingKeepsTheFields_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("no such member") << u"HY9"_s;
        QTest::newRow("quotes") << u"' \""_s;
        QTest::newRow("statement text") << u"'; delete from 交易; --"_s;
    }

    void aSearchThatFindsNothingKeepsTheFields()
    {
        QFETCH(QString, key);
        TestShop shop;
        addRentals(shop, {{20, 2}});
        Window w;
        // Fills the fields first, so that the failing search has something it could wrongly clear.
        w.search(u"001"_s);
        const QString shown = w.allFields();
        w.search(key);
        QCOMPARE(shop.messages.texts(), QStringList{u"没有找到你要的相关记录"_s});
        QCOMPARE(shop.messages.last().title, u"碟片检索"_s);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Information);
        // The member fields survive a failed search here, unlike in the rent window. The return
        // button still works on the rental they show, although the grid is empty.
        QCOMPARE(w.allFields(), shown);
        QCOMPARE(w.grid()->model()->rowCount(), 0);
        QCOMPARE(shop.scalar(u"select count(*) from 交易"_s).toInt(), 1);
    }

    void wildcardsTypedAreWildcards()
    {
        TestShop shop;
        addRentals(shop, {{20, 2}, {30, 2}});
        Window w;
        w.search(u"%"_s);
        QCOMPARE(GridColumn(w.grid(), 0), (QStringList{u"JY00000001"_s, u"JY00000002"_s}));
        // Five free characters between HY and 2, which fits HY000002 and not HY000001.
        w.search(u"HY_____2"_s);
        QCOMPARE(GridColumn(w.grid(), 0), QStringList{u"JY00000002"_s});
        QVERIFY(shop.messages.isEmpty());
    }

    void aKeyMustBeGiven_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << QString();
        QTest::newRow("the prompt") << u"关键词"_s;
    }

    void aKeyMustBeGiven()
    {
        QFETCH(QString, key);
        TestShop shop;
        Window w;
        // The shop holds no rentals here. The one message asks for a number, so the key is refused
        // before a search could report that nothing was found.
        w.search(key);
        QCOMPARE(shop.messages.texts(), QStringList{u"请输入用户编号！"_s});
        QCOMPARE(shop.messages.last().title, u"用户搜索"_s);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
    }

    void theDaysAndTheRent_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("amounts");
        // The count never goes below 1: the same day would be 0 days and is charged as 1, which
        // gives 2 in rent and 20 - 2 = 18 left.
        QTest::newRow("the same day") << QDate(2024, 3, 1) << u"1|2|18"_s;
        QTest::newRow("the day after") << QDate(2024, 3, 2) << u"1|2|18"_s;
        QTest::newRow("four days after") << QDate(2024, 3, 5) << u"4|8|12"_s;
        // A day before the rental gives a negative difference, and this too is charged as one day
        // instead of adding money to the account.
        QTest::newRow("rented after today") << QDate(2024, 2, 20) << u"1|2|18"_s;
    }

    void theDaysAndTheRent()
    {
        QFETCH(QDate, today);
        QFETCH(QString, amounts);
        TestShop shop;
        addRentals(shop, {{20, 2}});
        SetToday(today);
        Window w;
        w.search(u"HY000001"_s);
        QCOMPARE(w.amounts(), amounts);
    }

    // The rate recorded at the rental, not the type's rate now.
    void theRentIsTheRateOfTheRental()
    {
        TestShop shop;
        addRentals(shop, {{20, 1.5}});
        // Changes the type's rate after the rental. At 9 a day the rent would be 27; the recorded
        // 1.5 for 3 days gives 4.5 and leaves 15.5.
        shop.exec(u"update 会员类型 set 每日租金 = 9"_s);
        SetToday(QDate(2024, 3, 4));
        Window w;
        w.search(u"HY000001"_s);
        QCOMPARE(w.amounts(), u"3|4.5|15.5"_s);
        QCOMPARE(w.text("TxtZujin"), u"1.5"_s);
    }

    void theBalanceMustStayAboveZero_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QDate>("today");
        // The balance shown right after the refusal, with the cash at 0. The next columns are the
        // cash that brings it to exactly 0, the cash finally paid, and the balance that leaves.
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("exactCash");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("after");
        // Five days at 2 make 10, the whole balance. No cash is needed to reach 0, yet 0 is
        // refused, so some cash has to be added.
        QTest::newRow("balance 10, rent 10, cash 5")
            << 10.0 << 2.0 << QDate(2024, 3, 6) << u"0"_s << u"0"_s << u"5"_s << u"5"_s;
        // Two days at 2 make 4 with nothing in the account: -4 at first, 0 with cash 4 and 1 with
        // cash 5.
        QTest::newRow("balance 0, rent 4, cash 5")
            << 0.0 << 2.0 << QDate(2024, 3, 3) << u"-4"_s << u"4"_s << u"5"_s << u"1"_s;
        // In binary floating point 3 * 0.7 comes out slightly below 2.1, so a plain subtraction
        // leaves a tiny amount above 0 and the refusal would be missed. The form has to treat this
        // balance as exactly 0.
        QTest::newRow("balance 2.1, rent 0.7 for 3 days, cash 0.01")
            << 2.1 << 0.7 << QDate(2024, 3, 4) << u"0"_s << u"0"_s << u"0.01"_s << u"0.01"_s;
    }

    // Refused with account payment and switched to cash with 0; cash that makes up the
    // rent exactly leaves the account at 0 and is refused too; a little more goes through.
    void theBalanceMustStayAboveZero()
    {
        QFETCH(double, balance);
        QFETCH(double, rate);
        QFETCH(QDate, today);
        QFETCH(QString, refused);
        QFETCH(QString, exactCash);
        QFETCH(QString, cash);
        QFETCH(QString, after);
        TestShop shop;
        addRentals(shop, {{balance, rate}});
        SetToday(today);
        Window w;
        w.search(u"HY000001"_s);
        const QString rent = w.text("TxtYfZuJin");
        // Both tables in full, joined into one list, so that a change in any column of a
        // transaction or a member shows up after the refusals.
        const QStringList before = shop.rows(u"select * from 交易"_s) + shop.rows(u"select * from 会员"_s);

        w.clerk.click("CmdGuiHuan");
        QCOMPARE(shop.messages.texts(), QStringList{TooLow});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        // The refusal also switches the form to cash, so the clerk can type the missing amount
        // straight away.
        QVERIFY(w.payingCash());
        QCOMPARE(w.text("TxtXianJin"), u"0"_s);
        QCOMPARE(w.text("TxtYuE"), refused);

        shop.messages.clear();
        // Cash is selected already at this point, so payCash only retypes the amount.
        w.payCash(exactCash);
        QCOMPARE(w.text("TxtYuE"), u"0"_s);
        w.clerk.click("CmdGuiHuan");
        QCOMPARE(shop.messages.texts(), QStringList{TooLow});
        QCOMPARE(shop.rows(u"select * from 交易"_s) + shop.rows(u"select * from 会员"_s), before);

        shop.messages.clear();
        w.payCash(cash);
        QCOMPARE(w.text("TxtYuE"), after);
        w.clerk.click("CmdGuiHuan");
        QCOMPARE(shop.messages.texts(), QStringList{u"碟片归还成功！"_s});
        QCOMPARE(shop.messages.last().title, u"系统提示"_s);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        const QString day = today.toString(u"yyyy-MM-dd"_s);
        // The stored row must carry the day twice, the mark 归还, the rent as it was shown before
        // the return, and the cash as typed.
        QCOMPARE(shop.rows(u"select 归还日期, 日期, 备注, 交纳租金, 交纳会费 from 交易"_s),
                 QStringList{day + u'|' + day + u"|归还|"_s + rent + u'|' + cash});
        // The balance stored equals the one that was shown, and the only disc out has been taken
        // off the member's count.
        QCOMPARE(shop.rows(u"select 帐户余额, 借阅数量 from 会员"_s), QStringList{after + u"|0"_s});
        QCOMPARE(shop.scalar(u"select 库存数量 from 碟片"_s).toInt(), 3);

        // Nothing is chosen any more, and account payment is back.
        QCOMPARE(w.grid()->model()->rowCount(), 0);
        // The return empties all fourteen fields, so a second click cannot work on the same rental
        // again.
        QCOMPARE(w.allFields(), u"|||||||||||||"_s);
        QVERIFY(!w.payingCash());
        QCOMPARE(w.text("TxtXianJin"), u"0"_s);
    }

    // The number box takes no typing, and the return closes the rental the fields show,
    // under its own number: also after a search that found nothing, which leaves the
    // fields as they were and the grid empty.
    void aReturnClosesTheRentalShownUnderItsNumber()
    {
        TestShop shop;
        addRentals(shop, {{20, 2}, {30, 2}});
        SetToday(QDate(2024, 3, 5));
        Window w;
        w.search(u"HY"_s);
        w.clerk.clickRow("DataGrid1", 1);
        QCOMPARE(w.text("TxtJyBianHao"), u"JY00000002"_s);
        auto *number = w.clerk.find<QLineEdit>("TxtJyBianHao");
        number->setFocus();
        // Neither key may change the box: the return looks the rental up under this number, and an
        // edited one could close another rental.
        PressKey(number, Qt::Key_Backspace);
        TypeText(number, u"1"_s);
        QCOMPARE(w.text("TxtJyBianHao"), u"JY00000002"_s);

        // Empties the grid while the fields go on showing JY00000002. The return below must go by
        // the fields and not by a grid row.
        w.search(u"HY9"_s);
        QCOMPARE(w.grid()->model()->rowCount(), 0);
        shop.messages.clear();
        w.clerk.click("CmdGuiHuan");
        QCOMPARE(shop.messages.texts(), QStringList{u"碟片归还成功！"_s});
        QCOMPARE(shop.rows(u"select 交易编号, 会员编号, 备注 from 交易 order by rowid"_s),
                 (QStringList{u"JY00000001|HY000001|租出"_s, u"JY00000002|HY000002|归还"_s}));
        // Only the rental shown is charged: 30 - 4 * 2 = 22 with no disc left out, while HY000001
        // keeps its 20 and its disc.
        QCOMPARE(shop.rows(u"select 会员编号, 帐户余额, 借阅数量 from 会员 order by rowid"_s),
                 (QStringList{u"HY000001|20|1"_s, u"HY000002|22|0"_s}));
    }

    void accountPaymentPutsTheCashBackToZero()
    {
        TestShop shop;
        addRentals(shop, {{20, 2}});
        SetToday(QDate(2024, 3, 5));
        Window w;
        w.search(u"HY000001"_s);
        w.payCash(u"3"_s);
        // 20 less 8 rent plus 3 cash. Going back to account payment below must take the 3 out
        // again and give 12.
        QCOMPARE(w.text("TxtYuE"), u"15"_s);
        w.clerk.click("Option1");
        QCOMPARE(w.text("TxtXianJin"), u"0"_s);
        QVERIFY(!w.clerk.find<QLineEdit>("TxtXianJin")->isEnabled());
        QCOMPARE(w.text("TxtYuE"), u"12"_s);
    }

    // Cash typed and then another row chosen, or Enter pressed (which asks about the
    // rental picked and is answered 否): the balance shown and stored still takes the
    // cash in.
    void theCashIsPartOfTheBalanceWhateverIsShownAfterIt()
    {
        TestShop shop;
        addRentals(shop, {{20, 2}, {30, 1}});
        SetToday(QDate(2024, 3, 5));
        Window w;
        w.search(u"HY"_s);
        w.payCash(u"5"_s);
        QCOMPARE(w.text("TxtYuE"), u"17"_s);
        w.clerk.clickRow("DataGrid1", 1);
        QCOMPARE(w.text("TxtHyBianHao"), u"HY000002"_s);
        // The cash stays in its box when another row is picked and counts for the new rental: 30 -
        // 4 * 1 + 5 = 31.
        QCOMPARE(w.text("TxtYuE"), u"31"_s);
        // The answer is set before the key press because the question comes up while that key is
        // being handled.
        shop.messages.answer(MessageBox::Answer::No);
        PressKey(w.clerk.find<QLineEdit>("TxtXianJin"), Qt::Key_Return);
        QCOMPARE(shop.messages.texts(), QStringList{ReturnQuestion(u"HY000002"_s)});
        QCOMPARE(w.text("TxtHyBianHao"), u"HY000002"_s);
        QCOMPARE(w.text("TxtXianJin"), u"5"_s);
        QCOMPARE(w.text("TxtYuE"), u"31"_s);
        // The button returns the rental without a question; only Enter asks first. That is why no
        // second answer is set here.
        w.clerk.click("CmdGuiHuan");
        QCOMPARE(shop.rows(u"select 会员编号, 帐户余额 from 会员 order by rowid"_s),
                 (QStringList{u"HY000001|20"_s, u"HY000002|31"_s}));
        // Rent and cash are stored in separate columns, 4 and 5, and the account receives only the
        // difference.
        QCOMPARE(shop.rows(u"select 交易编号, 交纳租金, 交纳会费 from 交易 where 备注 = '归还'"_s),
                 QStringList{u"JY00000002|4|5"_s});
    }

    // Enter where the picked rental is worked on asks to return that one: no search
    // runs again and the pick stays, also with cash typed.
    void enterOnAPickedRentalAsksToReturnIt_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("cash");
        // Expected number, rent and cash of the closed rental. Four days at 2 make 8 in each row,
        // and the cash is 0 unless some was typed.
        QTest::addColumn<QString>("stored");
        QTest::newRow("the grid") << u"DataGrid1"_s << QString() << u"JY00000003|8|0"_s;
        QTest::newRow("the cash box") << u"TxtXianJin"_s << u"5"_s << u"JY00000003|8|5"_s;
        QTest::newRow("现金支付") << u"Option2"_s << QString() << u"JY00000003|8|0"_s;
    }
    // Picks the last of three rentals so that a repeated search would show, as it would go back to
    // the first row and the question would then name HY000001.
    void enterOnAPickedRentalAsksToReturnIt()
    {
        QFETCH(QString, control);
        QFETCH(QString, cash);
        QFETCH(QString, stored);
        TestShop shop;
        addRentals(shop, {{20, 2}, {30, 2}, {40, 2}});
        SetToday(QDate(2024, 3, 5));
        Window w;
        w.search(u"HY"_s);
        w.clerk.clickRow("DataGrid1", 2);
        // Brings the form into the state the row needs: payCash also selects cash, the Option2 row
        // selects it without an amount, and the grid row stays with account payment.
        if (!cash.isEmpty())
            w.payCash(cash);
        else if (control == u"Option2"_s)
            w.clerk.click("Option2");
        QWidget *focus = w.clerk.find(control.toLatin1().constData());
        focus->setFocus();
        shop.messages.answer(MessageBox::Answer::Yes);
        PressKey(focus, Qt::Key_Return);
        // The order matters: first the question, naming the member picked, and then the success
        // message.
        QCOMPARE(shop.messages.texts(), (QStringList{ReturnQuestion(u"HY000003"_s), u"碟片归还成功！"_s}));
        QCOMPARE(shop.messages.shown().first().buttons, MessageBox::Buttons::YesNo);
        QCOMPARE(shop.rows(u"select 交易编号, 交纳租金, 交纳会费 from 交易 where 备注 = '归还'"_s), QStringList{stored});
        QCOMPARE(GridColumn(w.grid(), 0), (QStringList{u"JY00000001"_s, u"JY00000002"_s}));
        // Ready for the next scan.
        QCOMPARE(QApplication::focusWidget(), w.clerk.find<QLineEdit>("TxtWords"));
        // The old key is selected, so the next scan replaces it.
        QCOMPARE(w.clerk.find<QLineEdit>("TxtWords")->selectedText(), u"HY"_s);
    }

    // Nothing picked: Enter in the grid neither searches nor returns.
    void enterInTheGridWithNothingPickedDoesNothing()
    {
        TestShop shop;
        addRentals(shop, {{20, 2}});
        Window w;
        w.search(u"HY000001"_s);
        // The search had picked the only rental found. Clearing drops that pick, and Enter in the
        // grid must not bring it back or ask about it.
        w.clerk.click("CmdClear");
        w.grid()->setFocus();
        PressKey(w.grid(), Qt::Key_Return);
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(shop.scalar(u"select 备注 from 交易"_s).toString(), u"租出"_s);
    }

    // The clerk has the disc in hand: its number scanned into the member box picks
    // its open rental and the member; Enter returns it.
    void aScannedDiscNumberPicksItsRental()
    {
        TestShop shop;
        addRentals(shop, {{20, 2}, {30, 2}});
        // No copy is on the shelf, so the stock of 1 at the end can come only from this return.
        AddDisc(shop, u"DP000002"_s, u"电影"_s, u"DY"_s, 0);
        AddRental(shop, u"JY00000003"_s, u"HY000002"_s, u"DP000002"_s, u"2024-03-04"_s, 1);
        SetToday(QDate(2024, 3, 5));
        Window w;
        w.clerk.find("TxtWords")->setFocus();
        TypeText(nullptr, u"DP000002"_s);
        PressKey(nullptr, Qt::Key_Return);
        QVERIFY(shop.messages.isEmpty());
        // No member number contains the disc number. The same box therefore also looks up discs,
        // and the single open rental found is picked at once.
        QCOMPARE(GridColumn(w.grid(), 0), QStringList{u"JY00000003"_s});
        QCOMPARE(w.text("TxtJyBianHao"), u"JY00000003"_s);
        QCOMPARE(w.text("TxtHyBianHao"), u"HY000002"_s);
        QCOMPARE(w.text("TxtBianhao"), u"DP000002"_s);
        // With one hit the focus goes to the grid, where the next Enter asks to return the rental,
        // so scan and Enter need no mouse.
        QCOMPARE(QApplication::focusWidget(), w.grid());
        shop.messages.answer(MessageBox::Answer::Yes);
        PressKey(nullptr, Qt::Key_Return);
        QCOMPARE(shop.messages.last().text, u"碟片归还成功！"_s);
        QCOMPARE(shop.rows(u"select 交易编号, 备注 from 交易 order by rowid"_s),
                 (QStringList{u"JY00000001|租出"_s, u"JY00000002|租出"_s, u"JY00000003|归还"_s}));
        QCOMPARE(shop.rows(u"select 库存数量 from 碟片 where 碟片编号 = 'DP000002'"_s), QStringList{u"1"_s});
    }

    // The same title out to several members: their rentals are listed, none is picked
    // until the clerk picks whose disc it is.
    void aDiscOutToSeveralMembersListsTheirRentals()
    {
        TestShop shop;
        addRentals(shop, {{20, 2}, {30, 2}, {40, 2}});
        SetToday(QDate(2024, 3, 5));
        Window w;
        w.search(u"DP000001"_s);
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(GridColumn(w.grid(), 0), (QStringList{u"JY00000001"_s, u"JY00000002"_s, u"JY00000003"_s}));
        // Several members have this title out, and picking the first row unasked could charge the
        // wrong one, so all fields stay empty.
        QCOMPARE(w.allFields(), u"|||||||||||||"_s);
        QCOMPARE(QApplication::focusWidget(), w.grid());
        // Enter with nothing picked must do nothing, not even ask, although the grid has rows and
        // the focus.
        PressKey(w.grid(), Qt::Key_Return);
        QVERIFY(shop.messages.isEmpty());
        // The arrow keys pick.
        PressKey(w.grid(), Qt::Key_Down);
        // No row was current before, so the first Down lands on the first row and not on the
        // second.
        QCOMPARE(w.text("TxtHyBianHao"), u"HY000001"_s);
        PressKey(w.grid(), Qt::Key_Down);
        QCOMPARE(w.text("TxtHyBianHao"), u"HY000002"_s);
        w.clerk.click("CmdGuiHuan");
        QCOMPARE(shop.rows(u"select 交易编号 from 交易 where 备注 = '归还'"_s), QStringList{u"JY00000002"_s});
        QCOMPARE(GridColumn(w.grid(), 0), (QStringList{u"JY00000001"_s, u"JY00000003"_s}));
    }

    void aCashTextThatIsNoPlainAmountIsRefused_data()
    {
        QTest::addColumn<QString>("cash");
        // The balance shown while typing, starting from 20 - 8 = 12. Only the leading number is
        // added: 3元 counts as 3, 1.2.3 as 1.2, and an empty box as 0.
        QTest::addColumn<QString>("shown");
        QTest::newRow("with a unit") << u"3元"_s << u"15"_s;
        QTest::newRow("two points") << u"1.2.3"_s << u"13.2"_s;
        QTest::newRow("a sign") << u"-5"_s << u"7"_s;
        // An empty box shows the same balance as 0 would, but is still refused when the return is
        // stored.
        QTest::newRow("empty") << QString() << u"12"_s;
        QTest::newRow("beyond the limit") << u"2000000"_s << u"2000012"_s;
    }

    // The balance shown reads the leading number; what is stored must be the amount
    // itself, so the return waits for a plain amount.
    void aCashTextThatIsNoPlainAmountIsRefused()
    {
        QFETCH(QString, cash);
        QFETCH(QString, shown);
        TestShop shop;
        addRentals(shop, {{20, 2}});
        SetToday(QDate(2024, 3, 5));
        Window w;
        w.search(u"HY000001"_s);
        const QStringList before = shop.rows(u"select * from 交易"_s) + shop.rows(u"select * from 会员"_s);
        w.payCash(cash);
        QCOMPARE(w.text("TxtYuE"), shown);
        w.clerk.click("CmdGuiHuan");
        QCOMPARE(shop.messages.texts(), QStringList{CashRule});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        // The focus goes back to the cash box, where the text has to be corrected.
        QCOMPARE(QApplication::focusWidget(), w.clerk.find<QLineEdit>("TxtXianJin"));
        QCOMPARE(shop.rows(u"select * from 交易"_s) + shop.rows(u"select * from 会员"_s), before);
    }

    void nothingChosenIsReported()
    {
        TestShop shop;
        addRentals(shop, {{20, 2}});
        Window w;
        w.clerk.click("CmdGuiHuan");
        QCOMPARE(shop.messages.texts(), QStringList{u"没有选择归还的用户或碟片"_s});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::None);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());

        w.search(u"HY000001"_s);
        // Clearing after a search must leave the form in the same state as never having searched,
        // so the same message is expected.
        w.clerk.click("CmdClear");
        shop.messages.clear();
        w.clerk.click("CmdGuiHuan");
        QCOMPARE(shop.messages.texts(), QStringList{u"没有选择归还的用户或碟片"_s});
        QCOMPARE(shop.scalar(u"select 备注 from 交易"_s).toString(), u"租出"_s);
    }

    void aMemberWithTwoRentalsReturnsOneAndSeesTheOther()
    {
        TestShop shop;
        addRentals(shop, {{20, 2}});
        // A second open rental of the same title by the same member, so only the rental number
        // tells the two apart.
        AddRental(shop, u"JY00000002"_s, u"HY000001"_s, u"DP000001"_s, u"2024-03-03"_s, 2);
        // Brings the count of discs out in line with the two rentals, so that each return can
        // lower it by one.
        shop.exec(u"update 会员 set 借阅数量 = 2"_s);
        SetToday(QDate(2024, 3, 5));
        Window w;
        w.search(u"HY000001"_s);
        w.clerk.clickRow("DataGrid1", 1);
        QCOMPARE(w.text("TxtJyBianHao"), u"JY00000002"_s);
        w.clerk.click("CmdGuiHuan");
        QCOMPARE(GridColumn(w.grid(), 0), QStringList{u"JY00000001"_s});
        QCOMPARE(shop.rows(u"select 交易编号, 备注 from 交易 order by rowid"_s),
                 (QStringList{u"JY00000001|租出"_s, u"JY00000002|归还"_s}));
        // Two days at 2 make 4, so 20 becomes 16, and one disc is still out.
        QCOMPARE(shop.rows(u"select 帐户余额, 借阅数量 from 会员"_s), QStringList{u"16|1"_s});

        // The remaining one, picked from the grid.
        w.clerk.clickRow("DataGrid1", 0);
        // The list was reloaded after the first return, so the rent is now taken from the new
        // balance: 16 - 8 = 8.
        QCOMPARE(w.amounts(), u"4|8|8"_s);
        w.clerk.click("CmdGuiHuan");
        QCOMPARE(w.grid()->model()->rowCount(), 0);
        QCOMPARE(shop.rows(u"select 帐户余额, 借阅数量 from 会员"_s), QStringList{u"8|0"_s});
    }

    // A window left open past midnight charges the day the return is stored.
    void theReturnIsDatedWhenItIsStored()
    {
        TestShop shop;
        addRentals(shop, {{20, 2}});
        SetToday(QDate(2024, 3, 2));
        Window w;
        w.search(u"HY000001"_s);
        QCOMPARE(w.amounts(), u"1|2|18"_s);
        // The fields still show one day's rent, 2. The return has to work it out again for the
        // 5th: 4 days, 8 in rent, 20 - 8 = 12 left.
        SetToday(QDate(2024, 3, 5));
        w.clerk.click("CmdGuiHuan");
        QCOMPARE(shop.rows(u"select 归还日期, 日期, 交纳租金 from 交易"_s), QStringList{u"2024-03-05|2024-03-05|8"_s});
        QCOMPARE(shop.scalar(u"select 帐户余额 from 会员"_s).toString(), u"12"_s);
        QCOMPARE(w.text("TxtGhDate"), u"2024-03-05"_s);
    }

    void aRentalWhoseMemberWasDeletedMeanwhile()
    {
        TestShop shop;
        addRentals(shop, {{20, 2}});
        Window w;
        w.search(u"HY000001"_s);
        shop.exec(u"delete from 会员"_s);
        w.clerk.click("CmdGuiHuan");
        QCOMPARE(shop.messages.texts(), QStringList{u"错误描述：会员“HY000001”已不存在，不能归还\r\n错误代码：12"_s});
        QCOMPARE(shop.scalar(u"select 备注 from 交易"_s).toString(), u"租出"_s);
        QVERIFY(w.form.isVisible());

        // Found again, it shows with no member; still not returned.
        shop.messages.clear();
        // The rental is still found because the member number is part of the transaction row. Only
        // what comes from the member's own row is empty.
        w.search(u"HY000001"_s);
        QCOMPARE(w.text("TxtHyXingMing"), QString());
        w.clerk.click("Option2");
        w.clerk.retype("TxtXianJin", u"10"_s);
        w.clerk.click("CmdGuiHuan");
        // The cash typed does not make the return possible: with no member row there is no account
        // to settle, so there is one message and the rental stays open.
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().title, u"非法操作"_s);
        QCOMPARE(shop.scalar(u"select 备注 from 交易"_s).toString(), u"租出"_s);
    }

    void aRentalWhoseDiscWasDeletedMeanwhileIsReturned()
    {
        TestShop shop;
        addRentals(shop, {{20, 2}});
        SetToday(QDate(2024, 3, 5));
        Window w;
        w.search(u"HY000001"_s);
        shop.exec(u"delete from 碟片"_s);
        w.clerk.click("CmdGuiHuan");
        // A missing disc does not block the return, in contrast to a missing member: the rent is
        // charged and the count lowered, and only the stock has no row to change.
        QCOMPARE(shop.messages.texts(), QStringList{u"碟片归还成功！"_s});
        QCOMPARE(shop.rows(u"select 帐户余额, 借阅数量 from 会员"_s), QStringList{u"12|0"_s});
    }

    void aRentalReturnedMeanwhileIsNotReturnedTwice()
    {
        TestShop shop;
        addRentals(shop, {{20, 2}});
        SetToday(QDate(2024, 3, 5));
        Window w;
        w.search(u"HY000001"_s);
        // Marks the rental as closed but leaves the member's row alone, so any later change to the
        // balance or the count would come from the click.
        shop.exec(u"update 交易 set 备注 = '归还'"_s);
        w.clerk.click("CmdGuiHuan");
        QCOMPARE(shop.messages.texts(), QStringList{u"错误描述：交易“JY00000001”不是未归还的出租\r\n错误代码：12"_s});
        // Balance and discs out are as before: the state of the rental is checked again when the
        // return is stored, and a closed one costs nothing more.
        QCOMPARE(shop.rows(u"select 帐户余额, 借阅数量 from 会员"_s), QStringList{u"20|1"_s});
    }

    void doneClosesTheWindow()
    {
        TestShop shop;
        Window w;
        w.clerk.click("CmdExit");
        QVERIFY(!w.form.isVisible());
    }
};

// The moc output for TestGuiHuan is included below, because a Q_OBJECT class in a source file
// needs it compiled together with the class.
REGISTER_TEST(TestGuiHuan)
#include "tst_guihuan.moc"
