/*
 * Drives the slip reprint window as a clerk would, typing a transaction number and clicking or
 * pressing Enter, and checks what comes out: the text of the printed or saved PDF, the messages
 * shown, the dialogs opened and the printer setting stored. The order of setup matters in each
 * test: the shop comes first because the fake printers write into its folder, then the printers,
 * then the window. Answers to messages, print dialogs and file dialogs are set before the click
 * that needs them, since the click runs through to the end.
 */
#include "FrmCdXiaoPiao.h"

#include "drivers.h"
#include "filedialog.h"
#include "printfiles.h"
#include "session.h"
#include "testmain.h"
#include "testshop.h"

#include <QLineEdit>

namespace {

const QString Printer = QStringLiteral("收银台");
// An invalid result means that no printer has been stored; cancelledDialog relies on that.
const QString PrinterSettingRow = QStringLiteral("select 值 from 设置 where 名称 = '打印机'");

}

class TestCdXiaoPiao : public QObject
{
    Q_OBJECT

    struct Window
    {
        // Declared before clerk because members are built in this order and clerk is given w.
        FrmCdXiaoPiao w;
        Driver clerk{w};
        Window()
        {
            w.show();
            // A QVERIFY here would leave only the constructor and let the test go on with an
            // inactive window, so a failure ends the whole run.
            if (!QTest::qWaitForWindowActive(&w))
                qFatal("the reprint window did not come up");
        }
    };

private slots:
    // The first slip asks for the printer and keeps the choice; the next goes to it
    // at once. The number may be scanned: the scanner types it and Enter.
    void printsAgainOnThePrinterChosenFirst()
    {
        TestShop shop(TestShop::Data::Demo);
        CurrentAccount = QStringLiteral("店员小李");
        // The shop name must head the slip. Paper 0 is the 58 mm roll, as the print settings
        // window stores it.
        shop.exec(QStringLiteral("insert into 设置 values ('店名', '澄屿音像东门店'), ('小票纸张', '0')"));
        // Two printers, so that storing the chosen one differs from taking the first in the list.
        FakePrinters printers({QStringLiteral("办公室"), Printer}, shop.folder());
        printers.choose(Printer);
        Window open;
        const Driver &clerk = open.clerk;
        clerk.type("TxtJyBianHao", QStringLiteral("JY00000002"));
        clerk.click("CmdDaYin");
        QCOMPARE(printers.dialogs(), QStringList{QStringLiteral("会员注册小票JY00000002")});
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(shop.scalar(PrinterSettingRow).toString(), Printer);
        QString text = PdfText(printers.file(Printer));
        // The member's name and number must come from the transaction's record, the last line from
        // CurrentAccount set above, and the title must mark the slip as a reprint.
        for (const QString &line : {QStringLiteral("澄屿音像东门店"), QStringLiteral("会员注册小票（重打）"),
                                    QStringLiteral("交易编号：JY00000002"), QStringLiteral("会员编号：HY000002"),
                                    QStringLiteral("会员姓名：李娜"), QStringLiteral("交纳金额：100.00元"),
                                    QStringLiteral("重打人：店员小李")})
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in ") + text));
        // The whole number selected, so that the next scan replaces it.
        auto *box = clerk.find<QLineEdit>("TxtJyBianHao");
        QCOMPARE(box->selectedText(), QStringLiteral("JY00000002"));

        // Lower case on purpose: the record must still be found and the slip must show JY00000003.
        TypeText(box, QStringLiteral("jy00000003"));
        PressKey(box, Qt::Key_Return);
        // The count runs over both prints, so 1 means that the second opened no dialog.
        QCOMPARE(printers.dialogs().size(), 1);
        text = PdfText(printers.file(Printer));
        QVERIFY2(text.contains(QStringLiteral("交易编号：JY00000003")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("会员姓名：王芳")), qPrintable(text));
        QVERIFY(shop.messages.isEmpty());
    }

