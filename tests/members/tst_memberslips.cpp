/*
 * Tests what the member windows print: slips after a registration or a recharge, and cards with
 * barcodes for members selected in the query window. FakePrinters takes the place of real
 * printers, and its output is read back as PDF text, barcodes and pages. Settings and printers are
 * prepared before the window under test opens. The tests also cover a scanner typing a whole
 * member number behind the preset "HY".
 */
#include "FrmDelHuiYuan.h"
#include "FrmHyChaXun.h"
#include "FrmHyChongZhi.h"
#include "FrmTjHuiyuan.h"

#include "drivers.h"
#include "memberwindows.h"
#include "printfiles.h"
#include "session.h"
#include "testmain.h"
#include "windowopener.h"

#include <QLineEdit>
#include <QTableView>

namespace {

// The same name goes into the settings and to FakePrinters; if they differed, the slip would have
// no printer to go to.
const QString Printer = QStringLiteral("收银台");

void PrintAfterEachAction(const TestShop &shop)
{
    // Stores three settings: printing after each transaction switched on, the printer's name, and
    // the slip paper. A test that expects a slip calls this before it opens its window.
    shop.exec(QStringLiteral("insert into 设置 values ('交易后打印小票', '1'), ('打印机', ?), ('小票纸张', '2')"),
              {Printer});
}

template <class Form>
struct Window
{
    // clerk is built from w, so w must stay declared first.
    Form w;
    Driver clerk{w};
    Window()
    {
        w.show();
        if (!QTest::qWaitForWindowActive(&w))
            qFatal("the window did not come up");
    }
    // A barcode scanner at the number box, where the caret waits after the preset
    // "HY": the whole number's characters, then Enter.
    void scan(const QString &number) const
    {
        // The focus is checked and not set: a scanner cannot click, so the caret must already be
        // in this box. QCOMPARE returns without a value when it fails, which is why scan is void.
        auto *box = clerk.find<QLineEdit>("TxtKeyWords");
        QCOMPARE(QApplication::focusWidget(), box);
        TypeText(box, number);
        PressKey(box, Qt::Key_Return);
    }
    QString text(const char *box) const { return clerk.find<QLineEdit>(box)->text(); }
};

// Looks for each line by itself, so neither the order nor other text on the slip matters. A
// failure prints the missing line with the whole text.
void CheckText(const QString &text, const QStringList &lines)
{
    for (const QString &line : lines)
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in ") + text));
}

}

class TestMemberSlips : public QObject
{
    Q_OBJECT

private slots:
    void aRegistrationPrintsItsSlip()
    {
        TestShop shop;
        AddTypes(shop);
        PrintAfterEachAction(shop);
        CurrentAccount = QStringLiteral("admin");
        FakePrinters printers({Printer}, shop.folder());
        Window<FrmTjHuiyuan> open;
        open.clerk.type("TxtName", QStringLiteral("陈静"));
        open.clerk.type("TxtZhuzhi", QStringLiteral("解放大道66号"));
        open.clerk.type("TxtTel", QStringLiteral("13800000003"));
        open.clerk.choose("ComboxLeiXing", QStringLiteral("银卡"));
        // A 银卡 costs 20 to register, so the slip must show 50.00 paid and a balance of 30.00.
        open.clerk.retype("ComboHuiFei", QStringLiteral("50"));
        open.clerk.click("Command1");
        QCOMPARE(shop.messages.texts(),
                 QStringList{QStringLiteral("会员添加成功！\r\n此会员的编号为HY000001\r\n姓名为陈静")});
        CheckText(PdfText(printers.file(Printer)),
                  {QStringLiteral("会员注册小票"), QStringLiteral("交易编号：JY00000001"), QStringLiteral("经办人：admin"),
                   QStringLiteral("会员编号：HY000001"), QStringLiteral("会员姓名：陈静"),
                   QStringLiteral("交纳金额：50.00元"), QStringLiteral("余额：30.00元")});
    }

