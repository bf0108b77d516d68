/*
 * Drives the disc query window through its own controls and checks what it shows, what its message
 * boxes say and what reaches the database. Each test sets up its TestShop before its QueryWindow,
 * so the window is destroyed before the shop it reads. A search takes the keyword box, the column
 * list and CmdSearch; hits fill DataGrid1, set LabResult and enable CmdXiuGai, and the tests read
 * these back. From the grid they follow a title into the modify window and into an xlsx file. The
 * hand-over tests end with NextOpeningIsOwnMode, since a title left behind would show in the next
 * modify window.
 */
#include "FrmChaXun.h"
#include "FrmDpXiuGai.h"

#include "discwindows.h"
#include "filedialog.h"
#include "forms.h"
#include "queryresult.h"
#include "search.h"
#include "sheetfiles.h"
#include "testmain.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// Compared as a whole, with icon, title and text, so a search that ends in some other box does not
// pass for a miss.
const MessageBox::Shown NoHit =
    Box(MessageBox::Icon::Information, QStringLiteral("碟片搜索"), QStringLiteral("没有找到你要的相关记录"));

QString Label(const Driver &clerk)
{
    return clerk.find<QLabel>("LabResult")->text();
}

bool ModifyEnabled(const Driver &clerk)
{
    return clerk.find<QPushButton>("CmdXiuGai")->isEnabled();
}

// A failing QCOMPARE or QVERIFY returns from this helper only: the test counts as failed, but its
// caller runs on. Columns 0 to 10 must each be visible and at least 1000 twips wide, about two
// thirds of an inch (1000 / 1440).
void CheckColumnWidths(const Driver &clerk)
{
    auto *grid = clerk.find<QTableView>("DataGrid1");
    QCOMPARE(grid->model()->columnCount(), 11);
    for (int column = 0; column < 11; ++column) {
        QVERIFY(!grid->isColumnHidden(column));
        QVERIFY(grid->columnWidth(column) >= TwipsToPixels(grid, 1000));
    }
}

}

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// first, to supply the rows for its namesake. The class has no members, so a test cannot hand
// anything to the next one through it.
class TestChaXun : public QObject
{
    Q_OBJECT

private slots:
    // Several tests click CmdXiuGai and then work in the modal window it opens, which needs that
    // click to return while the window is still up.
    void initTestCase() { WindowOpener::SetBlocking(false); }

    void theWindowAsItOpens()
    {
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        const Driver &clerk = *query.clerk;
        QCOMPARE(query.w->windowTitle(), QStringLiteral("音像信息查询"));
        // The parent is the QMdiSubWindow that frames the window, so being maximized is asked of
        // the frame and not of the window itself.
        QVERIFY(qobject_cast<QMdiSubWindow *>(query.w->parentWidget())->isMaximized());
        QCOMPARE(query.main->Panel(2)->text(), QStringLiteral("碟片搜索"));
        QCOMPARE(clerk.find<QLineEdit>("TxtKeyWords")->text(), QStringLiteral("关键词"));
        auto *columns = clerk.find<QComboBox>("ComboLeiBie");
        // No column is chosen in advance: index -1 lets the placeholder show, and a search has to
        // ask for a column first.
        QCOMPARE(columns->currentIndex(), -1);
        QCOMPARE(columns->placeholderText(), QStringLiteral("选择分类"));
        QStringList items;
        for (int i = 0; i < columns->count(); ++i)
            items << columns->itemText(i);
        // The list has an order of its own, with 主演 ahead of 拼音简码, and leaves out 库存数量. A position
        // in it is therefore no column number of 碟片 or of the grid.
        QCOMPARE(items, (QStringList{u"碟片编号"_qs, u"片名"_qs, u"主演"_qs, u"拼音简码"_qs, u"语言"_qs, u"类别"_qs,
                                     u"供货商"_qs, u"入库日期"_qs, u"价格"_qs}));
        QCOMPARE(clerk.find<QPushButton>("CmdSearch")->text(), QStringLiteral("搜索(&G)"));
        QCOMPARE(clerk.find<QLabel>("Label2")->buddy(), columns);
        QCOMPARE(Label(clerk), QStringLiteral("搜索结果数"));
        QVERIFY(!ModifyEnabled(clerk));
        auto *grid = clerk.find<QTableView>("DataGrid1");
        QCOMPARE(grid->model()->rowCount(), 0);
        // Placed once from the client area's inner size.
        const QSize inner = query.main->ClientArea()->contentsRect().size();
        // In twips the grid starts 100 from the left and 800 from the top. Its width is 230 less
        // than the inner width and its height 850 less, which leaves 130 free at the right and 50
        // below. Each length is converted by itself, so the expected values round as separate
        // terms.
        QCOMPARE(grid->geometry(),
                 QRect(TwipsToPixels(grid, 100), TwipsToPixels(grid, 800), inner.width() - TwipsToPixels(grid, 230),
                       inner.height() - TwipsToPixels(grid, 850)));
        // One instance: asked for again, the open one comes forward.
        QCOMPARE(WindowOpener::OpenChild<FrmChaXun>(query.main->ClientArea()), query.w);
        // The same pointer coming back is not enough: the client area must not have gained a
        // second, empty frame either.
        QCOMPARE(query.main->ClientArea()->subWindowList().size(), 1);
        QVERIFY(shop.messages.isEmpty());
    }

