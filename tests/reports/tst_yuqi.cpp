/*
 * Exercises the overdue-rentals window end to end: rentals are inserted into a test shop, the
 * window is opened and driven like a clerk would, and its grid, labels, messages and exported
 * sheet are compared with expected text. Dates are counted back from today, so the day counts stay
 * the same whenever the tests run. The shop has to exist, with its rows and settings in place,
 * before the window is created, because the tests expect the list to be filled on opening. Later
 * database changes show only after the refresh button is clicked.
 */
#include "FrmYuQi.h"
#include "drivers.h"
#include "filedialog.h"
#include "grids.h"
#include "module1.h"
#include "settings.h"
#include "sheetfiles.h"
#include "testmain.h"
#include "testshop.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The text has the same form as the grid's date column, so one result serves both as inserted data
// and as expected output; 0 gives today.
QString daysAgo(int days)
{
    return QDate::currentDate().addDays(-days).toString(u"yyyy-MM-dd"_s);
}

// Two members and their rentals of known dates: out 30, 8, 7 and 0 days, and one
// returned after 20.
void addRentals(TestShop &shop)
{
    shop.exec(u"insert into 会员 (会员编号, 会员姓名, 会员类型, 会员电话) values "
              u"('HY000001', '张三', '普通', '13800000001'), ('HY000002', '李四', '普通', '13900000002')"_s);
    shop.exec(u"insert into 碟片 (碟片编号, 片名) values ('DP000001', '英雄'), ('DP000002', '卧虎藏龙'), "
              u"('DP000003', '无间道')"_s);
    const QString rental = u"insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 备注) "
                           u"values (?, ?, ?, ?, 1.5, '租出')"_s;
    // The rentals are inserted as 8, 7, 30 and 0 days, not by age, so a list that merely kept
    // insertion order would fail the oldest-first checks.
    shop.exec(rental, {u"JY00000001"_s, u"HY000001"_s, u"DP000001"_s, daysAgo(8)});
    shop.exec(rental, {u"JY00000002"_s, u"HY000002"_s, u"DP000002"_s, daysAgo(7)});
    shop.exec(rental, {u"JY00000003"_s, u"HY000002"_s, u"DP000003"_s, daysAgo(30)});
    shop.exec(rental, {u"JY00000005"_s, u"HY000001"_s, u"DP000003"_s, daysAgo(0)});
    // Taken out 40 days ago, this rental is past every limit used here, so only its being returned
    // can keep it off the list.
    shop.exec(u"insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 归还日期, 交纳租金, 交纳会费, "
              u"日期, 备注) values ('JY00000004', 'HY000001', 'DP000002', ?, 1.5, ?, 30, 0, ?, '归还')"_s,
              {daysAgo(40), daysAgo(20), daysAgo(20)});
}

// What the grid shows, a row per line, its cells joined by "|".
QStringList shownRows(const QTableView *grid)
{
    QStringList rows;
    const QAbstractItemModel *model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

// The expected rows repeat the members, discs and ages set up in addRentals, in the grid's column
// order with the days out last. A change there must be made here too.
const QString ThirtyDays = u"HY000002|李四|13900000002|DP000003|无间道|"_s + daysAgo(30) + u"|30"_s;
const QString EightDays = u"HY000001|张三|13800000001|DP000001|英雄|"_s + daysAgo(8) + u"|8"_s;
const QString SevenDays = u"HY000002|李四|13900000002|DP000002|卧虎藏龙|"_s + daysAgo(7) + u"|7"_s;

}