    // The scanner types the whole number behind the preset "HY": the member is found,
    // and the recharge's slip follows its box.
    void aScannedRechargePrintsItsSlip()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        PrintAfterEachAction(shop);
        FakePrinters printers({Printer}, shop.folder());
        Window<FrmHyChongZhi> open;
        open.scan(QStringLiteral("HY000002"));
        QVERIFY(shop.messages.isEmpty());
        // The box held "HY" and received "HY000002" behind it; the doubled prefix must be reduced
        // to one.
        QCOMPARE(open.text("TxtKeyWords"), QStringLiteral("HY000002"));
        QCOMPARE(open.text("TxtBianhao"), QStringLiteral("HY000002"));
        QCOMPARE(open.text("TxtName"), QStringLiteral("王芳"));
        open.clerk.type("TxtJinE", QStringLiteral("20.5"));
        open.clerk.click("CmdChongZhi");
        // One box only, the recharge's own, so printing added no message. 王芳 had 150, and 20.5
        // more makes the 170.50 on the slip.
        QCOMPARE(shop.messages.count(), 1);
        CheckText(PdfText(printers.file(Printer)),
                  {QStringLiteral("会员冲值小票"), QStringLiteral("交易编号：JY00000001"),
                   QStringLiteral("会员编号：HY000002"), QStringLiteral("冲值金额：20.50元"),
                   QStringLiteral("余额：170.50元")});
    }

    // Typed or scanned, the digits after the preset find the member; what is neither
    // stays a search for the text as it is.
    void theDeleteWindowFindsAScannedNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("the digits") << "000012" << "李四";
        QTest::newRow("the whole number") << "HY000012" << "李四";
        // Behind the preset this gives "HYhy000012". The small letters are not taken for the
        // prefix, so nothing is found.
        QTest::newRow("in small letters") << "hy000012" << "";
    }
    void theDeleteWindowFindsAScannedNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Window<FrmDelHuiYuan> open;
        open.scan(typed);
        QTEST(open.text("TxtName"), "found");
        // A message must appear exactly when no member was found.
        QCOMPARE(shop.messages.isEmpty(), !found.isEmpty());
    }

    void withTheSettingOffARechargePrintsNothing()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        // A printer is present, so nothing printed means that the setting held it back.
        FakePrinters printers({Printer}, shop.folder());
        Window<FrmHyChongZhi> open;
        open.scan(QStringLiteral("000003"));
        open.clerk.type("TxtJinE", QStringLiteral("20"));
        open.clerk.click("CmdChongZhi");
        QCOMPARE(shop.messages.texts(),
                 QStringList{QStringLiteral("会员冲值成功！\r\n此会员的编号为HY000003\r\n姓名为王强\r\n冲值20元")});
        QVERIFY(printers.dialogs().isEmpty());
        QVERIFY(!printers.printed(Printer));
    }

    // Member cards for the rows selected in the query window; a scanner reads every
    // number back, and a member without a name gets a card with the number alone.
    void memberCardsOfTheSelectedRows()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        // HY000012 loses its name, to get a card with the number alone.
        shop.exec(QStringLiteral("update 会员 set 会员姓名 = '' where 会员编号 = 'HY000012'"));
        FakePrinters printers({Printer}, shop.folder());
        printers.choose(Printer);
        StandInMain main;
        main.show();
        auto *query = WindowOpener::OpenChild<FrmHyChaXun>(main.ClientArea());
        QVERIFY(QTest::qWaitForWindowExposed(query));
        const Driver clerk(*query);

        // Without a selection the button must stop at a message, before the print dialog.
        clerk.click("CmdDaYin");
        QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("请先选择要打印会员卡的会员")});
        QVERIFY(printers.dialogs().isEmpty());

        shop.messages.clear();
        clerk.click("CmdALl");
        // Rows 1, 3 and 0 are picked in that order, but the cards must follow the grid: HY000001,
        // HY000002, HY000012.
        clerk.clickRow("DataGrid1", 1);
        clerk.clickRow("DataGrid1", 3, Qt::ControlModifier);
        clerk.clickRow("DataGrid1", 0, Qt::ControlModifier);
        clerk.click("CmdDaYin");
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(printers.dialogs(), QStringList{QStringLiteral("会员卡")});
        const QString file = printers.file(Printer);
        // The extra parentheses keep the commas of the list from splitting the macro's arguments.
        QCOMPARE(PdfBarcodes(file),
                 (QStringList{QStringLiteral("HY000001"), QStringLiteral("HY000002"), QStringLiteral("HY000012")}));
        // The texts run together without separators, and nothing follows the last number because
        // that member has no name.
        QCOMPARE(PdfText(file), QStringLiteral("HY000001张伟HY000002王芳HY000012"));
        QCOMPARE(PdfPages(file), 1);
    }
};

REGISTER_TEST(TestMemberSlips)

#include "tst_memberslips.moc"
