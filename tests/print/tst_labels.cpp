/*
 * Paints sheets of bar code labels, into PDF files and as pictures, and reads them back to prove
 * that they scan. Numbered() makes the labels, PaintLabelSheet or LabelSheetPicture draws them,
 * and the numbers decoded from the result are compared with the sorted list from Numbers(). One
 * test looks at single dots instead, measuring the bars and the white beside them. The last checks
 * that bad grids and numbers are refused by both ways of painting.
 */
#include "labelsheet.h"
#include "printfiles.h"
#include "testmain.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace {

// Counts from 1 and pads to six digits: the 25th label with prefix DP is DP000025, captioned 片名25.
QList<Label> Numbered(const QString &prefix, int count)
{
    QList<Label> labels;
    for (int i = 1; i <= count; ++i)
        labels.append({prefix + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("片名%1").arg(i)});
    return labels;
}

// Sorted, so that the comparison does not depend on where a label lies on the sheet. The padding
// keeps text order the same as number order.
QStringList Numbers(const QList<Label> &labels)
{
    QStringList numbers;
    for (const Label &label : labels)
        numbers.append(label.number);
    numbers.sort();
    return numbers;
}

}

class TestLabels : public QObject
{
    Q_OBJECT

private slots:
    // Every label of every sheet is read back by a scanner, on the grids the settings
    // allow at their smallest and largest labels.
    void everyNumberDecodesFromThePdf_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::newRow("3 x 8, one label") << 3 << 8 << 1 << 1;
        // A 3 x 8 sheet holds 24 labels, so the 25th needs a second page.
        QTest::newRow("3 x 8, a sheet and a label") << 3 << 8 << 25 << 2;
        // 65 labels fill the sheet exactly; no empty second page may follow.
        QTest::newRow("5 x 13, smallest labels") << 5 << 13 << 65 << 1;
        QTest::newRow("1 x 1, one label a sheet") << 1 << 1 << 2 << 2;
    }
    void everyNumberDecodesFromThePdf()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("标签.pdf"));
        const QList<Label> labels = Numbered(QStringLiteral("DP"), count);
        {
            // The writer is destroyed at the end of the block, so the file is finished before it
            // is read.
            QPdfWriter writer(path);
            QString error;
            QVERIFY2(PaintLabelSheet(writer, {columns, rows}, labels, &error), qPrintable(error));
        }
        QTEST(PdfPages(path), "pages");
        // Equal lists mean that no label is missing, doubled or misread.
        QCOMPARE(PdfBarcodes(path), Numbers(labels));
        const QString text = PdfText(path);
        // The caption must directly follow its number in the text, as in DP000025片名25.
        QVERIFY2(text.contains(labels.last().number + labels.last().caption), qPrintable(text));
    }

    // A label printer prints whole dots of 203 dpi, as the PDF is read here: on every
    // column count the settings allow, at the most rows a sheet takes, each label of
    // each page is read back, whatever its column.
    void everyLabelScansAtALabelPrintersResolution_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("count");
        // At 65 labels a sheet this makes 31 pages, the last one partly filled.
        QTest::newRow("5 x 13, 2000 disc labels") << 5 << 13 << "DP" << 2000;
        QTest::newRow("5 x 13, 1000 member cards") << 5 << 13 << "HY" << 1000;
        // Five columns are covered by the rows above; these fill one sheet each, for instance 4 x
        // 13 with 52 labels.
        for (int columns = 1; columns <= 4; ++columns)
            QTest::addRow("%d x 13, a sheet", columns) << columns << 13 << "DP" << columns * 13;
        QTest::newRow("5 x 1, a sheet") << 5 << 1 << "HY" << 5;
    }
    void everyLabelScansAtALabelPrintersResolution()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QString, prefix);
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("标签.pdf"));
        const QList<Label> labels = Numbered(prefix, count);
        {
            QPdfWriter writer(path);
            QString error;
            QVERIFY2(PaintLabelSheet(writer, {columns, rows}, labels, &error), qPrintable(error));
        }
        const QStringList read = PdfBarcodes(path, 203);
        // Each number read is struck off once, so that a failure can name up to ten labels that
        // did not scan instead of printing two long lists.
        QStringList missing = Numbers(labels);
        for (const QString &number : read)
            missing.removeOne(number);
        QVERIFY2(missing.isEmpty(), qPrintable(QString::number(missing.size()) + QStringLiteral(" not read: ")
                                                  + missing.mid(0, 10).join(QLatin1Char(' '))));
        // Catches what the list above cannot: numbers read twice, or read but never printed.
        QCOMPARE(read, Numbers(labels));
    }

    // At the printer's resolution each bar and space is a whole number of modules of
    // whole dots, with no grey edge, and ten modules of white on either side of the
    // bars within the label.
    void barsLieOnWholeDotsWithQuietZones()
    {
        constexpr int columns = 5;
        constexpr int rows = 13;
        // One label for each column, so just the first row is filled. The grey format has one byte
        // a dot, which lets the loop index a line by x.
        const QImage sheet = LabelSheetPicture({columns, rows}, Numbered(QStringLiteral("DP"), columns), 203)
                                 .convertToFormat(QImage::Format_Grayscale8);
        QVERIFY(!sheet.isNull());
        const double cellWidth = double(sheet.width()) / columns;
        // A line a millimetre under the top of the bars.
        const int y = qRound(4 * 203 / 25.4);
        for (int column = 0; column < columns; ++column) {
            // A column may begin between two dots, so just the dots wholly inside it are taken. On
            // a sheet 1677 dots wide a column is 335.4 dots, and the second one covers dots 336 to
            // 669.
            const int left = int(std::ceil(column * cellWidth));
            const int right = int((column + 1) * cellWidth);
            QVector<int> runs; // white, black, white, ... across the label
            bool black = false;
            // The first run is white even if it stays empty, so even places are white and odd ones
            // black. A bar touching the label's edge leaves a 0 here and fails the quiet zone
            // check.
            runs.append(0);
            for (int x = left; x < right; ++x) {
                const uchar grey = sheet.constScanLine(y)[x];
                QVERIFY2(grey == 0 || grey == 255, qPrintable(QStringLiteral("grey %1 at x %2").arg(grey).arg(x)));
                if ((grey == 0) != black) {
                    black = !black;
                    runs.append(0);
                }
                ++runs.last();
            }
            // A blank label would give a single run, and one that ends in black has no white after
            // its last bar.
            QVERIFY2(runs.size() > 30 && !black, qPrintable(QStringLiteral("column %1: %2 runs").arg(column).arg(runs.size())));
            // The narrowest bar or space is one module. The two outer runs are left out, being
            // margins.
            const int module = *std::min_element(runs.begin() + 1, runs.end() - 1);
            QVERIFY(module >= 1);
            // Code 128 bars and spaces are one to four modules wide: with a module of 2 dots, runs
            // of 2, 4, 6 or 8 pass and 3 or 10 fail.
            for (int i = 1; i < runs.size() - 1; ++i)
                QVERIFY2(runs.at(i) % module == 0 && runs.at(i) <= 4 * module,
                         qPrintable(QStringLiteral("column %1: run of %2 dots, module %3").arg(column).arg(runs.at(i)).arg(module)));
            // With a module of 2 dots, at least 20 white dots are needed on each side.
            QVERIFY(runs.first() >= 10 * module);
            QVERIFY(runs.last() >= 10 * module);
        }
    }

    // The gallery's picture of a sheet is painted by the same code.
    void pictureOfASheetDecodes()
    {
        QTemporaryDir dir;
        // The second label has no caption and must still get its bar code.
        const QList<Label> labels{{QStringLiteral("HY000001"), QStringLiteral("张伟")},
                                  {QStringLiteral("HY000002"), QString()},
                                  {QStringLiteral("HY000003"), QStringLiteral("王芳")}};
        const QImage sheet = LabelSheetPicture({3, 8}, labels, 200);
        QVERIFY(!sheet.isNull());
        QCOMPARE(ImageBarcodes(sheet, dir.filePath(QStringLiteral("sheet.png"))), Numbers(labels));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("error");
        QTest::newRow("no columns") << 0 << 8 << "DP000001" << "标签的行数或列数无效";
        QTest::newRow("too many rows") << 3 << 14 << "DP000001" << "标签的行数或列数无效";
        QTest::newRow("too many columns") << 6 << 8 << "DP000001" << "标签的行数或列数无效";
        // The expected error begins with the refused number itself, so the user can tell which
        // label is at fault.
        QTest::newRow("a number Code 128 cannot hold") << 3 << 8 << "编号一" << "编号一：";
    }
    void refusals()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QString, number);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QPdfWriter writer(dir.filePath(QStringLiteral("标签.pdf")));
        QString why;
        QVERIFY(!PaintLabelSheet(writer, {columns, rows}, {{number, QString()}}, &why));
        // The columns hold the beginning of the message, so any detail after it is left open.
        QVERIFY2(why.startsWith(error), qPrintable(why));
        // The picture has no error text to give; a null image is its sign of refusal.
        QVERIFY(LabelSheetPicture({columns, rows}, {{number, QString()}}, 96).isNull());
    }
};

REGISTER_TEST(TestLabels)

#include "tst_labels.moc"