class TestYuQi : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs this table with the test of the same name without the suffix and runs that test
    // once per row.
    void theRentalsOutLongerThanTheOverdueDaysOldestFirst_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("rows");
        // The limit is exclusive: with 7 days the 30 and 8 day rentals are listed, but the one out
        // exactly 7 days is not. The rows for 8 and 30 check the same edge.
        QTest::newRow("never set: 7") << 0 << 7 << QStringList{ThirtyDays, EightDays};
        QTest::newRow("8") << 8 << 8 << QStringList{ThirtyDays};
        QTest::newRow("1") << 1 << 1 << QStringList{ThirtyDays, EightDays, SevenDays};
        QTest::newRow("30") << 30 << 30 << QStringList();
    }

    void theRentalsOutLongerThanTheOverdueDaysOldestFirst()
    {
        QFETCH(int, stored);
        QFETCH(int, days);
        QFETCH(QStringList, rows);
        TestShop shop;
        addRentals(shop);
        // A stored value of 0 means no settings row is inserted, which leaves the window to use
        // its default of 7.
        if (stored > 0)
            shop.exec(u"insert into 设置 values ('逾期天数', ?)"_s, {QString::number(stored)});
        FrmYuQi window;
        window.show();
        Driver clerk(window);

        const auto *grid = clerk.find<QTableView>("DataGrid1");
        QCOMPARE(GridHeadings(grid), (QStringList{u"会员编号"_s, u"会员姓名"_s, u"会员电话"_s, u"碟片编号"_s, u"片名"_s,
                                              u"借出日期"_s, u"借出天数"_s}));
        QCOMPARE(shownRows(grid), rows);
        QCOMPARE(clerk.find<QLabel>("LabTiaoJian")->text(),
                 u"借出超过 %1 天仍未归还的碟片，借出最早的在前："_s.arg(days));
        QCOMPARE(clerk.find<QLabel>("LabResult")->text(), u"共找到 %1 条记录"_s.arg(rows.size()));
        QCOMPARE(window.windowTitle(), u"逾期未还"_s);
        QVERIFY(shop.messages.isEmpty());
    }

    void refreshReadsTheOverdueDaysAndTheRentalsAgain()
    {
        TestShop shop;
        addRentals(shop);
        FrmYuQi window;
        window.show();
        Driver clerk(window);
        QCOMPARE(shownRows(clerk.find<QTableView>("DataGrid1")), (QStringList{ThirtyDays, EightDays}));

        // Meanwhile the days are set to 8 and the oldest disc comes back.
        Connection connection(GetConnectionString());
        // Both changes are needed to empty the list: the limit of 8 drops the rental out exactly 8
        // days, and the return drops the one out 30.
        WriteSetting(connection.database(), OverdueDays(), 8);
        shop.exec(u"update 交易 set 备注 = '归还', 归还日期 = ? where 交易编号 = 'JY00000003'"_s, {daysAgo(0)});
        // The open window still shows its two old rows, proving that the click below is what reads
        // the data again.
        QCOMPARE(shownRows(clerk.find<QTableView>("DataGrid1")).size(), 2);

        clerk.click("CmdShuaXin");
        QCOMPARE(shownRows(clerk.find<QTableView>("DataGrid1")), QStringList());
        QCOMPARE(clerk.find<QLabel>("LabTiaoJian")->text(), u"借出超过 8 天仍未归还的碟片，借出最早的在前："_s);
        QCOMPARE(clerk.find<QLabel>("LabResult")->text(), u"共找到 0 条记录"_s);
    }

    void theListIsExportedWithDaysAsNumbersAndDatesAsDates()
    {
        TestShop shop;
        addRentals(shop);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"逾期.xlsx"_s);
        // The file name has to be set before the click, since the export asks for it while the
        // click is being handled.
        FileDialog::setNextFileName(path);
        FrmYuQi window;
        window.show();
        Driver clerk(window);
        clerk.click("CmdDaoChu");

        QCOMPARE(shop.messages.texts(),
                 QStringList{u"已导出 2 条记录到文件“"_s + QDir::toNativeSeparators(path) + u"”。"_s});
        const Sheet sheet = ReadXlsx(path);
        // One heading row plus the two rentals over the default limit; row 0 holds the headings,
        // so row 1 is the oldest rental.
        QCOMPARE(sheet.rows.size(), 3);
        QCOMPARE(sheet.rowValues(0), GridHeadings(clerk.find<QTableView>("DataGrid1")));
        const QMap<int, SheetCell> oldest = sheet.rows.value(1);
        QCOMPARE(oldest.value(1).value, u"李四"_s);
        // The phone number must be stored as text although it is all digits, while the date and
        // the day count below carry no cell type, which in xlsx means a number.
        QCOMPARE(oldest.value(2).type, u"inlineStr"_s);
        QCOMPARE(oldest.value(2).value, u"13900000002"_s);
        QCOMPARE(oldest.value(5).type, QString());
        // Spreadsheet dates are day counts from 1899-12-30, so 2024-01-01 would be 45292; the
        // cell's format is what makes the number show as a date.
        QCOMPARE(oldest.value(5).value, QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate().addDays(-30))));
        QCOMPARE(sheet.formatOf(oldest.value(5)), u"yyyy-mm-dd"_s);
        QCOMPARE(oldest.value(6).type, QString());
        QCOMPARE(oldest.value(6).value, u"30"_s);
        QCOMPARE(FileDialog::lastRequest().caption, u"导出"_s);
    }

    void anEmptyListHasNothingToExport()
    {
        // Without addRentals there is nothing to list, and the export must answer with a message.
        TestShop shop;
        FrmYuQi window;
        window.show();
        Driver clerk(window);
        QCOMPARE(clerk.find<QLabel>("LabResult")->text(), u"共找到 0 条记录"_s);
        clerk.click("CmdDaoChu");
        QCOMPARE(shop.messages.texts(), QStringList{u"没有可导出的记录！"_s});
    }

    void escAndTheCloseButtonClose_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Esc") << true;
        QTest::newRow("关闭") << false;
    }

    void escAndTheCloseButtonClose()
    {
        QFETCH(bool, esc);
        TestShop shop;
        FrmYuQi window;
        window.show();
        Driver clerk(window);
        // Escape is sent to the grid, so the key must close the window even when pressed there.
        if (esc)
            clerk.press("DataGrid1", Qt::Key_Escape);
        else
            clerk.click("CmdClose");
        QVERIFY(!window.isVisible());
    }

    // A stored value the program cannot read lists by the default days, and says so.
    void anOverdueDaysValueBreakingItsRuleListsByTheDefault()
    {
        TestShop shop;
        addRentals(shop);
        shop.exec(u"insert into 设置 values ('逾期天数', '一周')"_s);
        FrmYuQi window;
        window.show();
        // The unreadable value must not end the program; it yields one message, and the list
        // matches the one for 7 days.
        QCOMPARE(shop.programEnds, 0);
        QCOMPARE(shop.messages.texts(),
                 QStringList{u"设置“逾期天数”中存的值“一周”不符合规则（逾期天数必须是 1 到 3650 之间的整数），"
                             u"已按默认值“7”使用。\r\n请管理员在“逾期设置”中改正。"_s});
        QCOMPARE(shownRows(Driver(window).find<QTableView>("DataGrid1")), (QStringList{ThirtyDays, EightDays}));
    }
};

REGISTER_TEST(TestYuQi)
#include "tst_yuqi.moc"
