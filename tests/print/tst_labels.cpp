#include "labelsheet.h"
#include "printfiles.h"
#include "testmain.h"

#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

QList<Label> Numbered(const QString &prefix, int count)
{
    QList<Label> labels;
    for (int i = 1; i <= count; ++i)
        labels.append({prefix + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("片名%1").arg(i)});
    return labels;
}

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
        QTest::newRow("3 x 8, a sheet and a label") << 3 << 8 << 25 << 2;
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
            QPdfWriter writer(path);
            QString error;
            QVERIFY2(PaintLabelSheet(writer, {columns, rows}, labels, &error), qPrintable(error));
        }
        QTEST(PdfPages(path), "pages");
        QCOMPARE(PdfBarcodes(path), Numbers(labels));
        const QString text = PdfText(path);
        QVERIFY2(text.contains(labels.last().number + labels.last().caption), qPrintable(text));
    }

    // The gallery's picture of a sheet is painted by the same code.
    void pictureOfASheetDecodes()
    {
        QTemporaryDir dir;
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
        QVERIFY2(why.startsWith(error), qPrintable(why));
        QVERIFY(LabelSheetPicture({columns, rows}, {{number, QString()}}, 96).isNull());
    }
};

REGISTER_TEST(TestLabels)

#include "tst_labels.moc"
