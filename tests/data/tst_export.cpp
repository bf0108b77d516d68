/*
 * Exports a small known list through ExportRows as XLSX and as CSV and reads the files back with
 * independent readers. Sample supplies the shop, the open query and the request; a test that
 * changes the table afterwards must refresh the result before it exports. The later tests stop the
 * export, give it impossible targets or let the disk seem full, and then compare the target folder
 * with what it held before, so leftovers and lost old files both show.
 */
#include "export.h"
#include "module1.h"
#include "pgcluster.h"
#include "queryresult.h"
#include "sheetfiles.h"
#include "testmain.h"
#include "testshop.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <optional>
#include <sys/resource.h>

// Lets the test tables carry the format in a QVariant, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(ExportFormat)

using namespace Qt::StringLiterals;

namespace {

// A list of three known rows (and, on request, many more): texts with a comma, a
// quote and a line break, a text a spreadsheet would take for a formula, empty
// values, and a column the grid does not show.
struct Sample
{
    // Declared before the result, so it is built first and destroyed last: the query is gone
    // before the shop it reads from.
    TestShop shop;
    QueryResult result;

    explicit Sample(int moreRows = 0)
    {
        // The order of these columns gives the indexes 0 to 6 used in columns(). 内部 holds the same
        // word in each known row, so one search of the output shows whether the unlisted column
        // got in.
        shop.createTable(QStringLiteral("样表"), QStringLiteral("编号 text, 名称 text, 交纳租金 real, 数量 integer, 日期 text, "
                                                               "备注 text, 内部 text"));
        shop.exec(QStringLiteral("insert into 样表 values ('A001', '王小明', 12.5, 3, '2024-03-05', '普通', 'secret')"));
        shop.exec(QStringLiteral("insert into 样表 values ('A002', ?, 4.5, 0, '2024-12-31', '=1+1', 'secret')"),
                  {QStringLiteral("逗号,引号\"与换行\n第二行")});
        shop.exec(QStringLiteral("insert into 样表 values ('A003', null, null, 7, null, '', 'secret')"));
        // The check is needed because the recursive query yields its first row before it looks at
        // the limit: with 0 it would still add one row. Row n gets n / 4.0 as its money, so row
        // 1000 has 250.
        if (moreRows > 0)
            shop.exec(QStringLiteral("with recursive c(n) as (select 1 union all select n + 1 from c where n < ?) "
                                     "insert into 样表 select 'B' || n, '名' || n, n / 4.0, n, '2024-01-01', '', "
                                     "'secret' from c"),
                      {moreRows});
        result.setConnectionString(GetConnectionString());
        // Sorted by rowid so that the known rows come first and the added ones follow by number.
        result.open(QStringLiteral("select * from 样表 order by rowid"));
    }

    // The grid's columns, reordered, without 内部; 交纳租金 (money) under 金额.
    static QVector<ExportColumn> columns()
    {
        // Each number is an index into the select, each text the heading in the file. Index 6, 内部,
        // is missing on purpose.
        return {{4, QStringLiteral("日期")}, {1, QStringLiteral("名称")}, {0, QStringLiteral("编号")},
                {2, QStringLiteral("金额")}, {3, QStringLiteral("数量")}, {5, QStringLiteral("备注")}};
    }

    static ExportRequest request(const QString &fileName, ExportFormat format)
    {
        ExportRequest request;
        request.fileName = fileName;
        request.format = format;
        request.sheetName = QStringLiteral("样表");
        request.columns = columns();
        // The third value names the source column, 交纳租金, not its heading 金额. 17 is 12.5 + 4.5, but
        // 5.75 is no average of these rows, so a total worked out by the export itself would not
        // match.
        request.totals = {{QStringLiteral("合计金额"), Money::fromYuan(17), QStringLiteral("交纳租金")},
                          {QStringLiteral("平均"), Money::fromYuan(5.75), QString()}};
        return request;
    }
};

// The files this process holds open; a file removed but held keeps its disk space.
int openFiles()
{
    // Listing the folder opens a descriptor too, so the number only means something against
    // another call of this function. System is needed for pipes and sockets, which are neither
    // plain files nor folders.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// A failed QVERIFY marks the test as failed but returns from this helper only; the caller goes on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Files of this process cannot grow beyond a size while it lives: a disk that fills.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
        // the export can report.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        // Only the soft limit is lowered. The hard one stays as it was, so the destructor may
        // raise the soft limit again without special rights.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The limit goes before the signal handler comes back; the other way round, a write in
        // between could end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would put the old limit and handler back a second time, perhaps while another limit
    // is meant to hold.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_handler)(int);
};

}

