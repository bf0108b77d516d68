#include "FrmChaXun.h"
#include "FrmDelDiepian.h"

#include "discwindows.h"
#include "printfiles.h"
#include "testmain.h"

#include <QLineEdit>

namespace {

const QString Printer = QStringLiteral("收银台");

}

// Barcode labels of the disc query window, and a scanned disc number in the disc
// delete window.
class TestDiscLabels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowOpener::SetBlocking(false); }

    // Clicking a row and Shift-clicking another selects those between; the sheet has
    // a label for each, read back by a scanner, with the title under the number.
    void labelsOfTheSelectedTitles()
    {
        TestShop shop;
        AddCatalogue(shop);
        FakePrinters printers({Printer}, shop.folder());
        printers.choose(Printer);
        QueryWindow query;
        const Driver &clerk = *query.clerk;

        clerk.click("CmdDaYin");
        QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("请先选择要打印条码的碟片")});
        QVERIFY(printers.dialogs().isEmpty());

        shop.messages.clear();
        query.search(QStringLiteral("DY"), QStringLiteral("拼音简码"));
        clerk.clickRow("DataGrid1", 0);
        clerk.clickRow("DataGrid1", 2, Qt::ShiftModifier);
        clerk.click("CmdDaYin");
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(printers.dialogs(), QStringList{QStringLiteral("碟片条码")});
        const QString file = printers.file(Printer);
        QCOMPARE(PdfBarcodes(file),
                 (QStringList{QStringLiteral("DP000001"), QStringLiteral("DP000003"), QStringLiteral("DP000004")}));
        QCOMPARE(PdfText(file), QStringLiteral("DP000001电影DP000003大雨DP000004Dynasty"));

        // One click: that title alone, on the printer chosen the first time.
        clerk.clickRow("DataGrid1", 1);
        clerk.click("CmdDaYin");
        QCOMPARE(printers.dialogs().size(), 1);
        QCOMPARE(PdfBarcodes(file), QStringList{QStringLiteral("DP000003")});
    }

    // The scanner types the whole number behind the preset "DP", then Enter.
    void theDeleteWindowFindsAScannedNumber()
    {
        TestShop shop;
        AddCatalogue(shop);
        FrmDelDiepian w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const Driver clerk(w);
        auto *box = clerk.find<QLineEdit>("TxtKeyWords");
        box->setFocus();
        TypeText(box, QStringLiteral("DP000003"));
        PressKey(box, Qt::Key_Return);
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(box->text(), QStringLiteral("DP000003"));
        QCOMPARE(clerk.find<QLineEdit>("TxtPianming")->text(), QStringLiteral("大雨"));
    }
};

REGISTER_TEST(TestDiscLabels)

#include "tst_disclabels.moc"
