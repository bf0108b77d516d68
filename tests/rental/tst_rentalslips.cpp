/*
 * Drives the rental and return windows as a clerk would, with scans, typing and clicks, and checks
 * the slips they print, the message boxes they show and the rows they store. Each test fills a
 * TestShop with the same few rows and sets the day before it opens a window, so rents and
 * transaction numbers can be worked out by hand. Where printing matters, fake printers are put in
 * place first and a slip is read back as PDF text. Renting and returning use different members and
 * discs, so both can run in one shop.
 */
#include "FrmChuZu.h"
#include "FrmGuiHuan.h"

#include "drivers.h"
#include "printfiles.h"
#include "rentalshop.h"
#include "session.h"
#include "testmain.h"
#include "today.h"

#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

const QString Printer = u"收银台"_s;

// HY000012 starts with a disc out since February 27th at 1.5 a day and 8.5 in the account. That
// rental takes JY00000001, so the next one is stored as JY00000002.
void addShop(const TestShop &shop)
{
    AddType(shop, u"普通会员"_s, 1.5, 3);
    AddType(shop, u"金卡会员"_s, 0.5, 8);
    AddMember(shop, u"HY000002"_s, u"王芳"_s, u"金卡会员"_s, 50);
    AddMember(shop, u"HY000012"_s, u"赵磊"_s, u"普通会员"_s, 8.5, 1);
    AddDisc(shop, u"DP000002"_s, u"电影"_s, u"DY"_s, 3);
    AddDisc(shop, u"DP000012"_s, u"大约在冬季"_s, u"DYZDJ"_s, 2);
    AddRental(shop, u"JY00000001"_s, u"HY000012"_s, u"DP000012"_s, u"2024-02-27"_s, 1.5);
}

// The slips printed after each action, on the printer chosen before.
void printAfterEachAction(const TestShop &shop)
{
    shop.exec(u"insert into 设置 values ('交易后打印小票', '1'), ('打印机', ?), ('店名', '澄屿音像')"_s, {Printer});
}

template <class Form>
struct Window
{
    // Declared before the driver, which is built from a reference to it.
    Form form;
    Driver clerk{form};
    Window()
    {
        // Qt reports a focus widget only while one of its windows is active, and rent() sends a
        // key to that widget, so a window that does not become active ends the run here.
        form.show();
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the window did not show");
    }
    // A barcode scanner: the number's characters, then Enter.
    void scan(const char *box, const QString &number) const
    {
        clerk.find<QLineEdit>(box)->setFocus();
        TypeText(clerk.find<QLineEdit>(box), number);
        PressKey(clerk.find<QLineEdit>(box), Qt::Key_Return);
    }
    QString text(const char *box) const { return clerk.find<QLineEdit>(box)->text(); }
};

// The last Enter goes to whatever widget has the focus, so the rental is stored only if the second
// scan left the focus on one that acts on Enter.
void rent(const Window<FrmChuZu> &w)
{
    w.scan("TxtWords", u"HY000002"_s);
    w.scan("TxtKeyWords", u"DP000002"_s);
    PressKey(QApplication::focusWidget(), Qt::Key_Return);
}

void giveBack(const Window<FrmGuiHuan> &w)
{
    w.scan("TxtWords", u"HY000012"_s);
    w.clerk.click("Option2");
    w.clerk.retype("TxtXianJin", u"2"_s);
    w.clerk.click("CmdGuiHuan");
}

const QString Rented = u"碟片出租成功！\r\n此碟片的编号为DP000002\r\n片名为《电影》"_s;
const QString Returned = u"碟片归还成功！"_s;

}

