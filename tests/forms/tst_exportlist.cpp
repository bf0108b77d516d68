/*
 * Runs ExportList on a small list window and checks the file written, the name proposed, the
 * messages and what is left in the folder. ListWindow supplies the table, the result, the grid and
 * a temporary folder. Most tests hand FileDialog the clerk's file name before the export and read
 * its last request and shop.messages afterwards. Where a dialog must be worked while the export
 * blocks, a zero-interval QTimer plays the clerk from inside the event loop.
 */
#include "datagrid.h"
#include "drivers.h"
#include "exportlist.h"
#include "filedialog.h"
#include "module1.h"
#include "queryresult.h"
#include "sheetfiles.h"
#include "testmain.h"
#include "testshop.h"
#include "today.h"

#include <QDate>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A list window as the query windows have one: a grid over a chunked result, one
// column hidden and one moved by the clerk.
struct ListWindow
{
    // The order of the members matters: they are destroyed from the last to the first, so the
    // window with its grid goes before the result it shows, and the shop goes last.
    TestShop shop;
    QueryResult result;
    QWidget window;
    // Owned by the window as its child, hence never deleted here; window must be declared before
    // it.
    QTableView *grid = new QTableView(&window);
    QTemporaryDir dir;

    explicit ListWindow(int rows = 3)
    {
        shop.createTable(QStringLiteral("名单"), QStringLiteral("编号 text, 姓名 text, 余额 real, 内部 text"));
        // Counts n from 1 up to rows and stores HYn, 会员n and n * 1.5, so row 3 holds 4.5. The
        // first "select 1" always yields a row, so rows below 1 would still store one.
        shop.exec(QStringLiteral("with recursive c(n) as (select 1 union all select n + 1 from c where n < ?) "
                                 "insert into 名单 select 'HY' || n, '会员' || n, n * 1.5, 'secret' from c"),
                  {rows});
        result.setConnectionString(GetConnectionString());
        // Sorting by rowid gives the order of insertion, on which the expected lines and row
        // numbers depend.
        result.open(QStringLiteral("select * from 名单 order by rowid"));
        (new QVBoxLayout(&window))->addWidget(grid);
        BindGrid(grid, &result);
        // Column 3 is 内部, filled with "secret". The text must not appear in a file, as the export
        // follows the grid and not the query.
        HideColumn(grid, 3);
        // Moves 姓名 in front of 编号 on screen only; the result keeps its own order. The files must
        // therefore begin with 姓名, 编号, 余额.
        grid->horizontalHeader()->moveSection(1, 0);
        window.resize(500, 300);
        window.show();
    }

    bool exportList() { return ExportList(&window, QStringLiteral("会员名单"), grid, result); }
};

}

class TestExportList : public QObject
{
    Q_OBJECT

private slots:
    void theGridsColumnsAreWrittenInItsOrder()
    {
        ListWindow list;
        const QString path = list.dir.filePath(QStringLiteral("名单.csv"));
        FileDialog::setNextFileName(path);
        QVERIFY(list.exportList());

        const FileDialog::Request asked = FileDialog::lastRequest();
        QCOMPARE(asked.caption, QStringLiteral("导出"));
        QCOMPARE(asked.filter, QStringLiteral("XLSX 工作簿 (*.xlsx);;CSV 文本，UTF-8 (*.csv)"));
        // Only the end of the path is compared, as the folder depends on the machine. The test
        // sets no day, so the real date is expected.
        QVERIFY2(asked.folder.endsWith(QStringLiteral("/会员名单")
                                       + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                                       + QStringLiteral(".xlsx")),
                 qPrintable(asked.folder));
        // The first three bytes are the UTF-8 byte order mark, which is no part of the first
        // heading. Whole amounts come without decimals: 2 * 1.5 is written as 3.
        QCOMPARE(ParseCsv(QString::fromUtf8(FileBytes(path).mid(3))),
                 (QVector<QStringList>{Texts({"姓名", "编号", "余额"}), Texts({"会员1", "HY1", "1.5"}),
                                       Texts({"会员2", "HY2", "3"}), Texts({"会员3", "HY3", "4.5"})}));
        QCOMPARE(list.shop.messages.count(), 1);
        QCOMPARE(list.shop.messages.last().icon, MessageBox::Icon::Information);
        QCOMPARE(list.shop.messages.last().title, QStringLiteral("导出"));
        QCOMPARE(list.shop.messages.last().text,
                 QStringLiteral("已导出 3 条记录到文件“") + QDir::toNativeSeparators(path) + QStringLiteral("”。"));
    }