    void refusedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "请输入交易编号！";
        QTest::newRow("no such number") << "JY00000099" << "没有编号为“JY00000099”的交易记录！";
        QTest::newRow("a member's number") << "HY000001" << "没有编号为“HY000001”的交易记录！";
        // Taken as a LIKE pattern, JY% would match the demo transactions; the refusal shows that
        // the number is compared as plain text.
        QTest::newRow("a pattern") << "JY%" << "没有编号为“JY%”的交易记录！";
    }
    // A printer is installed and chosen although nothing may print, so a number wrongly accepted
    // would show up in the dialogs or the printed file.
    void refusedNumbers()
    {
        QFETCH(QString, typed);
        TestShop shop(TestShop::Data::Demo);
        FakePrinters printers({Printer}, shop.folder());
        printers.choose(Printer);
        Window open;
        open.clerk.type("TxtJyBianHao", typed);
        open.clerk.click("CmdDaYin");
        // Checked before last() is used, which needs at least one message.
        QCOMPARE(shop.messages.count(), 1);
        QTEST(shop.messages.last().text, "message");
        QCOMPARE(shop.messages.last().title, QStringLiteral("重打小票"));
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QVERIFY(printers.dialogs().isEmpty());
        QVERIFY(!printers.printed(Printer));
        QVERIFY(open.w.isVisible());
    }

    // Cancelling the print dialog prints nothing and keeps no printer.
    void cancelledDialog()
    {
        TestShop shop(TestShop::Data::Demo);
        // No choose() follows, and that is what makes the print dialog end as cancelled.
        FakePrinters printers({Printer}, shop.folder());
        Window open;
        open.clerk.type("TxtJyBianHao", QStringLiteral("JY00000001"));
        open.clerk.click("CmdDaYin");
        // The dialog must have come up once; otherwise the checks below would pass without any
        // cancelling.
        QCOMPARE(printers.dialogs().size(), 1);
        QVERIFY(!printers.printed(Printer));
        QVERIFY(shop.messages.isEmpty());
        QVERIFY(!shop.scalar(PrinterSettingRow).isValid());
    }

    // No printer installed: a PDF file is offered instead; nothing waits.
    void noPrinterOffersPdf()
    {
        TestShop shop(TestShop::Data::Demo);
        FakePrinters printers({}, shop.folder());
        const QString path = shop.folder() + QStringLiteral("/小票 JY00000001.pdf");
        Window open;
        open.clerk.type("TxtJyBianHao", QStringLiteral("JY00000001"));

        // No answer is set for the question, so this click must end without a file.
        open.clerk.click("CmdDaYin");
        QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("没有安装打印机，是否保存为PDF文件？")});
        QVERIFY(!QFileInfo::exists(path));

        // Emptied so that the next comparison sees the messages of the second click alone.
        shop.messages.clear();
        shop.messages.answer(MessageBox::Answer::Yes);
        FileDialog::setNextFileName(path);
        open.clerk.click("CmdDaYin");
        QCOMPARE(shop.messages.texts(), (QStringList{QStringLiteral("没有安装打印机，是否保存为PDF文件？"),
                                                     QStringLiteral("已保存为PDF文件：") + path}));
        QCOMPARE(FileDialog::lastRequest().kind, FileDialog::Kind::Save);
        QVERIFY2(PdfText(path).contains(QStringLiteral("交易编号：JY00000001")), qPrintable(PdfText(path)));
        QVERIFY(printers.dialogs().isEmpty());

        // The same name again: kept unless the clerk replaces it.
        {
            // The block closes the file, so "kept" is on disk before the window looks at it.
            QFile kept(path);
            QVERIFY(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
            kept.write("kept");
        }
        shop.messages.clear();
        // One Yes for two questions: it accepts saving as PDF, while the question about replacing
        // gets no consent and the file must stay as it is.
        shop.messages.answer(MessageBox::Answer::Yes);
        FileDialog::setNextFileName(path);
        open.clerk.click("CmdDaYin");
        QCOMPARE(shop.messages.texts(), (QStringList{QStringLiteral("没有安装打印机，是否保存为PDF文件？"),
                                                     QStringLiteral("文件已存在，是否替换？\r\n") + path}));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));
        // The file dialog is set through static calls, so what was set here could otherwise reach
        // a later test.
        FileDialog::resetForTesting();
    }

    // A saved slip's text reads as printed, so that it can be searched: each character
    // comes back as drawn, never as the radical that shares its glyph in a font.
    void aSavedSlipReadsAsPrinted()
    {
        TestShop shop(TestShop::Data::Demo);
        FakePrinters printers({}, shop.folder());
        const QString path = shop.folder() + QStringLiteral("/小票.pdf");
        Window open;
        open.clerk.type("TxtJyBianHao", QStringLiteral("JY00000001"));
        shop.messages.answer(MessageBox::Answer::Yes);
        FileDialog::setNextFileName(path);
        open.clerk.click("CmdDaYin");
        FileDialog::resetForTesting();
        // With "-" as the output name pdftotext writes to standard output, and -raw keeps the text
        // in the order it was drawn.
        const QString text = QString::fromUtf8(
            RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                  QStringLiteral("-")}));
        for (const QString &printed : {u"会员注册小票"_qs, u"交易日期："_qs, u"交纳金额："_qs, u"交易编号："_qs})
            QVERIFY2(text.contains(printed), qPrintable(printed + QStringLiteral(" not in:\n") + text));
        // The range covers the CJK Radicals Supplement and the Kangxi Radicals. The 金 of 交纳金额, for
        // example, must come back as U+91D1 and not as the look-alike U+2FA6.
        for (const QChar c : text)
            QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF, qPrintable(QStringLiteral("a radical in: ") + text));
    }

    // A transaction number has no apostrophe: the box does not take one.
    void anApostropheIsNotTaken()
    {
        TestShop shop(TestShop::Data::Demo);
        FakePrinters printers({Printer}, shop.folder());
        printers.choose(Printer);
        Window open;
        // Eleven characters typed, ten kept: the apostrophe is dropped and the digits after it
        // still go in, so the number remains a real one that prints.
        open.clerk.type("TxtJyBianHao", QStringLiteral("JY0000'0002"));
        QCOMPARE(open.clerk.find<QLineEdit>("TxtJyBianHao")->text(), QStringLiteral("JY00000002"));
        open.clerk.click("CmdDaYin");
        QVERIFY(shop.messages.isEmpty());
        const QString text = PdfText(printers.file(Printer));
        QVERIFY2(text.contains(QStringLiteral("交易编号：JY00000002")), qPrintable(text));
    }

    void escCloses()
    {
        TestShop shop;
        FakePrinters printers({}, shop.folder());
        Window open;
        open.clerk.press("TxtJyBianHao", Qt::Key_Escape);
        QVERIFY(!open.w.isVisible());
        QVERIFY(shop.messages.isEmpty());
    }
};

// The class has Q_OBJECT but is defined in a source file, so its moc output has to be included
// below.
REGISTER_TEST(TestCdXiaoPiao)

#include "tst_cdxiaopiao.moc"
