/*
 * Reads transactions back from the journal table as slips, paints them on 58 mm rolls, 80 mm rolls
 * and A4, and checks both the data and the resulting PDF. Most tests build a demo shop, add three
 * journal rows to it, read one by its number and either compare the fields or render it. Rendered
 * slips are judged by the text and page count of the PDF, by the page size, and in one test by the
 * ink in a picture of the page. The expected amounts depend on the demo shop's members and on the
 * rows from AddJournal, so changing either means changing the data tables here.
 */
#include "dberror.h"
#include "module1.h"
#include "printfiles.h"
#include "slip.h"
#include "slippage.h"
#include "dberrors.h"
#include "testmain.h"
#include "testshop.h"

#include <QDate>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cmath>

// QTest keeps column values in QVariant, so these types must be known to the meta-type system
// before addColumn and QFETCH use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(JournalKind)
Q_DECLARE_METATYPE(SlipPaper)
Q_DECLARE_METATYPE(QMarginsF)

namespace {

// The demo shop's three registrations (JY00000001 to 3), and a rental, a return and a
// recharge after them.
void AddJournal(const TestShop &shop)
{
    // The values are bound by position, so the lists below must follow this column order. Only the
    // journal is written: members' balances stay as the demo shop set them, which is why the
    // recharge of 50.50 is still expected with a balance of 150.00.
    const QString insert = QStringLiteral(
        "insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 归还日期, 交纳租金, 交纳会费, 日期, 备注) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Binds as null. The rental has no return date or payment yet, and the recharge has no disc.
    const QVariant none;
    shop.exec(insert, {QStringLiteral("JY00000004"), QStringLiteral("HY000001"), QStringLiteral("DP000001"),
                       QStringLiteral("2024-03-01"), 1.5, none, none, none, none, QStringLiteral("租出")});
    // From 1 to 5 March is 4 days, and 4 times 2.00 gives the rent of 8.00. Only 5.00 of it was
    // paid in cash, so the slip has to keep rent and payment apart.
    shop.exec(insert, {QStringLiteral("JY00000005"), QStringLiteral("HY000002"), QStringLiteral("DP000002"),
                       QStringLiteral("2024-03-01"), 2.0, QStringLiteral("2024-03-05"), 8.0, 5.0,
                       QStringLiteral("2024-03-05"), QStringLiteral("归还")});
    shop.exec(insert, {QStringLiteral("JY00000006"), QStringLiteral("HY000003"), none, none, none, none, none, 50.5,
                       QStringLiteral("2024-03-06"), QStringLiteral("冲值")});
}

// Opens a connection of its own for each call and closes it on return; the slip is a value that
// outlives it. The result is empty for an unknown number, and a database error passes through to
// the caller. Tests that dereference it directly rely on the row being there.
std::optional<SlipData> Read(const QString &number)
{
    Connection connection(GetConnectionString());
    return ReadSlip(connection.database(), number);
}

const ShopHeader Shop{QStringLiteral("澄屿音像租赁店"), QStringLiteral("滨江路100号")};

// A fixed time, so that the printed moment can be compared as text. The reprint flag is the only
// thing that varies.
SlipPrint PrintedBy(bool reprint = false)
{
    return {QStringLiteral("店员小李"), QDateTime(QDate(2024, 3, 6), QTime(14, 5, 9)), reprint};
}

// Paints the slip into a PDF file; the file's page height in millimetres.
double RenderSlip(const QString &path, SlipPaper paper, const ShopHeader &shop, const SlipData &slip,
                  const SlipPrint &print)
{
    // The writer lives only in this function, so the PDF is finished by the time the caller opens
    // the path.
    QPdfWriter writer(path);
    // Zero stands for a slip that could not be painted, so callers check for a height above zero
    // before they look at the file.
    if (!PaintSlip(writer, paper, shop, slip, print))
        return 0;
    // Read after painting, because PaintSlip sets the page size itself and a roll's length depends
    // on what is on it.
    return writer.pageLayout().fullRect(QPageLayout::Millimeter).height();
}

}

// QTest runs each slot once per row of the slot with the same name and _data, or once if there is
// none. Each run builds its own shop, so rows deleted or changed in one test are not missing in
// the next.
class TestSlips : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryKind_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<JournalKind>("kind");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("disc");
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("dailyRent");
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("rent");
        // The demo shop's registrations carry the day the test runs, unlike the added rows with
        // their fixed dates.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QTest::newRow("registration") << "JY00000001" << JournalKind::Registration << "HY000001" << "张伟" << today
                                      << 60.0 << 50.0 << "" << "" << 0.0 << 0 << 0.0;
        QTest::newRow("rental") << "JY00000004" << JournalKind::Rental << "HY000001" << "张伟" << "2024-03-01" << 0.0
                                << 50.0 << "DP000001" << "星球大战" << 1.5 << 0 << 0.0;
        QTest::newRow("return") << "JY00000005" << JournalKind::Return << "HY000002" << "李娜" << "2024-03-05" << 5.0
                                << 80.0 << "DP000002" << "大话西游" << 2.0 << 4 << 8.0;
        QTest::newRow("recharge") << "JY00000006" << JournalKind::Recharge << "HY000003" << "王芳" << "2024-03-06"
                                  << 50.5 << 150.0 << "" << "" << 0.0 << 0 << 0.0;
        // The number is accepted as a clerk might type it. The slip must carry the trimmed form in
        // capitals, JY00000006, and not the text that was entered.
        QTest::newRow("blanks and small letters") << "  jy00000006 " << JournalKind::Recharge << "HY000003" << "王芳"
                                                  << "2024-03-06" << 50.5 << 150.0 << "" << "" << 0.0 << 0 << 0.0;
    }
    void readsEveryKind()
    {
        QFETCH(QString, number);
        QFETCH(JournalKind, kind);
        QFETCH(QString, disc);
        TestShop shop(TestShop::Data::Demo);
        AddJournal(shop);

        const std::optional<SlipData> slip = Read(number);
        QVERIFY(slip);
        QCOMPARE(slip->kind, kind);
        // Compared with the tidied number, so the row with blanks and small letters also checks
        // what the slip will print.
        QCOMPARE(slip->transactionNumber, number.trimmed().toUpper());
        QTEST(slip->memberNumber, "member");
        QVERIFY(slip->memberFound);
        QTEST(slip->memberName, "name");
        QTEST(slip->date, "date");
        QTEST(slip->paid.yuan(), "paid");
        QTEST(slip->balance.yuan(), "balance");
        QCOMPARE(slip->discs.size(), disc.isEmpty() ? 0 : 1);
        // Registrations and recharges have no disc, and calling first() on their empty list would
        // be invalid.
        if (disc.isEmpty())
            return;
        QCOMPARE(slip->discs.first().number, disc);
        QTEST(slip->discs.first().title, "title");
        QTEST(slip->discs.first().dailyRent.yuan(), "dailyRent");
        QTEST(slip->discs.first().days, "days");
        QTEST(slip->discs.first().rent.yuan(), "rent");
    }

    void returnChargesAtLeastOneDay_data()
    {
        // The return date stays at 2024-03-05. Rented that day gives 0 days and rented on the 9th
        // gives minus 4, and both are raised to 1; the 4th gives 1 and the 3rd gives 2, which
        // stand as they are.
        QTest::addColumn<QString>("rentedOn");
        QTest::addColumn<int>("days");
        QTest::newRow("same day") << "2024-03-05" << 1;
        QTest::newRow("day after") << "2024-03-04" << 1;
        QTest::newRow("two days") << "2024-03-03" << 2;
        QTest::newRow("rented after the return") << "2024-03-09" << 1;
    }
    void returnChargesAtLeastOneDay()
    {
        QFETCH(QString, rentedOn);
        TestShop shop(TestShop::Data::Demo);
        AddJournal(shop);
        shop.exec(QStringLiteral("update 交易 set 借出日期 = ? where 交易编号 = 'JY00000005'"), {rentedOn});
        QTEST(Read(QStringLiteral("JY00000005"))->discs.first().days, "days");
    }

    void numberThatDoesNotExistIsNoSlip_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("next number") << "JY00000007";
        QTest::newRow("empty") << "";
        QTest::newRow("a member number") << "HY000001";
        // Were the number matched as an SQL pattern, this would find every transaction; it has to
        // be compared literally.
        QTest::newRow("a pattern") << "JY%";
    }
    void numberThatDoesNotExistIsNoSlip()
    {
        QFETCH(QString, number);
        TestShop shop(TestShop::Data::Demo);
        AddJournal(shop);
        QVERIFY(!Read(number));
    }

    // The journal row keeps the numbers and the amounts, so the slip can still be read once the
    // member and the disc are gone. Only what comes from their own tables is lost: memberFound
    // turns false and the title is empty, while the rent of 8.00 remains.
    void deletedMemberAndDisc()
    {
        TestShop shop(TestShop::Data::Demo);
        AddJournal(shop);
        shop.exec(QStringLiteral("delete from 会员 where 会员编号 = 'HY000002'"));
        shop.exec(QStringLiteral("delete from 碟片 where 碟片编号 = 'DP000002'"));
        const std::optional<SlipData> slip = Read(QStringLiteral("JY00000005"));
        QVERIFY(slip);
        QVERIFY(!slip->memberFound);
        QCOMPARE(slip->memberNumber, QStringLiteral("HY000002"));
        QVERIFY(slip->discs.first().title.isEmpty());
        QCOMPARE(slip->discs.first().rent.yuan(), 8.0);
    }

    void unknownKindIsADataError()
    {
        TestShop shop(TestShop::Data::Demo);
        shop.exec(QStringLiteral("update 交易 set 备注 = '作废' where 交易编号 = 'JY00000002'"));
        // The kind is taken from the 备注 column, and a word it does not know must raise an error
        // rather than count as a missing slip. The description has to name the word, so that the
        // bad row can be found.
        const auto error = ThrownDbError([&] { Read(QStringLiteral("JY00000002")); });
        QVERIFY2(error, "no error");
        QCOMPARE(error->code(), DbCode::Mismatch);
        QVERIFY(error->description().contains(QStringLiteral("作废")));
    }

    // Each kind on each paper: the PDF's text holds the numbers and the amounts.
    void slipPdfHoldsTheTransaction_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<SlipPaper>("paper");
        QTest::addColumn<QStringList>("expected");
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // Date and time stand here without a blank between them, because the lines are looked up
        // in what PdfText returns and not in the text as laid out on the paper. Every slip must
        // hold these five, whatever its kind.
        const QStringList header{QStringLiteral("澄屿音像租赁店"), QStringLiteral("滨江路100号"),
                                 QStringLiteral("2024-03-0614:05:09"), QStringLiteral("经办人：店员小李"),
                                 QStringLiteral("谢谢惠顾！")};
        const struct { const char *name; QString number; QStringList lines; } kinds[] = {
            {"registration", QStringLiteral("JY00000001"),
             {QStringLiteral("会员注册小票"), QStringLiteral("交易编号：JY00000001"), QStringLiteral("交易日期：") + today,
              QStringLiteral("会员编号：HY000001"), QStringLiteral("会员姓名：张伟"),
              QStringLiteral("交纳金额：60.00元"), QStringLiteral("余额：50.00元")}},
            {"rental", QStringLiteral("JY00000004"),
             {QStringLiteral("租借小票"), QStringLiteral("交易编号：JY00000004"), QStringLiteral("交易日期：2024-03-01"),
              QStringLiteral("会员编号：HY000001"), QStringLiteral("DP000001《星球大战》"),
              QStringLiteral("每日租金：1.50元"), QStringLiteral("余额：50.00元")}},
            {"return", QStringLiteral("JY00000005"),
             {QStringLiteral("归还小票"), QStringLiteral("交易编号：JY00000005"), QStringLiteral("会员姓名：李娜"),
              QStringLiteral("DP000002《大话西游》"), QStringLiteral("借出日期：2024-03-01"),
              QStringLiteral("归还日期：2024-03-05"), QStringLiteral("租借天数：4天"), QStringLiteral("每日租金：2.00元"),
              QStringLiteral("租金：8.00元"), QStringLiteral("应付租金：8.00元"), QStringLiteral("现金支付：5.00元"),
              QStringLiteral("余额：80.00元")}},
            {"recharge", QStringLiteral("JY00000006"),
             {QStringLiteral("会员冲值小票"), QStringLiteral("交易编号：JY00000006"), QStringLiteral("会员姓名：王芳"),
              QStringLiteral("冲值金额：50.50元"), QStringLiteral("余额：150.00元")}},
        };
        const struct { const char *name; SlipPaper paper; } papers[] = {
            {"58 mm", SlipPaper::Roll58}, {"80 mm", SlipPaper::Roll80}, {"A4", SlipPaper::A4}};
        // Four kinds on three papers make twelve rows, named like "return on 58 mm". Each expects
        // the common header and the lines of its kind.
        for (const auto &kind : kinds) {
            for (const auto &paper : papers)
                QTest::addRow("%s on %s", kind.name, paper.name) << kind.number << paper.paper << (header + kind.lines);
        }
    }
    void slipPdfHoldsTheTransaction()
    {
        QFETCH(QString, number);
        QFETCH(SlipPaper, paper);
        QFETCH(QStringList, expected);
        TestShop shop(TestShop::Data::Demo);
        AddJournal(shop);
        const QString path = shop.folder() + QStringLiteral("/小票.pdf");
        QVERIFY(RenderSlip(path, paper, Shop, *Read(number), PrintedBy()) > 0);
        const QString text = PdfText(path);
        // Each line is looked for by itself, so a failure names the missing one and shows the
        // whole text; the order on the paper is not checked.
        for (const QString &line : expected)
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in: ") + text));
        // A roll has to be long enough for the whole slip; otherwise the rest would run on to a
        // second page.
        QCOMPARE(PdfPages(path), 1);
    }

    void rollIsAsWideAsItsPaper_data()
    {
        QTest::addColumn<SlipPaper>("paper");
        QTest::addColumn<double>("width");
        QTest::newRow("58 mm") << SlipPaper::Roll58 << 58.0;
        QTest::newRow("80 mm") << SlipPaper::Roll80 << 80.0;
        QTest::newRow("A4") << SlipPaper::A4 << 210.0;
    }
    void rollIsAsWideAsItsPaper()
    {
        QFETCH(SlipPaper, paper);
        QFETCH(double, width);
        TestShop shop(TestShop::Data::Demo);
        AddJournal(shop);
        // No page size is set on the writer here, so the width measured afterwards is the one
        // PaintSlip chose.
        QPdfWriter writer(shop.folder() + QStringLiteral("/小票.pdf"));
        QVERIFY(PaintSlip(writer, paper, Shop, *Read(QStringLiteral("JY00000005")), PrintedBy()));
        // Rounded to whole millimetres, since the page size may be off by a fraction after
        // conversion between units.
        QCOMPARE(qRound(writer.pageLayout().fullRect(QPageLayout::Millimeter).width()), qRound(width));
    }

    void theColumnIsWhatThePrinterPrints_data()
    {
        QTest::addColumn<SlipPaper>("paper");
        QTest::addColumn<QMarginsF>("printerMargins");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        // With no margins reported the column is centred on a usual printable width: (58 - 48) / 2
        // = 5 and (80 - 72) / 2 = 4. A4 keeps 20 mm on each side, which leaves 170.
        QTest::newRow("58 mm, nothing reported") << SlipPaper::Roll58 << QMarginsF() << 5.0 << 48.0;
        QTest::newRow("80 mm, nothing reported") << SlipPaper::Roll80 << QMarginsF() << 4.0 << 72.0;
        QTest::newRow("A4, nothing reported") << SlipPaper::A4 << QMarginsF() << 20.0 << 170.0;
        // On a roll the printer's own margins replace the usual ones, even where they are
        // narrower: 58 - 4 - 3 = 51, starting at 4. They need not be equal either, as the next row
        // shows with 80 - 6 - 2 = 72.
        QTest::newRow("58 mm, printer's area") << SlipPaper::Roll58 << QMarginsF(4, 1, 3, 1) << 4.0 << 51.0;
        QTest::newRow("80 mm, printer's area") << SlipPaper::Roll80 << QMarginsF(6, 0, 2, 0) << 6.0 << 72.0;
        // On A4 the larger margin wins on each side. 4.2 is below 20 and changes nothing, while 25
        // and 22 in the next row leave 210 - 25 - 22 = 163.
        QTest::newRow("A4, a printer reaching further") << SlipPaper::A4 << QMarginsF(4.2, 4.2, 4.2, 4.2) << 20.0 << 170.0;
        QTest::newRow("A4, a printer needing more") << SlipPaper::A4 << QMarginsF(25, 5, 22, 5) << 25.0 << 163.0;
    }
    void theColumnIsWhatThePrinterPrints()
    {
        QFETCH(SlipPaper, paper);
        QFETCH(QMarginsF, printerMargins);
        const SlipColumn column = SlipColumnOf(paper, printerMargins);
        QTEST(column.leftMm, "left");
        QTEST(column.widthMm, "width");
    }

    // Printed at a thermal printer's 203 dpi, the slip's ink stays within what such a
    // printer prints, centred on the paper, and reaches both sides of it; long texts
    // wrap within it.
    void noInkOutsideThePrintableWidth_data()
    {
        QTest::addColumn<SlipPaper>("paper");
        QTest::addColumn<double>("paperWidth");
        QTest::addColumn<double>("printable");
        QTest::newRow("58 mm") << SlipPaper::Roll58 << 58.0 << 48.0;
        QTest::newRow("80 mm") << SlipPaper::Roll80 << 80.0 << 72.0;
        QTest::newRow("A4") << SlipPaper::A4 << 210.0 << 170.0;
    }
    void noInkOutsideThePrintableWidth()
    {
        QFETCH(SlipPaper, paper);
        QFETCH(double, paperWidth);
        QFETCH(double, printable);
        TestShop shop(TestShop::Data::Demo);
        AddJournal(shop);
        SlipData slip = *Read(QStringLiteral("JY00000005"));
        // Long runs without a blank give no word boundary to break at, so the text stays within
        // the column only if it can also be broken inside a word.
        slip.discs.first().title = QString(60, QChar(0x97F3)) + QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        slip.memberName = QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
        const ShopHeader longShop{QString(50, QChar(0x9F98)), QStringLiteral("滨江路") + QString(80, QLatin1Char('8'))};
        const QString path = shop.folder() + QStringLiteral("/小票.pdf");
        QVERIFY(RenderSlip(path, paper, longShop, slip, PrintedBy()) > 0);
        const QStringList pages = PdfPictures(path, 203);
        QCOMPARE(pages.size(), 1);
        const QImage picture = QImage(pages.first()).convertToFormat(QImage::Format_Grayscale8);
        // About 7.99 dots to the millimetre, so a 58 mm roll is some 464 dots wide.
        const double dotsPerMm = 203 / 25.4;
        QCOMPARE(qRound(picture.width() / dotsPerMm), qRound(paperWidth));

        // The dots that hold any ink, each column of the picture once.
        int leftmost = picture.width();
        // With leftmost at the picture's width and rightmost at -1, a page without ink fails the
        // second check below instead of passing as one that stays within its limits.
        int rightmost = -1;
        for (int y = 0; y < picture.height(); ++y) {
            const uchar *line = picture.constScanLine(y);
            for (int x = 0; x < picture.width(); ++x) {
                // In 8-bit grey 255 is white, so even the faint edge of a smoothed letter counts
                // as ink.
                if (line[x] < 255) {
                    leftmost = qMin(leftmost, x);
                    rightmost = qMax(rightmost, x);
                }
            }
        }
        // A dot that the column's edge passes through may take ink.
        const double left = (paperWidth - printable) / 2 * dotsPerMm;
        // For the 58 mm roll the left edge is 5 mm, about 39.96 dots, and the right edge about
        // 423.58. Rounded outwards, ink may lie in dots 39 to 423.
        const double right = left + printable * dotsPerMm;
        QVERIFY2(leftmost >= int(left) && rightmost < int(std::ceil(right)),
                 qPrintable(QStringLiteral("ink from dot %1 to %2, printable from %3 to %4")
                                .arg(leftmost).arg(rightmost).arg(left).arg(right)));
        // The ink must also come within a millimetre, about 8 dots, of each edge. A column that is
        // too narrow or off centre would pass the first check but not this one.
        QVERIFY2(leftmost < left + dotsPerMm && rightmost > right - dotsPerMm,
                 qPrintable(QStringLiteral("ink from dot %1 to %2").arg(leftmost).arg(rightmost)));
        // Staying inside the column is not enough: the long texts must be there in full, so they
        // were wrapped and not cut off.
        const QString text = PdfText(path);
        QVERIFY2(text.contains(longShop.name) && text.contains(slip.discs.first().title) && text.contains(slip.memberName),
                 qPrintable(text));
    }

    // A reprint says so, names who printed it again, and calls the balance what it is
    // now.
    void reprintSaysSo()
    {
        TestShop shop(TestShop::Data::Demo);
        AddJournal(shop);
        const QString path = shop.folder() + QStringLiteral("/小票.pdf");
        QVERIFY(RenderSlip(path, SlipPaper::Roll80, Shop, *Read(QStringLiteral("JY00000006")), PrintedBy(true)) > 0);
        const QString text = PdfText(path);
        QVERIFY2(text.contains(QStringLiteral("会员冲值小票（重打）")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("重打人：店员小李")), qPrintable(text));
        // The longer label is needed here: 余额：150.00元 is part of it, so looking for that alone
        // would also pass on an ordinary slip.
        QVERIFY2(text.contains(QStringLiteral("当前余额：150.00元")), qPrintable(text));
        // On a reprint the line for who handled the transaction is replaced, not joined by a
        // second one, since the person reprinting may be someone else.
        QVERIFY2(!text.contains(QStringLiteral("经办人")), qPrintable(text));
    }

    // A long shop name wraps and lengthens the roll instead of being cut; characters
    // without a glyph in the font do not stop the slip.
    void longShopNameWraps_data()
    {
        QTest::addColumn<SlipPaper>("paper");
        QTest::newRow("58 mm") << SlipPaper::Roll58;
        QTest::newRow("A4") << SlipPaper::A4;
    }
    void longShopNameWraps()
    {
        QFETCH(SlipPaper, paper);
        TestShop shop(TestShop::Data::Demo);
        AddJournal(shop);
        QString name;
        // The rising numbers make each stretch of the name different, so a part that was dropped
        // or printed twice cannot go unnoticed. The loop may overshoot, and the truncation brings
        // the name to exactly 200 characters.
        for (int i = 0; name.size() < 200; ++i)
            name += QStringLiteral("音像") + QString::number(i);
        name.truncate(200);
        const SlipData slip = *Read(QStringLiteral("JY00000001"));
        const QString shortPath = shop.folder() + QStringLiteral("/短.pdf");
        const QString longPath = shop.folder() + QStringLiteral("/长.pdf");
        const double shortHeight = RenderSlip(shortPath, paper, Shop, slip, PrintedBy());
        const double longHeight = RenderSlip(longPath, paper, {name, Shop.address}, slip, PrintedBy());
        QVERIFY(longHeight > 0);
        const QString text = PdfText(longPath);
        QVERIFY2(text.contains(name), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("余额：50.00元")));
        // Only a roll grows with its content, and it must do so by more than 10 mm here. An A4
        // page keeps its height, so there the text found above has to be enough.
        if (paper != SlipPaper::A4)
            QVERIFY2(longHeight > shortHeight + 10, qPrintable(QString::number(longHeight)));
        QCOMPARE(PdfPages(longPath), 1);

        // Two characters outside the basic plane, each stored as a surrogate pair. Only the
        // transaction number is looked for afterwards, because how the name itself comes out
        // depends on the font.
        const QString emoji = QStringLiteral("店\U0001F600\U0001F4BF音像");
        QVERIFY(RenderSlip(shortPath, paper, {emoji, Shop.address}, slip, PrintedBy()) > 0);
        QVERIFY(PdfText(shortPath).contains(QStringLiteral("交易编号：JY00000001")));
    }

    // A member without a name and a member who is gone print different words, so the clerk can
    // tell them apart. The deleted member's slip also leaves out the balance, which has no member
    // record to come from, rather than showing zero.
    void memberWithoutNameOrDeleted()
    {
        TestShop shop(TestShop::Data::Demo);
        AddJournal(shop);
        shop.exec(QStringLiteral("update 会员 set 会员姓名 = null where 会员编号 = 'HY000003'"));
        shop.exec(QStringLiteral("delete from 会员 where 会员编号 = 'HY000002'"));
        const QString path = shop.folder() + QStringLiteral("/小票.pdf");
        QVERIFY(RenderSlip(path, SlipPaper::Roll58, Shop, *Read(QStringLiteral("JY00000006")), PrintedBy()) > 0);
        QString text = PdfText(path);
        QVERIFY2(text.contains(QStringLiteral("会员姓名：（无）")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("冲值金额：50.50元")));

        // Overwrites the first PDF under the same name, so its text has to be read again before
        // the checks that follow.
        QVERIFY(RenderSlip(path, SlipPaper::Roll58, Shop, *Read(QStringLiteral("JY00000005")), PrintedBy()) > 0);
        text = PdfText(path);
        QVERIFY2(text.contains(QStringLiteral("会员姓名：（会员已删除）")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("余额")), qPrintable(text));
    }
};

// The class is declared in a source file with Q_OBJECT, so the moc output has to be included
// below, after the class is complete.
REGISTER_TEST(TestSlips)

#include "tst_slips.moc"