    void whatIsMissingIsAskedFor_data()
    {
        QTest::addColumn<bool>("click");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("column");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("keywordAfter");
        // The box still holds its prompt 关键词 in this row. The prompt counts as no keyword: the
        // search asks for one and leaves the box empty, and does not look for the prompt's own
        // words.
        QTest::newRow("untouched keyword") << false << QString() << true << "请输入检索的关键词！" << "";
        QTest::newRow("empty keyword") << true << QString() << true << "请输入检索的关键词！" << "";
        // The typed DY must survive the warning, so that only the column is left to choose.
        QTest::newRow("no column") << true << "DY" << false << "请输入检索的依据！" << "DY";
    }
    void whatIsMissingIsAskedFor()
    {
        QFETCH(bool, click);
        QFETCH(QString, keyword);
        QFETCH(bool, column);
        QFETCH(QString, message);
        QFETCH(QString, keywordAfter);
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        const Driver &clerk = *query.clerk;
        if (click)
            QTest::mouseClick(clerk.find("TxtKeyWords"), Qt::LeftButton);
        clerk.type("TxtKeyWords", keyword);
        if (column)
            clerk.choose("ComboLeiBie", QStringLiteral("片名"));
        clerk.click("CmdSearch");
        QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("碟片检索"), message)});
        QCOMPARE(clerk.find<QLineEdit>("TxtKeyWords")->text(), keywordAfter);
        // The focus moves to the control that lacks its value. It is checked for the column only;
        // the keyword rows make no claim about the focus.
        if (!column)
            QCOMPARE(QApplication::focusWidget(), clerk.find("ComboLeiBie"));
        QCOMPARE(query.numbers(), QStringList());
        QVERIFY(!ModifyEnabled(clerk));
    }

    // Neither letters nor Backspace may edit the list's text: a column that could be typed or half
    // erased would no longer name a searchable one.
    void theColumnListTakesNoTyping()
    {
        TestShop shop;
        QueryWindow query;
        auto *columns = query.clerk->find<QComboBox>("ComboLeiBie");
        TypeText(columns, QStringLiteral("jp"));
        QCOMPARE(columns->currentIndex(), -1);
        query.clerk->choose("ComboLeiBie", QStringLiteral("主演"));
        query.clerk->press("ComboLeiBie", Qt::Key_Backspace);
        QCOMPARE(columns->currentText(), QStringLiteral("主演"));
    }

    // The second click shows that typed text goes too, not just the prompt. QueryWindow::search
    // relies on this order: it clicks first and types afterwards, so a second search does not
    // append to the first keyword.
    void aClickEmptiesTheKeyword()
    {
        TestShop shop;
        QueryWindow query;
        auto *keyword = query.clerk->find<QLineEdit>("TxtKeyWords");
        QTest::mouseClick(keyword, Qt::LeftButton);
        QCOMPARE(keyword->text(), QString());
        query.clerk->type("TxtKeyWords", QStringLiteral("DY"));
        QTest::mouseClick(keyword, Qt::LeftButton);
        QCOMPARE(keyword->text(), QString());
    }

    // Each column matches when its text contains the keyword, in any letter case.
    void searchByColumn_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("found");
        // DP000004 is found through Dynasty, whose first letters match DY only when case is
        // ignored. XQDZ has a D but no DY and stays out.
        QTest::newRow("short code DY") << "拼音简码" << "DY"
                                      << QStringList{u"DP000001"_qs, u"DP000003"_qs, u"DP000004"_qs};
        // The price is matched as text, not as a number: 10, 12.5 and 21 contain a 1, while 25 and
        // 8 do not.
        QTest::newRow("price containing 1") << "价格" << "1"
                                           << QStringList{u"DP000001"_qs, u"DP000003"_qs, u"DP000004"_qs};
        QTest::newRow("number") << "碟片编号" << "00002" << QStringList{u"DP000002"_qs};
        QTest::newRow("title") << "片名" << "星球" << QStringList{u"DP000002"_qs};
        QTest::newRow("title, other case") << "片名" << "dyn" << QStringList{u"DP000004"_qs};
        QTest::newRow("actors") << "主演" << "李" << QStringList{u"DP000003"_qs};
        QTest::newRow("language") << "语言" << "英语" << QStringList{u"DP000002"_qs, u"DP000004"_qs, u"DP000005"_qs};
        QTest::newRow("category") << "类别" << "喜剧" << QStringList{u"DP000003"_qs, u"DP000005"_qs};
        QTest::newRow("supplier") << "供货商" << "华星" << QStringList{u"DP000002"_qs, u"DP000004"_qs};
        QTest::newRow("date") << "入库日期" << "2024-06" << QStringList{u"DP000003"_qs, u"DP000004"_qs};
        // Without the leading blank this would find DP000003. The empty list shows that the blank
        // is kept as part of the keyword.
        QTest::newRow("keyword as typed, untrimmed") << "片名" << " 大雨" << QStringList();
    }
    void searchByColumn()
    {
        QFETCH(QString, column);
        QFETCH(QString, keyword);
        QFETCH(QStringList, found);
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        const Driver &clerk = *query.clerk;
        query.search(keyword, column);
        QCOMPARE(query.numbers(), found);
        // Checked before the branch on purpose: the columns must keep their widths after a miss as
        // well, when the grid has no rows.
        CheckColumnWidths(clerk);
        if (found.isEmpty()) {
            QCOMPARE(shop.messages.shown(), QList{NoHit});
            // A miss as the first search leaves the label at its opening text and does not count 0
            // records; noHitAfterHits covers a miss that follows hits.
            QCOMPARE(Label(clerk), QStringLiteral("搜索结果数"));
            QVERIFY(!ModifyEnabled(clerk));
            return;
        }
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(Label(clerk), QStringLiteral("共找到 %1 条记录").arg(found.size()));
        QVERIFY(ModifyEnabled(clerk));
    }

    // Return in the keyword box does what CmdSearch does. XQ occurs in one short code, XQDZ, so
    // one number shows that the search really ran.
    void enterSearches()
    {
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        const Driver &clerk = *query.clerk;
        QTest::mouseClick(clerk.find("TxtKeyWords"), Qt::LeftButton);
        clerk.type("TxtKeyWords", QStringLiteral("XQ"));
        clerk.choose("ComboLeiBie", QStringLiteral("拼音简码"));
        clerk.press("TxtKeyWords", Qt::Key_Return);
        QCOMPARE(query.numbers(), QStringList{u"DP000002"_qs});
    }

    // A search with no hit after one with hits keeps the count and "修改"; the empty
    // result then has nothing to modify.
    void noHitAfterHits()
    {
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        const Driver &clerk = *query.clerk;
        query.search(QStringLiteral("DY"), QStringLiteral("拼音简码"));
        query.search(QStringLiteral("ZZZ"), QStringLiteral("片名"));
        QCOMPARE(shop.messages.shown(), QList{NoHit});
        QCOMPARE(Label(clerk), QStringLiteral("共找到 3 条记录"));
        QVERIFY(ModifyEnabled(clerk));
        QCOMPARE(query.numbers(), QStringList());
        // Drops the box of the missed search, so that the next comparison sees only what CmdXiuGai
        // raises.
        shop.messages.clear();
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Box(MessageBox::Icon::None, ApplicationTitle(), QStringLiteral("没有要修改的内容"))});
        // An enabled button is no promise of a row here, so the click must end in the box and open
        // no window.
        QVERIFY(!WindowOpener::IsOpen<FrmDpXiuGai>());
        NextOpeningIsOwnMode();
    }

    // Esc closes the window inside the main window, as its close box does.
    void escCloses()
    {
        TestShop shop;
        QueryWindow query;
        query.main->activateWindow();
        // The keyboard focus only becomes real in an active window, so the test waits for
        // activation before it gives the grid the focus.
        QVERIFY(QTest::qWaitForWindowActive(query.main.get()));
        query.clerk->find("DataGrid1")->setFocus();
        query.clerk->press("DataGrid1", Qt::Key_Escape);
        // Waits instead of checking at once, because a closed frame may leave the list only when
        // the event loop runs again.
        QTRY_VERIFY(query.main->ClientArea()->subWindowList().isEmpty());
        QVERIFY(shop.messages.isEmpty());
    }

    // The buttons beside the count stay where they are as the count grows.
    void theRowStaysPutAsTheCountGrows()
    {
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        const Driver &clerk = *query.clerk;
        QWidget *row = clerk.find("TopRow");
        // Carries out the pending layout now. Without this call, here and in the loop, pos() could
        // return places from before the text changed, and the comparison would prove nothing.
        row->layout()->activate();
        const QPoint all = clerk.find("CmdAll")->pos();
        const QPoint modify = clerk.find("CmdXiuGai")->pos();
        // The counts grow from one digit to eight, so room kept for a short count alone would push
        // the buttons aside.
        for (const int rows : {5, 12345, 10000000}) {
            clerk.find<QLabel>("LabResult")->setText(FoundText(rows));
            row->layout()->activate();
            QCOMPARE(clerk.find("CmdAll")->pos(), all);
            QCOMPARE(clerk.find("CmdXiuGai")->pos(), modify);
        }
    }

    // The keyword box holding its prompt selects it as it takes the focus, so the
    // first key typed replaces it.
    void thePromptIsSelectedOnFocus()
    {
        TestShop shop;
        QueryWindow query;
        auto *box = query.clerk->find<QLineEdit>("TxtKeyWords");
        box->setFocus(Qt::OtherFocusReason);
        // Polls while events are handled, so the selection may also be made a moment after the
        // focus event.
        QTRY_COMPARE(box->selectedText(), QStringLiteral("关键词"));
        TypeText(nullptr, QStringLiteral("DY"));
        QCOMPARE(box->text(), QStringLiteral("DY"));
    }

    // Before any search: every title, counted, "修改" still disabled. After one,
    // "显示全部" counts every title and leaves "修改" as it was.
    void showAll()
    {
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        const Driver &clerk = *query.clerk;
        clerk.click("CmdAll");
        QCOMPARE(query.numbers(), AllDiscs);
        QCOMPARE(Label(clerk), QStringLiteral("共找到 5 条记录"));
        QVERIFY(!ModifyEnabled(clerk));
        CheckColumnWidths(clerk);
        // Finds DP000002 alone, so the five rows and the count of 5 that follow can only come from
        // CmdAll. The hit also enables CmdXiuGai, which CmdAll must then leave enabled.
        query.search(QStringLiteral("星球"), QStringLiteral("片名"));
        clerk.click("CmdAll");
        QCOMPARE(query.numbers(), AllDiscs);
        QCOMPARE(Label(clerk), QStringLiteral("共找到 5 条记录"));
        QVERIFY(ModifyEnabled(clerk));
        QVERIFY(shop.messages.isEmpty());
    }

    // 20 000 titles open as 20 do: the grid reads the rows it shows, as it scrolls.
    void showAllReadsOnlyWhatTheGridShows()
    {
        TestShop shop;
        // The recursive query counts i from 1 to 20000 and NumberedText supplies the SQL that
        // turns i into a six-digit number, so the last row, at index 19999, is DP020000.
        shop.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                                 "insert into 碟片 (碟片编号, 片名) select %1, '片' || i from n")
                      .arg(NumberedText(QStringLiteral("DP"), QStringLiteral("i"), 6)));
        QueryWindow query;
        query.clerk->click("CmdAll");
        auto *grid = query.clerk->find<QTableView>("DataGrid1");
        QCOMPARE(grid->model()->rowCount(), 20000);
        const auto *result = query.clerk->find<QueryResult>("Adodc1");
        // The model already reports all 20000 rows at this point, so the row count must be known
        // without holding the rows: two chunks at most.
        QVERIFY(result->rowsHeld() <= 2 * QueryResult::ChunkRows);
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        // Jumping to the end must bring in the last row without reading everything between. QTRY
        // gives the grid time to fetch it, and the limit of four chunks below would be broken if
        // the whole way had been loaded.
        QTRY_COMPARE(grid->model()->index(19999, 0).data().toString(), QStringLiteral("DP020000"));
        QVERIFY(result->rowsHeld() <= 4 * QueryResult::ChunkRows);
    }

    void badKeywordsAreOnlyText_data() { AddBadKeywords(); }
    void badKeywordsAreOnlyText()
    {
        QFETCH(QString, keyword);
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        const Driver &clerk = *query.clerk;
        // Inserted in one go and not typed key by key, since one keyword is 10000 characters long.
        PutKeyword(clerk, keyword);
        clerk.choose("ComboLeiBie", QStringLiteral("片名"));
        clerk.click("CmdSearch");
        // The titles are counted in the database itself: the drop table keyword must leave all
        // five there.
        QCOMPARE(Catalogue(shop).size(), 5);
        // The expected numbers come from the same kind of pattern with the keyword bound as a
        // value. An apostrophe finds Rock'n'Roll alone; a percent sign makes %%% and matches all
        // five titles, so % and _ still work as wildcards in both.
        const QStringList expected =
            shop.rows(QStringLiteral("select 碟片编号 from 碟片 where 片名 like ? order by rowid"),
                      {QString(QLatin1Char('%') + keyword + QLatin1Char('%'))});
        QCOMPARE(query.numbers(), expected);
        QCOMPARE(shop.messages.shown(), expected.isEmpty() ? QList{NoHit} : QList<MessageBox::Shown>());
    }

    // "修改" hands the selected title to the modify window, modal; what it stores lands
    // in that row of this window's grid, and the selection stays on it.
    void modifyLandsInTheSelectedRow()
    {
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        query.search(QStringLiteral("DY"), QStringLiteral("拼音简码"));
        // Rows count from 0: the hits are DP000001, DP000003 and DP000004, so row 1 is DP000003. A
        // row other than the first shows that the selection is used.
        query.clerk->clickRow("DataGrid1", 1);
        query.clerk->click("CmdXiuGai");
        // Takes over the window the click has opened and deletes it if the test stops early. The
        // window must be open by now, because Modal dereferences the pointer.
        Modal<FrmDpXiuGai> modify(WindowOpener::Instance<FrmDpXiuGai>().data());
        QCOMPARE(modify.w->QueryDisc(), QStringLiteral("DP000003"));
        QCOMPARE(modify.w->windowModality(), Qt::ApplicationModal);
        QCOMPARE(modify.clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000003"));
        QCOMPARE(modify.clerk.find<QLineEdit>("TxtPianming")->text(), QStringLiteral("大雨"));
        modify.clerk.retype("TxtPianming", QStringLiteral("大雨天"));
        modify.clerk.retype("TxtShuliang", QStringLiteral("9"));
        modify.clerk.click("CmdXiuGai");
        QCOMPARE(modify.w->windowTitle(), QStringLiteral("信息修改"));
        // Nobody types the short code: the new title 大雨天 turns DY into DYT. It still contains DY.
        QCOMPARE(shop.rows(QStringLiteral("select 片名, 拼音简码, 库存数量 from 碟片 where 碟片编号 = 'DP000003'")),
                 QStringList{u"大雨天|DYT|9"_qs});
        auto *grid = query.clerk->find<QTableView>("DataGrid1");
        // Column 1 is the title and column 7 the stock. Both must show the new values without
        // another search.
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("大雨天"));
        QCOMPARE(grid->model()->index(1, 7).data().toString(), QStringLiteral("9"));
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(query.numbers(), (QStringList{u"DP000001"_qs, u"DP000003"_qs, u"DP000004"_qs}));
        // One row with the new title means the change reached no other title.
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 碟片 where 片名 = '大雨天'")).toInt(), 1);
        modify.clerk.click("CmdExit");
        // The window deletes itself on closing and the QPointer turns null, so the delete in
        // ~Modal has nothing left to do.
        QTRY_VERIFY(!modify.w);
        NextOpeningIsOwnMode();
    }

    // Closes both windows by their frames and not by CmdExit: first the modify window, then the
    // query window it was opened from. Neither may leave the handed-over number behind for the
    // next opening.
    void closingClearsTheFlag()
    {
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        query.search(QStringLiteral("DY"), QStringLiteral("拼音简码"));
        query.clerk->click("CmdXiuGai");
        WindowOpener::Instance<FrmDpXiuGai>()->close();
        QTRY_VERIFY(!WindowOpener::IsOpen<FrmDpXiuGai>());
        // Closing the frame takes the query window with it; the wait lets its deletion finish
        // before the next window opens.
        query.w->parentWidget()->close();
        QTRY_VERIFY(!WindowOpener::IsOpen<FrmChaXun>());
        NextOpeningIsOwnMode();
    }

    // The found titles as the grid shows them: the price a number, the date a date.
    void theResultIsExportedAsTheGridShowsIt()
    {
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        // The grid is still empty, so the export stops at a message, and no file name has been set
        // for it.
        query.clerk->click("CmdDaoChu");
        QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("没有可导出的记录！")});

        query.search(QStringLiteral("DY"), QStringLiteral("拼音简码"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("碟片.xlsx"));
        // Set before the trigger, since the name is asked for while the export runs.
        FileDialog::setNextFileName(path);
        query.clerk->trigger("MnuDaoChu");
        QCOMPARE(shop.messages.texts().last(), QStringLiteral("已导出 3 条记录到文件“") + QDir::toNativeSeparators(path)
                                                   + QStringLiteral("”。"));
        const Sheet sheet = ReadXlsx(path);
        const QStringList shown = GridHeadings(query.clerk->find<QTableView>("DataGrid1"));
        QCOMPARE(sheet.rowValues(0), shown);
        QCOMPARE(sheet.columnValues(0, 1, 3), query.numbers());
        const int price = int(shown.indexOf(QStringLiteral("价格")));
        const int date = int(shown.indexOf(QStringLiteral("入库日期")));
        // Row 0 holds the headings and row 1 DP000001, so row 2 is DP000003, the title priced
        // 12.5.
        const QMap<int, SheetCell> rain = sheet.rows.value(2);
        // An xlsx cell without a type is a number, so the price can be added up in the sheet and
        // is not text that looks like one.
        QCOMPARE(rain.value(price).type, QString());
        QCOMPARE(rain.value(price).value, QStringLiteral("12.5"));
        // A sheet stores a date as the days since 1899-12-30: 2024-06-01 becomes 45444. The cell's
        // format makes it read as a date again.
        QCOMPARE(rain.value(date).value, QString::number(QDate(1899, 12, 30).daysTo(QDate(2024, 6, 1))));
        QCOMPARE(sheet.formatOf(rain.value(date)), QStringLiteral("yyyy-mm-dd"));
    }
};

REGISTER_TEST(TestChaXun)
#include "tst_chaxun.moc"