    // A text too long for a cell is cut in the XLSX, and the closing message names the
    // rows as the sheet numbers them, the first ten of many.
    void theRowsOfCutTextsAreTold_data()
    {
        QTest::addColumn<int>("longRows");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("rows");
        QTest::newRow("one") << 1 << 3 << QStringLiteral("第 2 行");
        // Row 1 of the sheet is the heading, so 12 long records stand in rows 2 to 13. Ten of them
        // are listed, 2 to 11, followed by the total.
        QTest::newRow("many") << 12 << 12 << QStringLiteral("第 2、3、4、5、6、7、8、9、10、11 行等 12 行");
    }
    void theRowsOfCutTextsAreTold()
    {
        QFETCH(int, longRows);
        QFETCH(int, count);
        QFETCH(QString, rows);
        ListWindow list(count);
        // 40000 characters exceed the 32767 a cell can hold, in as many of the first records as
        // the row asks for.
        list.shop.exec(QStringLiteral("update 名单 set 姓名 = ? where rowid <= ?"),
                       {QString(40000, QChar(0x97F3)), longRows});
        // The result was opened before the update, so it has to read the long texts anew.
        list.result.refresh();
        const QString path = list.dir.filePath(QStringLiteral("名单.xlsx"));
        FileDialog::setNextFileName(path);
        QVERIFY(list.exportList());
        QCOMPARE(list.shop.messages.texts(),
                 QStringList{QStringLiteral("已导出 %1 条记录到文件“").arg(count) + QDir::toNativeSeparators(path)
                             + QStringLiteral("”。\n表格中") + rows
                             + QStringLiteral("有超过 32767 个字符的文字，超出一个单元格能容纳的长度，已截断并以“…”结尾。")});
        const QString cell = ReadXlsx(path).rows.value(1).value(0).value;
        // 32766 characters and the ellipsis make exactly 32767: the mark replaces the last
        // character that would fit.
        QCOMPARE(cell, QString(32766, QChar(0x97F3)) + QChar(0x2026));
    }