class TestRentalSlips : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, also after one that failed, so a fixed day does
    // not carry over to the next.
    void cleanup() { SetToday(QDate()); }

    void aRentalPrintsItsSlip()
    {
        TestShop shop;
        addShop(shop);
        printAfterEachAction(shop);
        CurrentAccount = u"店员小李"_s;
        SetToday(QDate(2024, 3, 1));
        FakePrinters printers({Printer}, shop.folder());
        Window<FrmChuZu> w;
        rent(w);
        QCOMPARE(shop.messages.texts(), QStringList{Rented});
        QVERIFY(printers.dialogs().isEmpty());
        const QString text = PdfText(printers.file(Printer));
        // The rent of 0.50 is the rate of the member's type, 金卡会员. The balance is still the full
        // 50 because renting takes nothing from the account.
        for (const QString &line : {u"澄屿音像"_s, u"租借小票"_s, u"交易编号：JY00000002"_s, u"交易日期：2024-03-01"_s,
                                    u"经办人：店员小李"_s, u"会员编号：HY000002"_s, u"会员姓名：王芳"_s,
                                    u"DP000002《电影》"_s, u"每日租金：0.50元"_s, u"余额：50.00元"_s})
            QVERIFY2(text.contains(line), qPrintable(line + u" not in "_s + text));
    }

    void aReturnPrintsItsSlip()
    {
        TestShop shop;
        addShop(shop);
        printAfterEachAction(shop);
        SetToday(QDate(2024, 3, 1));
        FakePrinters printers({Printer}, shop.folder());
        Window<FrmGuiHuan> w;
        giveBack(w);
        QCOMPARE(shop.messages.texts(), QStringList{Returned});
        // 8.5 + 2 - 1.5 x 3 days
        QCOMPARE(shop.scalar(u"select 帐户余额 from 会员 where 会员编号 = 'HY000012'"_s).toDouble(), 6.0);
        // February 27th to March 1st is 3 days because 2024 has a February 29th.
        const QString text = PdfText(printers.file(Printer));
        for (const QString &line : {u"归还小票"_s, u"交易编号：JY00000001"_s, u"会员姓名：赵磊"_s,
                                    u"DP000012《大约在冬季》"_s, u"借出日期：2024-02-27"_s, u"归还日期：2024-03-01"_s,
                                    u"租借天数：3天"_s, u"每日租金：1.50元"_s, u"租金：4.50元"_s, u"现金支付：2.00元"_s,
                                    u"余额：6.00元"_s})
            QVERIFY2(text.contains(line), qPrintable(line + u" not in "_s + text));
    }

    // Off, never set or set off, the windows show the boxes they always showed, store
    // the rows they always stored, and print nothing: no dialog, no file.
    void withTheSettingOffNothingIsPrinted_data()
    {
        QTest::addColumn<QString>("stored");
        // The empty value makes the test store no setting row at all, which is a different case
        // from a stored 0.
        QTest::newRow("never set") << "";
        QTest::newRow("set off") << "0";
    }
    void withTheSettingOffNothingIsPrinted()
    {
        QFETCH(QString, stored);
        TestShop shop;
        addShop(shop);
        if (!stored.isEmpty())
            shop.exec(u"insert into 设置 values ('交易后打印小票', ?)"_s, {stored});
        SetToday(QDate(2024, 3, 1));
        FakePrinters printers({Printer}, shop.folder());
        {
            Window<FrmChuZu> w;
            rent(w);
            // The window already offers the number after the JY00000002 it has just stored.
            QCOMPARE(w.text("TxtJyBianHao"), u"JY00000003"_s);
            QCOMPARE(w.text("TxtShuLiang"), u"2"_s);
        }
        {
            Window<FrmGuiHuan> w;
            giveBack(w);
            QCOMPARE(w.text("TxtHyBianHao"), QString());
        }
        QCOMPARE(shop.messages.texts(), (QStringList{Rented, Returned}));
        // The return fills in the row its rental had stored instead of adding one, so a rental and
        // a return leave two rows here, not three.
        QCOMPARE(shop.rows(u"select * from 交易 order by 交易编号"_s),
                 (QStringList{u"JY00000001|HY000012|DP000012|2024-02-27|1.5|2024-03-01|4.5|NULL|2|2024-03-01|归还"_s,
                              u"JY00000002|HY000002|DP000002|2024-03-01|0.5|NULL|NULL|NULL|NULL|NULL|租出"_s}));
        QVERIFY(printers.dialogs().isEmpty());
        QVERIFY(!printers.printed(Printer));
    }

    // A scanned member number in the return window lists that member's rentals and
    // shows the first at once; HY000002 is no part of HY000012.
    void aScannedNumberFindsThatMemberInTheReturnWindow()
    {
        TestShop shop;
        addShop(shop);
        // Both members now have a disc out, so a search that also matched HY000012 would list two
        // rows.
        AddRental(shop, u"JY00000002"_s, u"HY000002"_s, u"DP000002"_s, u"2024-02-29"_s, 0.5);
        SetToday(QDate(2024, 3, 1));
        Window<FrmGuiHuan> w;
        w.scan("TxtWords", u"HY000002"_s);
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(GridColumn(w.clerk.find<QTableView>("DataGrid1"), 0), QStringList{u"JY00000002"_s});
        QCOMPARE(w.text("TxtHyBianHao"), u"HY000002"_s);
        QCOMPARE(w.text("TxtBianhao"), u"DP000002"_s);
    }
};

REGISTER_TEST(TestRentalSlips)

#include "tst_rentalslips.moc"