// Every test builds its own Sample and temporary folder, so they can run alone and in any order.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void anXlsxHoldsTheHeadingsRowsAndTotalsWithNumbersAsNumbers()
    {
        Sample sample;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("样表.xlsx"));
        QCOMPARE(ExportRows(sample.result, Sample::request(path, ExportFormat::Xlsx)), ExportOutcome::Written);

        const Sheet sheet = ReadXlsx(path);
        // Rows are counted from 0 here: the heading, three rows of the list and the totals at 5
        // and 6. Row 4 is the empty line between, which the sheet does not hold at all.
        QCOMPARE(sheet.rows.keys(), (QList<int>{0, 1, 2, 3, 5, 6}));
        // Writes a cell as its type, a colon and its value. A number has no type, so it starts
        // with the colon, and a number stored as text would be seen at once.
        const auto cells = [&](int row) {
            QStringList values;
            for (const SheetCell &cell : sheet.rows.value(row))
                values.append(cell.type + QLatin1Char(':') + cell.value);
            return values;
        };
        QCOMPARE(cells(0), Texts({"inlineStr:日期", "inlineStr:名称", "inlineStr:编号", "inlineStr:金额",
                                        "inlineStr:数量", "inlineStr:备注"}));
        // Dates are day numbers: 45292 is 2024-01-01, and 2024-03-05 comes 31 + 29 + 4 = 64 days
        // later, at 45356.
        QCOMPARE(cells(1), Texts({":45356", "inlineStr:王小明", "inlineStr:A001", ":12.5", ":3",
                                        "inlineStr:普通"}));
        // As an inline string =1+1 is shown and not computed, so unlike the CSV it needs no
        // apostrophe.
        QCOMPARE(cells(2), Texts({":45657", "inlineStr:逗号,引号\"与换行\n第二行",
                                        "inlineStr:A002", ":4.5", ":0", "inlineStr:=1+1"}));
        // Empty values leave their cells out.
        QCOMPARE(sheet.rows.value(3).keys(), (QList<int>{2, 4}));
        QCOMPARE(cells(3), Texts({"inlineStr:A003", ":7"}));
        QCOMPARE(cells(5), Texts({"inlineStr:合计金额", ":17"}));
        QCOMPARE(cells(6), Texts({"inlineStr:平均", ":5.75"}));
        // A total under the column it sums; one of no column right of the list.
        QCOMPARE(sheet.rows.value(5).keys(), (QList<int>{0, 3}));
        // The list fills columns 0 to 5, so 6 is the first free one to its right; the sum in the
        // row above stands at 3, where 金额 is.
        QCOMPARE(sheet.rows.value(6).keys(), (QList<int>{0, 6}));

        const SheetCell date = sheet.rows.value(1).value(0);
        QCOMPARE(sheet.formatOf(date), QStringLiteral("yyyy-mm-dd"));
        // Money shows two decimals, its totals too; a count stays General.
        for (const auto &[row, column] : {std::pair{1, 3}, {2, 3}, {5, 3}, {6, 6}})
            QCOMPARE(sheet.formatOf(sheet.rows.value(row).value(column)), QStringLiteral("0.00"));
        QCOMPARE(sheet.formatOf(sheet.rows.value(1).value(4)), QStringLiteral("General"));

        bool ok = false;
        const QByteArray workbook = ReadZipMember(path, QStringLiteral("xl/workbook.xml"), &ok);
        QVERIFY(ok);
        QVERIFY(workbook.contains("name=\"样表\""));
        // Searched in the raw XML, so the word would be found outside the cells as well.
        QVERIFY(!ReadZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"), &ok).contains("secret"));
        // The finished file is alone in its folder: no temporary file stays beside it.
        QCOMPARE(FolderEntries(dir.path()), QStringList{QStringLiteral("样表.xlsx")});
    }

    void aCsvIsUtf8WithAByteOrderMarkAndQuotesWhereNeeded()
    {
        Sample sample;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("样表.csv"));
        QCOMPARE(ExportRows(sample.result, Sample::request(path, ExportFormat::Csv)), ExportOutcome::Written);

        const QByteArray bytes = FileBytes(path);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                                 "日期,名称,编号,金额,数量,备注\r\n"));
        QVERIFY(!bytes.contains("secret"));
        // The byte order mark takes three bytes and would otherwise stick to the first heading.
        const QString text = QString::fromUtf8(bytes.mid(3));
        // fromUtf8 puts this character in place of bytes it cannot decode, so its absence shows
        // that the file is valid UTF-8.
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        // A row of the list keeps its empty last field, while a total ends with its number. The
        // empty record is the blank line before the totals.
        const QVector<QStringList> expected{
            Texts({"日期", "名称", "编号", "金额", "数量", "备注"}),
            Texts({"2024-03-05", "王小明", "A001", "12.5", "3", "普通"}),
            // A text that would run as a formula stays text.
            Texts({"2024-12-31", "逗号,引号\"与换行\n第二行", "A002", "4.5", "0", "'=1+1"}),
            Texts({"", "", "A003", "", "7", ""}),
            {},
            Texts({"合计金额", "", "", "17"}),
            Texts({"平均", "", "", "", "", "", "5.75"}),
        };
        QCOMPARE(ParseCsv(text), expected);
        QCOMPARE(FolderEntries(dir.path()), QStringList{QStringLiteral("样表.csv")});
    }

    // A text longer than an XLSX cell holds is cut there, ending in "…", and its row
    // is told; a text of exactly the limit stays whole, a surrogate pair is never
    // split. A CSV keeps every text whole. A NUL is written as U+FFFD in both.
    void aLongTextIsCutInItsCellAndItsRowTold()
    {
        Sample sample;
        // Lengths are in UTF-16 units. This text just fits; the others but the one with the NUL
        // are longer than 32767.
        const QString limit(32767, QLatin1Char('a'));
        const QString longer = QString(39999, QChar(0x97F3)) + QLatin1Char('z');
        // 32766 + 2 = 32768 units, one too many. The cut keeps 32766 and the ellipsis fills the
        // last place, so the whole pair goes.
        const QString pairAtTheEnd = QString(32766, QLatin1Char('a')) + QStringLiteral("😀");
        // 32765 + 2 + 1 = 32768 units. Keeping 32766 would take half of the pair, so the cut moves
        // back to 32765 and the cell ends one unit short of the limit.
        const QString pairAcrossTheCut = QString(32765, QLatin1Char('a')) + QStringLiteral("😀b");
        // A server's text holds no NUL at all: there the row holds what the export makes of one.
        const QString withNul = QStringLiteral("前") + (TestingOnServer() ? QChar(QChar::ReplacementCharacter) : QChar(QChar::Null))
                              + QStringLiteral("后");
        const QStringList names{limit, longer, pairAtTheEnd, pairAcrossTheCut, withNul};
        for (int i = 0; i < names.size(); ++i)
            sample.shop.exec(QStringLiteral("insert into 样表 (编号, 名称) values (?, ?)"),
                             {QStringLiteral("C%1").arg(i), names.at(i)});
        // The rows were added after the query was opened, so it must be run again to see them.
        sample.result.refresh();
        QTemporaryDir dir;

        const QString xlsx = dir.filePath(QStringLiteral("样表.xlsx"));
        // Starts with a number that is no result, to show that the export replaces what the list
        // held instead of adding to it.
        QVector<int> cutRows{99};
        QCOMPARE(ExportRows(sample.result, Sample::request(xlsx, ExportFormat::Xlsx), {}, &cutRows),
                 ExportOutcome::Written);
        // The heading is row 1 and the three known rows come first.
        QCOMPARE(cutRows, (QVector<int>{6, 7, 8}));
        const Sheet sheet = ReadXlsx(xlsx);
        const QString ellipsis(QChar(0x2026));
        // Rows 4 to 8 counted from 0 are the five new texts. The told rows count from 1, so the
        // second to fourth of them, at 5 to 7 here, are 6 to 8 there.
        const QStringList cells = sheet.columnValues(1, 4, 8);
        QCOMPARE(cells.at(0), limit);
        QCOMPARE(cells.at(1), longer.left(32766) + ellipsis);
        QCOMPARE(cells.at(2), pairAtTheEnd.left(32766) + ellipsis);
        QCOMPARE(cells.at(3), pairAcrossTheCut.left(32765) + ellipsis);
        QCOMPARE(cells.at(4), QStringLiteral("前�后"));
        // The new texts end at 8 and the blank line is 9, so the first total is at 10.
        QCOMPARE(sheet.rowValues(10).value(0), QStringLiteral("合计金额"));

        const QString csv = dir.filePath(QStringLiteral("样表.csv"));
        QCOMPARE(ExportRows(sample.result, Sample::request(csv, ExportFormat::Csv), {}, &cutRows),
                 ExportOutcome::Written);
        // The same list was passed again; it comes back empty, as a CSV cuts nothing.
        QVERIFY(cutRows.isEmpty());
        const QByteArray bytes = FileBytes(csv);
        QVERIFY(!bytes.contains('\0'));
        QStringList written;
        // Skips the heading and the three known rows and takes the five records after them; field
        // 1 is 名称.
        for (const QStringList &record : ParseCsv(QString::fromUtf8(bytes.mid(3))).mid(4, 5))
            written.append(record.value(1));
        QCOMPARE(written, (QStringList{limit, longer, pairAtTheEnd, pairAcrossTheCut, QStringLiteral("前�后")}));
    }

    // Read as a spreadsheet reads a CSV file: a number with a leading zero stays the
    // text it was, formula-looking text stays text, plain text and numbers as they are.
    void aCsvReadsInASpreadsheetAsTheListShows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        // A spreadsheet would read the bare digits as a number and drop the zero. Written as a
        // formula that yields a text, they keep it.
        QTest::newRow("telephone") << u"02188886666"_s << u"=\"02188886666\""_s << u"02188886666"_s;
        QTest::newRow("leading zeros") << u"0012"_s << u"=\"0012\""_s << u"0012"_s;
        QTest::newRow("zeros only") << u"00"_s << u"=\"00\""_s << u"00"_s;
        // A single zero loses nothing when read as a number, so it is written bare; the same holds
        // for the zero before a decimal point.
        QTest::newRow("one zero") << u"0"_s << u"0"_s << u"0"_s;
        QTest::newRow("digits") << u"12"_s << u"12"_s << u"12"_s;
        QTest::newRow("a decimal") << u"0.5"_s << u"0.5"_s << u"0.5"_s;
        // The letter already makes this a text, so it needs no wrapping.
        QTest::newRow("zero and letters") << u"0012a"_s << u"0012a"_s << u"0012a"_s;
        QTest::newRow("a formula") << u"=1+1"_s << u"'=1+1"_s << u"'=1+1"_s;
        // A stored text that looks just like the wrapping for leading zeros still gets the
        // apostrophe, so the two can be told apart in the file.
        QTest::newRow("a formula of digits") << u"=\"0012\""_s << u"'=\"0012\""_s << u"'=\"0012\""_s;
        QTest::newRow("a sign") << u"-0012"_s << u"'-0012"_s << u"'-0012"_s;
        QTest::newRow("plain text") << u"王小明"_s << u"王小明"_s << u"王小明"_s;
    }
    void aCsvReadsInASpreadsheetAsTheListShows()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        Sample sample;
        sample.shop.exec(QStringLiteral("update 样表 set 备注 = ? where 编号 = 'A001'"), {text});
        sample.result.refresh();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("样表.csv"));
        QCOMPARE(ExportRows(sample.result, Sample::request(path, ExportFormat::Csv)), ExportOutcome::Written);
        // Record 1 is A001, the row just changed, and field 5 is its 备注.
        const QString value = ParseCsv(QString::fromUtf8(FileBytes(path).mid(3))).value(1).value(5);
        QCOMPARE(value, field);
        QCOMPARE(AsASpreadsheetShows(value), shown);
    }

    void theRowsAreReadAChunkAtATimeWithProgress_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::newRow("xlsx") << ExportFormat::Xlsx;
        QTest::newRow("csv") << ExportFormat::Csv;
    }

    void theRowsAreReadAChunkAtATimeWithProgress()
    {
        QFETCH(ExportFormat, format);
        constexpr int rows = 3 + 1000;
        Sample sample(rows - 3);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("长表"));
        QVector<int> steps;
        QVector<int> held;
        QCOMPARE(ExportRows(sample.result, Sample::request(path, format),
                            [&](int written, int total) {
                                steps.append(written);
                                held.append(sample.result.rowsHeld());
                                // A wrong total would return false here and stop the export, so
                                // the expected outcome checks the total too.
                                return total == rows;
                            }),
                 ExportOutcome::Written);
        // Progress is told after each 256 rows and once more at the end, where the last chunk has
        // 1003 - 768 = 235 rows.
        QCOMPARE(steps, (QVector<int>{256, 512, 768, rows}));
        // The export holds none of the grid's chunks.
        QCOMPARE(held, QVector<int>(steps.size(), 0));

        if (format == ExportFormat::Xlsx) {
            const Sheet sheet = ReadXlsx(path);
            // Heading, rows and two totals; the empty line between is no row of a sheet.
            QCOMPARE(sheet.rows.size(), 1 + rows + 2);
            QStringList last;
            // With the heading at 0, the index of the last row equals the number of rows. Its 备注
            // is empty and has no cell, so five values remain where the CSV has six fields.
            for (const SheetCell &cell : sheet.rows.value(rows))
                last.append(cell.value);
            QCOMPARE(last, Texts({"45292", "名1000", "B1000", "250", "1000"}));
        } else {
            const QVector<QStringList> records = ParseCsv(QString::fromUtf8(FileBytes(path).mid(3)));
            // The blank line does count as a record here: 1 + 1003 + 1 + 2 = 1007, one more than
            // the rows of the sheet.
            QCOMPARE(records.size(), 1 + rows + 1 + 2);
            QCOMPARE(records.value(rows), Texts({"2024-01-01", "名1000", "B1000", "250", "1000", ""}));
        }
    }

    void aStoppedExportLeavesNoFile_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<bool>("replacing");
        QTest::newRow("xlsx, new file") << ExportFormat::Xlsx << false;
        QTest::newRow("xlsx, replacing a file") << ExportFormat::Xlsx << true;
        QTest::newRow("csv, new file") << ExportFormat::Csv << false;
        QTest::newRow("csv, replacing a file") << ExportFormat::Csv << true;
    }

    void aStoppedExportLeavesNoFile()
    {
        QFETCH(ExportFormat, format);
        QFETCH(bool, replacing);
        // Enough rows for several chunks, so stopping at the first call leaves most of the list
        // unwritten.
        Sample sample(1000);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("导出.文件"));
        if (replacing)
            writeFile(path, "旧的内容");
        // Counted with the sample already open, so that only a file the export fails to close
        // makes a difference later.
        const int held = openFiles();
        int calls = 0;
        QCOMPARE(ExportRows(sample.result, Sample::request(path, format),
                            [&](int, int) {
                                ++calls;
                                return false;
                            }),
                 ExportOutcome::Stopped);
        // After the first refusal the export must not ask again.
        QCOMPARE(calls, 1);
        QCOMPARE(openFiles(), held);
        // A file that was there before stays, with its old content; a new one must not appear
        // under any name.
        QCOMPARE(FolderEntries(dir.path()), replacing ? QStringList{QStringLiteral("导出.文件")} : QStringList());
        if (replacing)
            QCOMPARE(FileBytes(path), QByteArray("旧的内容"));
    }

    void aTargetThatCannotBeWrittenIsToldAndLeavesNothing_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        // Common Linux file systems allow names of at most 255 bytes, so 300 letters are too many.
        const QString tooLong(300, QLatin1Char('x'));
        for (const ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Csv}) {
            const char *kind = format == ExportFormat::Xlsx ? "xlsx" : "csv";
            // The %1 is filled in by the test itself, as the temporary folder is not known until
            // it runs.
            QTest::addRow("%s, missing folder", kind) << format << "没有的文件夹/表" << "文件夹“%1/没有的文件夹”不存在";
            QTest::addRow("%s, a file for a folder", kind) << format << "一个文件/表" << "“%1/一个文件”不是文件夹";
            QTest::addRow("%s, the name of a folder", kind) << format << "一个文件夹" << "“%1/一个文件夹”是一个文件夹，不能作为导出文件";
            QTest::addRow("%s, no room for the name", kind) << format << tooLong
                                                     << QStringLiteral("无法保存为文件“%1/") + tooLong + QStringLiteral("”（文件名太长）");
        }
    }

    void aTargetThatCannotBeWrittenIsToldAndLeavesNothing()
    {
        QFETCH(ExportFormat, format);
        QFETCH(QString, target);
        QFETCH(QString, message);
        Sample sample;
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("一个文件")), "x");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("一个文件夹")));
        // Taken after the file and the folder have been made, so these two belong to the state
        // that must return.
        const QStringList before = FolderEntries(dir.path());
        try {
            ExportRows(sample.result, Sample::request(dir.filePath(target), format));
            // Reached only when nothing was thrown; without it an export that wrongly succeeds
            // would pass this point in silence.
            QFAIL("the export did not fail");
        } catch (const ExportError &error) {
            QVERIFY2(error.description().startsWith(message.arg(QDir::toNativeSeparators(dir.path()))),
                     qPrintable(error.description()));
        }
        QCOMPARE(FolderEntries(dir.path()), before);
        // The listing above does not look inside the folder, so a file written into it needs a
        // check of its own.
        QVERIFY(QDir(dir.filePath(QStringLiteral("一个文件夹"))).isEmpty());
    }

    void aDiskThatFillsIsToldAndLeavesTheOldFile_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<bool>("whileClosing");
        QTest::addColumn<QString>("reason");
        const QString tooLarge = QStringLiteral("文件超过了系统允许的大小");
        QTest::newRow("xlsx, while rows are written") << ExportFormat::Xlsx << false << tooLarge;
        // The library writes its last row and the sheet itself when the file is closed,
        // without checking: what it wrote is read back.
        QTest::newRow("xlsx, while the file is closed") << ExportFormat::Xlsx << true << QStringLiteral("文件写入不完整");
        QTest::newRow("csv, while rows are written") << ExportFormat::Csv << false << tooLarge;
    }

    void aDiskThatFillsIsToldAndLeavesTheOldFile()
    {
        QFETCH(ExportFormat, format);
        QFETCH(bool, whileClosing);
        QFETCH(QString, reason);
        // Built before any limit is set, since the limit holds for every file this process writes.
        // 20000 rows make the output large enough to run into it.
        Sample sample(20000);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("导出"));
        writeFile(path, "旧的内容");
        ExportRequest request = Sample::request(path, format);
        // Totals stand below the rows. Without them the last row of the list is the last of the
        // sheet, so a limit set at the final progress call is met by the closing.
        if (whileClosing)
            request.totals.clear();
        // Stays empty if the export does not fail, and the comparison below then fails.
        QString failure;
        {
            // Ends with this block, so the old limit is back before the checks run, also when the
            // export throws.
            std::optional<FileSizeLimit> full;
            if (!whileClosing)
                full.emplace(64 * 1024);
            try {
                ExportRows(sample.result, request, [&](int written, int total) {
                    // The last progress call is the latest moment the test can step in before the
                    // file is closed. The check of full keeps a limit set at the start from being
                    // replaced.
                    if (written == total && !full)
                        full.emplace(256 * 1024);
                    return true;
                });
            } catch (const ExportError &error) {
                failure = error.description();
            }
        }
        // The cause as it is, never a guess.
        QCOMPARE(failure, QStringLiteral("写入文件“") + QDir::toNativeSeparators(path) + QStringLiteral("”时出错（") + reason
                     + QStringLiteral("）"));
        QCOMPARE(FolderEntries(dir.path()), QStringList{QStringLiteral("导出")});
        // The old file must survive whole: a failed export may neither empty it nor overwrite its
        // beginning.
        QCOMPARE(FileBytes(path), QByteArray("旧的内容"));
    }
};

REGISTER_TEST(TestExport)
#include "tst_export.moc"