    // The statistics' period and the program's day, first in the documents folder, then
    // where the clerk saved last.
    void theNameProposedTellsWhatAndWhenInTheLastFolder()
    {
        QTemporaryDir home;
        // Kept so that HOME can be put back. Results are collected in variables and compared only
        // after that, because a failing check leaves the function at once and would skip the
        // restoring.
        const QByteArray homeBefore = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("Documents"))));
        ListWindow list;
        SetToday(QDate(2015, 12, 31));
        FileDialog::setNextFileName(list.dir.filePath(QStringLiteral("收入.csv")));
        const bool first = ExportList(&list.window, QStringLiteral("收入统计"), list.grid, list.result, {},
                                      QStringLiteral("2015年12月"));
        const QString firstProposed = FileDialog::lastRequest().folder;
        // An empty name stands for a cancelled dialog. The second call writes nothing but still
        // records the folder and name it proposed.
        FileDialog::setNextFileName(QString());
        ExportList(&list.window, QStringLiteral("会员名单"), list.grid, list.result);
        const QString secondProposed = FileDialog::lastRequest().folder;
        qputenv("HOME", homeBefore);
        FileDialog::resetForTesting();

        QVERIFY(first);
        // With a period the name is title, period, underscore and day; without one the day follows
        // the title directly, as in 会员名单20151231.xlsx.
        QCOMPARE(firstProposed, home.filePath(QStringLiteral("Documents/收入统计2015年12月_20151231.xlsx")));
        QCOMPARE(secondProposed, list.dir.filePath(QStringLiteral("会员名单20151231.xlsx")));
    }

    void aNameTypedWithoutExtensionTakesTheChosenFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow("xlsx") << "XLSX 工作簿 (*.xlsx)" << "名单.xlsx";
        QTest::newRow("csv") << "CSV 文本，UTF-8 (*.csv)" << "名单.csv";
    }

    // The save dialog itself: the clerk picks a filter and types a name.
    void aNameTypedWithoutExtensionTakesTheChosenFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, written);
        ListWindow list;
        // exportList does not return while the save dialog is open, so the typing has to come from
        // a timer that fires in the dialog's own event loop.
        QTimer clerk;
        bool accepted = false;
        connect(&clerk, &QTimer::timeout, &list.window, [&] {
            // Early ticks find no dialog or one not yet visible, and simply wait for the next.
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // A dialog still up after the clerk's turn did not take the name.
            if (accepted) {
                // Closing the dialog turns a refused name into a failed test; left open, it would
                // block the run for good.
                dialog->reject();
                accepted = false;
                return;
            }
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            types->setFocus();
            // Stops at the wanted filter, or after as many steps as there are entries, so a
            // missing filter cannot loop forever.
            for (int step = 0; step < types->count() && types->currentText() != filter; ++step)
                PressKey(types, Qt::Key_Down);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->setText(list.dir.filePath(QStringLiteral("名单")));
            PressKey(name, Qt::Key_Return);
            accepted = true;
        });
        clerk.start(0);
        QVERIFY(list.exportList());
        QVERIFY(accepted);
        clerk.stop();
        // Exactly one file, with the extension added: neither a bare 名单 nor a leftover beside it.
        QCOMPARE(FolderEntries(list.dir.path()), QStringList{written});
        const QString path = list.dir.filePath(written);
        // Reads the file in the format its extension promises, since a CSV under an .xlsx name
        // would pass the check of the name.
        if (written.endsWith(QStringLiteral(".xlsx")))
            QCOMPARE(ReadXlsx(path).rows.value(1).value(2).value, QStringLiteral("1.5"));
        else
            QCOMPARE(ParseCsv(QString::fromUtf8(FileBytes(path).mid(3))).value(1), Texts({"会员1", "HY1", "1.5"}));
    }

    void aFileThatExistsIsReplacedOnlyWhenTheClerkSaysSo_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void aFileThatExistsIsReplacedOnlyWhenTheClerkSaysSo()
    {
        QFETCH(bool, replace);
        ListWindow list;
        const QString path = list.dir.filePath(QStringLiteral("名单.csv"));
        {
            // The inner block closes the file, so the old content is on disk before the export
            // looks for it.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("旧的内容");
        }
        FileDialog::setNextFileName(path);
        list.shop.messages.answer(replace ? MessageBox::Answer::Yes : MessageBox::Answer::No);
        QCOMPARE(list.exportList(), replace);

        // The question comes first; after a yes, further boxes of the export may follow it.
        const MessageBox::Shown asked = list.shop.messages.shown().first();
        QCOMPARE(asked.icon, MessageBox::Icon::Question);
        QCOMPARE(asked.title, QStringLiteral("导出"));
        QCOMPARE(asked.text, QStringLiteral("“") + QDir::toNativeSeparators(path) + QStringLiteral("”已存在。\n要替换它吗？"));
        if (replace) {
            QVERIFY(FileBytes(path).startsWith("\xEF\xBB\xBF姓名,编号,余额\r\n"));
        } else {
            // The dialog comes again at that name; the clerk cancels it.
            QCOMPARE(FileDialog::lastRequest().folder, path);
            QCOMPARE(list.shop.messages.count(), 1);
            QCOMPARE(FileBytes(path), QByteArray("旧的内容"));
        }
        QCOMPARE(FolderEntries(list.dir.path()), QStringList{QStringLiteral("名单.csv")});
    }

    void cancellingTheProgressLeavesNoFile()
    {
        // The click needs an export that is still running when its progress dialog appears, hence
        // far more rows than the usual three.
        ListWindow list(2000);
        FileDialog::setNextFileName(list.dir.filePath(QStringLiteral("名单.xlsx")));
        QTimer clerk;
        bool clicked = false;
        connect(&clerk, &QTimer::timeout, &list.window, [&] {
            auto *progress = list.window.findChild<QProgressDialog *>(QStringLiteral("ExportProgress"));
            if (!progress || !progress->isVisible())
                return;
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
            clicked = true;
            // Stopped after one click, so no later tick presses the button again.
            clerk.stop();
        });
        clerk.start(0);
        QVERIFY(!list.exportList());
        QVERIFY(clicked);
        QCOMPARE(list.shop.messages.texts(), QStringList{QStringLiteral("导出已取消，没有写入文件。")});
        QCOMPARE(FolderEntries(list.dir.path()), QStringList());
    }

    void aFolderThatCannotBeWrittenIsTold()
    {
        ListWindow list;
        const QString path = list.dir.filePath(QStringLiteral("没有的文件夹/名单.xlsx"));
        FileDialog::setNextFileName(path);
        QVERIFY(!list.exportList());
        QCOMPARE(list.shop.messages.count(), 1);
        QCOMPARE(list.shop.messages.last().icon, MessageBox::Icon::Critical);
        QCOMPARE(list.shop.messages.last().title, QStringLiteral("导出"));
        QCOMPARE(list.shop.messages.last().text,
                 QStringLiteral("无法导出：文件夹“") + QDir::toNativeSeparators(list.dir.filePath(QStringLiteral("没有的文件夹")))
                     + QStringLiteral("”不存在。\n没有写入文件“") + QDir::toNativeSeparators(path) + QStringLiteral("”。"));
        // The missing folder must not have been created on the way either.
        QCOMPARE(FolderEntries(list.dir.path()), QStringList());
    }

    void aListThatCannotBeReadShowsTheErrorBox()
    {
        ListWindow list;
        // Dropped after the list was opened, so the export itself meets the error when it reads
        // the table.
        list.shop.dropTable(QStringLiteral("名单"));
        FileDialog::setNextFileName(list.dir.filePath(QStringLiteral("名单.xlsx")));
        QVERIFY(!list.exportList());
        QCOMPARE(list.shop.messages.count(), 1);
        QVERIFY2(list.shop.messages.last().text.startsWith(QStringLiteral("错误描述：")),
                 qPrintable(list.shop.messages.last().text));
        QCOMPARE(FolderEntries(list.dir.path()), QStringList());
    }

    void anEmptyListAsksForNoFile()
    {
        ListWindow list;
        // Opens the same result again with a condition no row meets, leaving the grid bound but
        // empty.
        list.result.open(QStringLiteral("select * from 名单 where 编号 = ? order by rowid"), {QStringLiteral("无")});
        QVERIFY(!list.exportList());
        QCOMPARE(list.shop.messages.texts(), QStringList{QStringLiteral("没有可导出的记录！")});
        // A save dialog would have left the caption 导出; an empty one shows that the clerk was not
        // asked for a name.
        QCOMPARE(FileDialog::lastRequest().caption, QString());
    }
};

REGISTER_TEST(TestExportList)
#include "tst_exportlist.moc"
