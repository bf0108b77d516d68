/*
 * Drives the window that edits one disc title the way a clerk would, and checks the fields, the
 * message boxes and the stored rows after each step. Each test builds its own shop and opens the
 * window in one of two ways: by itself, where it works on the result of its own search, or from a
 * row of the query window, whose disc number it then holds in QueryDisc(). From there a test finds
 * a title, retypes fields, and saves or cancels. The expected texts are joined with "|" so that
 * one comparison covers a whole row. Much of the checking is about which row a save may write: the
 * one whose values are shown, and not if that row changed in the meantime.
 */
#include "FrmChaXun.h"
#include "FrmDpXiuGai.h"

#include "discwindows.h"
#include "forms.h"
#include "pgcluster.h"
#include "testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

using Window = Modal<FrmDpXiuGai>;

// Opened by the query window's "修改" on the title at that row of its grid.
FrmDpXiuGai *OpenFromQuery(const QueryWindow &query, int row)
{
    // The click makes this row the current one before the button is pressed; row counts from 0
    // within the query window's present result, not within the catalogue.
    query.clerk->clickRow("DataGrid1", row);
    query.clerk->click("CmdXiuGai");
    // The click has already returned while the modify window stays open, because initTestCase
    // turned blocking off. Without an instance there is nothing to test, so the run is aborted
    // instead of handing back null.
    FrmDpXiuGai *window = WindowOpener::Instance<FrmDpXiuGai>();
    if (!window)
        qFatal("the query window opened no modify window");
    return window;
}

// Searches in the modify window's own keyword box. The mouse click comes first because it empties
// the box (see aClickEmptiesTheKeyword); without it a second search in the same test would append
// to the first keyword, such as "DYZZZ".
void Find(const Driver &clerk, const QString &keyword)
{
    QTest::mouseClick(clerk.find("TxtKeyWords"), Qt::LeftButton);
    clerk.type("TxtKeyWords", keyword);
    clerk.click("CmdSouSuo");
}

// The fields as the clerk sees them, in the order of a row of 碟片.
QString Fields(const Driver &clerk)
{
    // Ten values joined by "|", so an empty field still shows as a gap between two bars.
    // StoredDisc gives the same order with one more value at the end, the 借出次数 column, which has
    // no field here.
    QStringList shown;
    for (const char *box : {"TxtBianhao", "TxtPianming", "TxtPyjm", "TxtZhuyan"})
        shown << clerk.find<QLineEdit>(box)->text();
    shown << clerk.find<QComboBox>("Comboxyuyan")->currentText() << clerk.find<QComboBox>("Comboxleibie")->currentText();
    shown << clerk.find<QLineEdit>("TxtJiage")->text() << clerk.find<QLineEdit>("TxtShuliang")->text();
    shown << clerk.find<QComboBox>("Comboxghs")->currentText() << clerk.find<QLineEdit>("TxtDate")->text();
    return shown.join(u'|');
}

// Expected both when a save is refused and when a title can no longer be read, on opening or on
// cancel. Unlike the other boxes of this window it carries the application's title.
const MessageBox::Shown RowGone = Warning(ApplicationTitle(), QStringLiteral("记录已被修改或删除，请重新查询"));

// The whole box is compared, icon, title and text, so a save that reports the wrong number or an
// old title fails the test. The title is the one just saved, not the one searched for.
MessageBox::Shown Saved(const QString &number, const QString &title)
{
    return Box(MessageBox::Icon::Information, QStringLiteral("修改成功"),
               QStringLiteral("碟片信息修改成功！\r\n此碟片的编号为") + number + QStringLiteral("\r\n片名为《") + title
                   + QStringLiteral("》"));
}

// Every stored title but one, for "nothing else changed".
QStringList Others(const TestShop &shop, const QString &number)
{
    // The number is bound as a parameter, and the fixed order by rowid lets a list taken before a
    // save be compared directly with one taken after it. Selecting every column means a change in
    // any field of another row shows up.
    return shop.rows(QStringLiteral("select * from 碟片 where 碟片编号 <> ? order by rowid"), {number});
}

}

// Slots whose names end in _data fill the table for the slot of the same name, which Qt Test then
// runs once per row. In every test the shop is declared before the windows, so the windows are
// destroyed first, while the shop still exists. A failed QCOMPARE returns from the slot at once,
// and these destructors still clean up.
class TestDpXiuGai : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. A window that blocked until closed would never let a test
    // reach the lines that drive it.
    void initTestCase() { WindowOpener::SetBlocking(false); }

    void theWindowAsItOpens()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        QCOMPARE(open.w->windowTitle(), QStringLiteral("音像信息修改"));
        QCOMPARE(open.w->windowModality(), Qt::ApplicationModal);
        QCOMPARE(clerk.find<QLineEdit>("TxtKeyWords")->text(), QString());
        // Five empty values come first: the language list has no current entry, and its
        // placeholder is not part of currentText(). Category and supplier do hold their prompts as
        // current text, so the prompts appear in the sixth and ninth places.
        QCOMPARE(Fields(clerk), QStringLiteral("|||||请选择类别|||请选择供货商|"));
        for (const char *readOnly : {"TxtBianhao", "TxtPyjm", "TxtDate"})
            QVERIFY2(clerk.find<QLineEdit>(readOnly)->isReadOnly(), readOnly);
        // These limits apply to typing. A longer stored value is still shown whole, as
        // longStoredNumbersAreNeitherCutNorShortened checks.
        QCOMPARE(clerk.find<QLineEdit>("TxtPianming")->maxLength(), 20);
        QCOMPARE(clerk.find<QLineEdit>("TxtZhuyan")->maxLength(), 20);
        QCOMPARE(clerk.find<QLineEdit>("TxtJiage")->maxLength(), 5);
        QCOMPARE(clerk.find<QLineEdit>("TxtShuliang")->maxLength(), 5);
        auto *languages = clerk.find<QComboBox>("Comboxyuyan");
        QCOMPARE(languages->currentIndex(), -1);
        QCOMPARE(languages->placeholderText(), QStringLiteral("请选择语言"));
        QCOMPARE(languages->itemText(1), QStringLiteral("粤语"));
        QCOMPARE(clerk.find<QComboBox>("Comboxghs")->itemText(1), QStringLiteral("华星唱片"));
        QCOMPARE(clerk.find<QLabel>("LabResult")->text(), QStringLiteral("查询结果"));
        // As the default button, the search is what Enter triggers in the dialog. It has an icon
        // in place of a caption, so the icon must not be null or the button would be blank.
        QVERIFY(clerk.find<QPushButton>("CmdSouSuo")->isDefault());
        QVERIFY(clerk.find<QPushButton>("CmdSouSuo")->text().isEmpty());
        QVERIFY(!clerk.find<QPushButton>("CmdSouSuo")->icon().isNull());
        // Nothing typed: Esc closes the window as 退出 does, without a question.
        clerk.press("TxtPianming", Qt::Key_Escape);
        QVERIFY(!open.w->isVisible());
        QVERIFY(shop.messages.isEmpty());
    }

    // Save and cancel before any title is shown. Each gives its own warning, but both boxes carry
    // the title 修改成功, although nothing was saved.
    void nothingShownNothingToSaveOrCancel_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("修改") << "CmdXiuGai" << "请选择要修改的内容！";
        QTest::newRow("取消") << "CmdCancel" << "没有要修改的内容不用取消！";
    }
    void nothingShownNothingToSaveOrCancel()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        TestShop shop;
        AddCatalogue(shop);
        const QStringList before = Catalogue(shop);
        Window open;
        open.clerk.click(button);
        // Comparing the whole list also proves that exactly one box came up. The focus then goes
        // to the number box, and the catalogue must equal the copy taken before the click.
        QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("修改成功"), message)});
        QCOMPARE(QApplication::focusWidget(), open.clerk.find("TxtBianhao"));
        QCOMPARE(Catalogue(shop), before);
    }

    void anEmptyKeywordIsAskedFor()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        open.clerk.click("CmdSouSuo");
        QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("碟片搜索"), QStringLiteral("请输入搜索的关键词！"))});
    }

    // Number, short code or title contain the keyword; the fields show the first hit.
    void searchNumberCodeAndTitle_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("found");
        // DP000001 and DP000003 match by their short code DY; DP000004 matches because "Dynasty"
        // contains the letters in another case. The next row, "P000002", starts inside the number
        // and so proves a match anywhere in the text, not just at its beginning.
        QTest::newRow("DY") << "DY" << QStringList{u"DP000001"_qs, u"DP000003"_qs, u"DP000004"_qs};
        QTest::newRow("number") << "P000002" << QStringList{u"DP000002"_qs};
        QTest::newRow("title") << "星球" << QStringList{u"DP000002"_qs};
        QTest::newRow("short code, other case") << "xq" << QStringList{u"DP000002"_qs};
    }
    void searchNumberCodeAndTitle()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, found);
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        Find(clerk, keyword);
        auto *grid = clerk.find<QTableView>("DataGrid1");
        QCOMPARE(GridColumn(grid, 0), found);
        QCOMPARE(clerk.find<QLabel>("LabResult")->text(), QStringLiteral("共找到 %1 条记录").arg(found.size()));
        // The fields are filled by the search itself, with no click on the grid.
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), found.first());
        // The two lists together cover columns 0 to 10: five are shown, six are hidden but still
        // in the model. A twip is 1/1440 inch, so 1000 of them are about 67 pixels at 96 dpi.
        for (int column : {0, 1, 3, 4, 5}) {
            QVERIFY(!grid->isColumnHidden(column));
            QVERIFY(grid->columnWidth(column) >= TwipsToPixels(grid, 1000));
        }
        for (int column : {2, 6, 7, 8, 9, 10})
            QVERIFY(grid->isColumnHidden(column));
        QVERIFY(shop.messages.isEmpty());
    }

    // The fields follow the grid, row by row; a shown row shows its stored short code.
    void theFieldsFollowTheGrid()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        Find(clerk, QStringLiteral("DY"));
        QCOMPARE(Fields(clerk), QStringLiteral("DP000001|电影|DY|张三|国语|动作|10|5|东方音像|2024-05-01"));
        // Row 1 of this result is DP000003, since DP000002 does not match "DY". The Down key then
        // has to move on to row 2 and refill the fields just as a click does.
        clerk.clickRow("DataGrid1", 1);
        QCOMPARE(Fields(clerk), QStringLiteral("DP000003|大雨|DY|李四|粤语|喜剧|12.5|2|东方音像|2024-06-01"));
        PressKey(clerk.find("DataGrid1"), Qt::Key_Down);
        QCOMPARE(Fields(clerk), QStringLiteral("DP000004|Dynasty|Dynasty|Tom|英语|动作|21|1|华星唱片|2024-06-15"));
        // Another cell of the same row refills too, dropping what was typed.
        clerk.retype("TxtZhuyan", QStringLiteral("改了"));
        auto *grid = clerk.find<QTableView>("DataGrid1");
        // Row 2 is already the current row, so the click changes no more than the column. The
        // typed 改了 must still give way to the stored Tom, which means that refilling cannot depend
        // on a change of row.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(2, 3)).center());
        QCOMPARE(clerk.find<QLineEdit>("TxtZhuyan")->text(), QStringLiteral("Tom"));
    }

    // A miss empties the grid but touches neither the fields nor the count, so the label still
    // says 3 while the model has 0 rows. The tests for save and cancel after a miss build on this
    // state.
    void aSearchWithoutHitKeepsWhatIsShown()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        Find(clerk, QStringLiteral("DY"));
        Find(clerk, QStringLiteral("ZZZ"));
        QCOMPARE(shop.messages.shown(),
                 QList{Box(MessageBox::Icon::Information, QStringLiteral("碟片检索"), QStringLiteral("没有找到你要的相关记录"))});
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000001"));
        QCOMPARE(clerk.find<QLabel>("LabResult")->text(), QStringLiteral("共找到 3 条记录"));
        QCOMPARE(clerk.find<QTableView>("DataGrid1")->model()->rowCount(), 0);
    }

    // The short code is rebuilt with one letter per title character, beyond 10 too; a
    // category and a supplier may be typed freely. Only the shown title is written.
    void saveWritesTheShownTitleOnly()
    {
        TestShop shop;
        AddCatalogue(shop);
        const QStringList others = Others(shop, QStringLiteral("DP000003"));
        Window open;
        const Driver &clerk = open.clerk;
        // "DP0000" is part of every number in the catalogue, so row 2 is the third title,
        // DP000003.
        Find(clerk, QStringLiteral("DP0000"));
        clerk.clickRow("DataGrid1", 2);
        clerk.retype("TxtPianming", QStringLiteral("Matrix Reloaded"));
        // The title has 15 characters, and Latin letters and the space stand for themselves, so
        // the code equals the title. A code cut at 10 characters would end at "Matrix Rel".
        QCOMPARE(clerk.find<QLineEdit>("TxtPyjm")->text(), QStringLiteral("Matrix Reloaded"));
        clerk.retype("TxtZhuyan", QStringLiteral("Keanu"));
        // The language is picked from its list because that box takes no typing; category and
        // supplier are retyped with values of no other title here.
        clerk.choose("Comboxyuyan", QStringLiteral("英语"));
        clerk.retype("Comboxleibie", QStringLiteral("纪录片"));
        clerk.retype("Comboxghs", QStringLiteral("新供货商"));
        clerk.retype("TxtJiage", QStringLiteral("30"));
        clerk.retype("TxtShuliang", QStringLiteral("7"));
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Saved(QStringLiteral("DP000003"), QStringLiteral("Matrix Reloaded"))});
        // The entry date and the final 0, the loan count, are not among the changed fields and
        // must come back as they were.
        QCOMPARE(StoredDisc(shop, QStringLiteral("DP000003")),
                 QStringLiteral("DP000003|Matrix Reloaded|Matrix Reloaded|Keanu|英语|纪录片|30|7|新供货商|2024-06-01|0"));
        QCOMPARE(Others(shop, QStringLiteral("DP000003")), others);
        QCOMPARE(open.w->windowTitle(), QStringLiteral("音像信息修改"));
        // The grid shows it; the fields keep the saved values, and cancel shows them
        // as stored.
        QCOMPARE(clerk.find<QTableView>("DataGrid1")->model()->index(2, 1).data().toString(),
                 QStringLiteral("Matrix Reloaded"));
        QCOMPARE(clerk.find<QLineEdit>("TxtPianming")->text(), QStringLiteral("Matrix Reloaded"));
        // Cancel must go back to Keanu, the value of the last save, and not to 李四, which was there
        // when the title was first shown.
        clerk.retype("TxtZhuyan", QStringLiteral("Carrie"));
        clerk.click("CmdCancel");
        QCOMPARE(Fields(clerk),
                 QStringLiteral("DP000003|Matrix Reloaded|Matrix Reloaded|Keanu|英语|纪录片|30|7|新供货商|2024-06-01"));
    }

    // A save that moves the title out of the own result leaves the grid without it;
    // the fields still show it, and a second save writes it again.
    void aSaveThatMovesTheTitleOutOfTheResult()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        Find(clerk, QStringLiteral("大雨"));
        clerk.retype("TxtPianming", QStringLiteral("晴天"));
        clerk.click("CmdXiuGai");
        // The grid is searched again after the save with the old keyword 大雨, which the new title
        // 晴天 no longer contains.
        QCOMPARE(clerk.find<QTableView>("DataGrid1")->model()->rowCount(), 0);
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000003"));
        clerk.retype("TxtZhuyan", QStringLiteral("王五"));
        // The second save has to be accepted although the row differs from what the search found:
        // a window's own save must not count as a change made by somebody else. It also cannot
        // take the disc number from the grid, which is empty.
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.count(), 2);
        QCOMPARE(shop.messages.last(), Saved(QStringLiteral("DP000003"), QStringLiteral("晴天")));
        QCOMPARE(shop.rows(QStringLiteral("select 片名, 主演 from 碟片 where 碟片编号 = 'DP000003'")),
                 QStringList{u"晴天|王五"_qs});
    }

    // After a search that found nothing the fields still show the earlier title: save
    // and cancel work on that title, and on no other row.
    void afterANoHitSaveAndCancelKeepToTheShownTitle()
    {
        TestShop shop;
        AddCatalogue(shop);
        const QStringList others = Others(shop, QStringLiteral("DP000001"));
        Window open;
        const Driver &clerk = open.clerk;
        Find(clerk, QStringLiteral("DY"));
        // Typed before the search that finds nothing, so this also checks that the miss does not
        // discard unsaved input: the save below still writes 王五.
        clerk.retype("TxtZhuyan", QStringLiteral("王五"));
        Find(clerk, QStringLiteral("ZZZ"));
        shop.messages.clear();
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Saved(QStringLiteral("DP000001"), QStringLiteral("电影"))});
        QCOMPARE(StoredDisc(shop, QStringLiteral("DP000001")),
                 QStringLiteral("DP000001|电影|DY|王五|国语|动作|10|5|东方音像|2024-05-01|0"));
        QCOMPARE(Others(shop, QStringLiteral("DP000001")), others);
        clerk.retype("TxtZhuyan", QStringLiteral("赵六"));
        shop.messages.clear();
        clerk.click("CmdCancel");
        // The cancel reads the row by the number still shown, as the grid has no rows to take it
        // from. It returns to the value saved a moment ago and raises no message.
        QCOMPARE(clerk.find<QLineEdit>("TxtZhuyan")->text(), QStringLiteral("王五"));
        QVERIFY(shop.messages.isEmpty());
    }

    // A search that finds something switches a window opened from the query window to
    // its own result for good: the save then writes the own grid's row. One that finds
    // nothing does not.
    void aSearchSwitchesToOwnMode()
    {
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        query.search(QStringLiteral("DP"), QStringLiteral("碟片编号"));
        Window open(OpenFromQuery(query, 1));
        const Driver &clerk = open.clerk;
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000002"));
        Find(clerk, QStringLiteral("ZZZ"));
        // QueryDisc() names the title taken over from the query window and is empty in own mode. A
        // miss leaves the window in query mode, so it keeps the number.
        QCOMPARE(open.w->QueryDisc(), QStringLiteral("DP000002"));
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000002"));
        Find(clerk, QStringLiteral("DY"));
        QCOMPARE(open.w->QueryDisc(), QString());
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000001"));
        // Row 1 is DP000003 here but DP000002 in the query window. With the same row index in both
        // grids, a save that still used the query window's row would write the wrong title, and
        // the last two comparisons would show it.
        clerk.clickRow("DataGrid1", 1);
        const QString queried = StoredDisc(shop, QStringLiteral("DP000002"));
        clerk.retype("TxtZhuyan", QStringLiteral("Keanu"));
        clerk.click("CmdXiuGai");
        QCOMPARE(open.w->windowTitle(), QStringLiteral("音像信息修改"));
        QCOMPARE(StoredDisc(shop, QStringLiteral("DP000003")),
                 QStringLiteral("DP000003|大雨|DY|Keanu|粤语|喜剧|12.5|2|东方音像|2024-06-01|0"));
        QCOMPARE(StoredDisc(shop, QStringLiteral("DP000002")), queried);
    }

    // Query mode: the fields show the query window's title; cancel shows it as stored
    // again, also after a save moved it out of the query window's result (searched by
    // its old title).
    void cancelInQueryMode()
    {
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        query.search(QStringLiteral("电影"), QStringLiteral("片名"));
        Window open(OpenFromQuery(query, 0));
        const Driver &clerk = open.clerk;
        QCOMPARE(Fields(clerk), QStringLiteral("DP000001|电影|DY|张三|国语|动作|10|5|东方音像|2024-05-01"));
        clerk.retype("TxtPianming", QStringLiteral("大电影"));
        clerk.click("CmdCancel");
        QCOMPARE(clerk.find<QLineEdit>("TxtPianming")->text(), QStringLiteral("电影"));
        // Unlike 大电影, the title 老片 no longer contains the keyword 电影, so this save empties the
        // query window's result. The cancel after it must therefore find the title by its number.
        clerk.retype("TxtPianming", QStringLiteral("老片"));
        clerk.click("CmdXiuGai");
        QCOMPARE(query.numbers(), QStringList());
        clerk.retype("TxtZhuyan", QStringLiteral("改了"));
        shop.messages.clear();
        clerk.click("CmdCancel");
        QVERIFY(shop.messages.isEmpty());
        // The stored short code is LP, one letter for each character of 老片: saving a new title
        // also saved a new code.
        QCOMPARE(Fields(clerk), QStringLiteral("DP000001|老片|LP|张三|国语|动作|10|5|东方音像|2024-05-01"));
    }

    // The query window does not read the catalogue again by itself: two copies rented
    // since its search must not come back when the title is saved.
    void theQueryWindowsRowIsReadAgain()
    {
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        query.search(QStringLiteral("电影"), QStringLiteral("片名"));
        auto *grid = query.clerk->find<QTableView>("DataGrid1");
        // Column 7 holds the stock. The grid read 5 at the search, and the update below changes
        // the row to 3 behind its back.
        QCOMPARE(grid->model()->index(0, 7).data().toString(), QStringLiteral("5"));
        shop.exec(QStringLiteral("update 碟片 set 库存数量 = 3, 借出次数 = 2 where 碟片编号 = 'DP000001'"));
        Window open(OpenFromQuery(query, 0));
        // The field shows 3 while the grid still has 5, so the modify window has to read the row
        // itself on opening. Had it copied the grid, the save would put the 5 back.
        QCOMPARE(open.clerk.find<QLineEdit>("TxtShuliang")->text(), QStringLiteral("3"));
        open.clerk.retype("TxtZhuyan", QStringLiteral("王五"));
        open.clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Saved(QStringLiteral("DP000001"), QStringLiteral("电影"))});
        QCOMPARE(StoredDisc(shop, QStringLiteral("DP000001")),
                 QStringLiteral("DP000001|电影|DY|王五|国语|动作|10|3|东方音像|2024-05-01|2"));
        // The save also refreshes the query window's row: the stock catches up from 5 to 3 along
        // with the new actor.
        QCOMPARE(grid->model()->index(0, 7).data().toString(), QStringLiteral("3"));
        QCOMPARE(grid->model()->index(0, 3).data().toString(), QStringLiteral("王五"));
    }

    // A title changed or deleted after it was shown is refused, never overwritten and
    // never reported as saved; the query window's grid shows what is stored.
    void aTitleChangedMeanwhileIsRefused_data()
    {
        QTest::addColumn<bool>("fromQuery");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("stored");
        const QString rented = QStringLiteral("update 碟片 set 库存数量 = 4 where 碟片编号 = 'DP000001'");
        const QString deleted = QStringLiteral("delete from 碟片 where 碟片编号 = 'DP000001'");
        // The refused save must leave the row exactly as the other change made it, with stock 4
        // and the old title. For the deleted rows the expected text is empty, because no such row
        // is stored.
        const QString after = QStringLiteral("DP000001|电影|DY|张三|国语|动作|10|4|东方音像|2024-05-01|0");
        QTest::newRow("rented, query mode") << true << rented << after;
        QTest::newRow("rented, own mode") << false << rented << after;
        QTest::newRow("deleted, query mode") << true << deleted << "";
        QTest::newRow("deleted, own mode") << false << deleted << "";
    }
    void aTitleChangedMeanwhileIsRefused()
    {
        QFETCH(bool, fromQuery);
        QFETCH(QString, meanwhile);
        QFETCH(QString, stored);
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        query.search(QStringLiteral("电影"), QStringLiteral("片名"));
        // Both ways of opening show the same title, so one set of checks serves both. In own mode
        // the window opens blank and needs its own search first.
        Window open(fromQuery ? OpenFromQuery(query, 0) : WindowOpener::OpenModal<FrmDpXiuGai>(nullptr));
        const Driver &clerk = open.clerk;
        if (!fromQuery)
            Find(clerk, QStringLiteral("电影"));
        // The order matters: the title is shown, then edited, and only then changed in the
        // database, so the save starts from values that are out of date.
        clerk.retype("TxtPianming", QStringLiteral("新片名"));
        shop.exec(meanwhile);
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{RowGone});
        QCOMPARE(StoredDisc(shop, QStringLiteral("DP000001")), stored);
        // The catalogue has 5 titles; 4 must remain after the delete. A count of 5 there would
        // mean that the save had inserted the title again.
        QCOMPARE(Catalogue(shop).size(), stored.isEmpty() ? 4 : 5);
        QCOMPARE(clerk.find<QLineEdit>("TxtPianming")->text(), QStringLiteral("新片名"));
        auto *grid = query.clerk->find<QTableView>("DataGrid1");
        // The refusal also refreshes the query window: a changed title shows stock 4, and a
        // deleted one drops out of the result.
        if (fromQuery && !stored.isEmpty())
            QCOMPARE(grid->model()->index(0, 7).data().toString(), QStringLiteral("4"));
        if (fromQuery && stored.isEmpty())
            QCOMPARE(query.numbers(), QStringList());
        // Shown again as stored, the title can be saved.
        shop.messages.clear();
        // Cancel reads the row again. If it is gone, the same warning comes back and the fields
        // are emptied; otherwise they take the stored stock of 4, which makes the next save valid.
        clerk.click("CmdCancel");
        if (stored.isEmpty()) {
            QCOMPARE(shop.messages.shown(), QList{RowGone});
            QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QString());
            return;
        }
        QCOMPARE(clerk.find<QLineEdit>("TxtShuliang")->text(), QStringLiteral("4"));
        // The cancel dropped the title typed earlier, so it has to be typed again before saving.
        clerk.retype("TxtPianming", QStringLiteral("新片名"));
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Saved(QStringLiteral("DP000001"), QStringLiteral("新片名"))});
    }

    // The query window's grid still lists the title when it is picked, but the row is already
    // gone. The modify window opens blank with the warning, and a save repeats that warning
    // instead of asking for a title to be chosen, as it would in own mode.
    void aTitleDeletedBeforeOpeningIsNotShown()
    {
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        query.search(QStringLiteral("电影"), QStringLiteral("片名"));
        shop.exec(QStringLiteral("delete from 碟片 where 碟片编号 = 'DP000001'"));
        const QStringList before = Catalogue(shop);
        Window open(OpenFromQuery(query, 0));
        QCOMPARE(shop.messages.shown(), QList{RowGone});
        QCOMPARE(Fields(open.clerk), QStringLiteral("|||||请选择类别|||请选择供货商|"));
        shop.messages.clear();
        open.clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{RowGone});
        QCOMPARE(Catalogue(shop), before);
    }

    // The language list takes no typing and holds the names of 语言. A title whose
    // language is no longer there still shows it, a save that did not touch it keeps
    // it, and the next title never takes it over.
    void aLanguageNoLongerListedIsKept()
    {
        TestShop shop;
        AddCatalogue(shop);
        shop.exec(QStringLiteral("insert into 碟片 (碟片编号, 片名, 拼音简码, 主演, 语言, 类别, 价格, 库存数量, 供货商, 入库日期) "
                                 "values ('DP000006', '天使艾米丽', 'TSAML', 'Audrey', '法语', '爱情', 20, 1, '东方音像', "
                                 "'2024-08-01')"));
        Window open;
        const Driver &clerk = open.clerk;
        auto *languages = clerk.find<QComboBox>("Comboxyuyan");
        Find(clerk, QStringLiteral("DP00000"));
        QCOMPARE(languages->currentText(), QStringLiteral("国语"));
        // The inserted title is the sixth row, as "DP00000" matches the numbers 1 to 6. Its
        // language 法语 is not in the list, yet the box must show it.
        clerk.clickRow("DataGrid1", 5);
        QCOMPARE(languages->currentText(), QStringLiteral("法语"));
        // Neither a letter key nor Delete may change or clear the entry, otherwise a stray key
        // would alter the language at the next save.
        TypeText(languages, QStringLiteral("g"));
        clerk.press("Comboxyuyan", Qt::Key_Delete);
        QCOMPARE(languages->currentText(), QStringLiteral("法语"));
        clerk.retype("TxtZhuyan", QStringLiteral("Audrey Tautou"));
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.scalar(QStringLiteral("select 语言 from 碟片 where 碟片编号 = 'DP000006'")).toString(),
                 QStringLiteral("法语"));
        clerk.clickRow("DataGrid1", 1);
        QCOMPARE(languages->currentText(), QStringLiteral("英语"));
        // Three entries again: showing 法语 must not leave it in the list for the titles shown
        // afterwards. Going back to row 5 brings it up once more.
        QCOMPARE(languages->count(), 3);
        clerk.clickRow("DataGrid1", 5);
        QCOMPARE(languages->currentText(), QStringLiteral("法语"));
    }

    // A stored value longer than its box is shown whole and, untouched, stored as it
    // was: neither cut nor rounded.
    void longStoredNumbersAreNeitherCutNorShortened()
    {
        TestShop shop;
        AddCatalogue(shop);
        // Both values have six characters, one more than the limit of 5 on their boxes. Cut to
        // fit, they would be saved as 123.4 and 12345.
        shop.exec(QStringLiteral("update 碟片 set 价格 = 123.45, 库存数量 = 123456 where 碟片编号 = 'DP000001'"));
        // Places past the fen are left only in a file from elsewhere; a server's price
        // column holds fen, so there the long value is a long amount.
        const QString longPrice = TestingOnServer() ? QStringLiteral("1234.5") : QStringLiteral("12.345");
        shop.exec(QStringLiteral("update 碟片 set 价格 = %1 where 碟片编号 = 'DP000002'").arg(longPrice));
        Window open;
        const Driver &clerk = open.clerk;
        Find(clerk, QStringLiteral("DP00000"));
        QCOMPARE(clerk.find<QLineEdit>("TxtJiage")->text(), QStringLiteral("123.45"));
        QCOMPARE(clerk.find<QLineEdit>("TxtShuliang")->text(), QStringLiteral("123456"));
        clerk.retype("TxtZhuyan", QStringLiteral("王五"));
        clerk.click("CmdXiuGai");
        clerk.clickRow("DataGrid1", 1);
        QCOMPARE(clerk.find<QLineEdit>("TxtJiage")->text(), longPrice);
        clerk.click("CmdXiuGai");
        // The numbers are compared inside the database, so their formatting plays no part. Each
        // half of the union returns its title only if the value survived the save unchanged.
        QCOMPARE(shop.rows(QStringLiteral("select 碟片编号 from 碟片 where 价格 = 123.45 and 库存数量 = 123456 "
                                          "union all select 碟片编号 from 碟片 where 价格 = %1").arg(longPrice)),
                 (QStringList{u"DP000001"_qs, u"DP000002"_qs}));
        QCOMPARE(shop.messages.count(), 2);
        // Typed, a value takes the box's own limit again once a shorter one is shown.
        clerk.retype("TxtJiage", QStringLiteral("1234567"));
        // The shown price has six characters, so the box takes six for now and drops the 7. The
        // next title's price, 12.5, fits the normal limit, and the same typing then stops at
        // 12345.
        QCOMPARE(clerk.find<QLineEdit>("TxtJiage")->text(), QStringLiteral("123456"));
        clerk.clickRow("DataGrid1", 2);
        clerk.retype("TxtJiage", QStringLiteral("1234567"));
        QCOMPARE(clerk.find<QLineEdit>("TxtJiage")->text(), QStringLiteral("12345"));
    }

    // Neither box filters keys here: what the column cannot take is refused with a
    // message naming the field, nothing is written, the fields stay for correction.
    void refusedValuesWriteNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("two points") << "TxtJiage" << "1.2.3" << "价格";
        QTest::newRow("a lone point") << "TxtJiage" << "." << "价格";
        QTest::newRow("letters") << "TxtJiage" << "abc" << "价格";
        QTest::newRow("empty price") << "TxtJiage" << "" << "价格";
        QTest::newRow("negative quantity") << "TxtShuliang" << "-1" << "数量";
        QTest::newRow("fraction") << "TxtShuliang" << "2.5" << "数量";
        // As a floating-point number 1e9 would be readable, but the quantity has to be a plain
        // whole number.
        QTest::newRow("exponent") << "TxtShuliang" << "1e9" << "数量";
    }
    void refusedValuesWriteNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, field);
        TestShop shop;
        AddCatalogue(shop);
        const QStringList before = Catalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        Find(clerk, QStringLiteral("DY"));
        // A valid change goes in beside the bad value. It must not be saved on its own, so a
        // refusal has to come before anything is written.
        clerk.retype("TxtPianming", QStringLiteral("新片名"));
        clerk.retype(box, text);
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        // The message must contain the name of the refused field; on failure the message's own
        // text is printed.
        QVERIFY2(shop.messages.last().text.contains(field), qPrintable(shop.messages.last().text));
        QCOMPARE(Catalogue(shop), before);
        QCOMPARE(clerk.find<QLineEdit>(box)->text(), text);
        QCOMPARE(clerk.find<QLineEdit>("TxtPianming")->text(), QStringLiteral("新片名"));
        QCOMPARE(QApplication::focusWidget(), clerk.find(box));
        // Corrected, the same title is saved.
        clerk.retype(box, QStringLiteral("6"));
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.last(), Saved(QStringLiteral("DP000001"), QStringLiteral("新片名")));
    }

    void everyCloseClearsTheFlag_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("返回") << true;
        QTest::newRow("close box") << false;
    }
    // The return button and a plain close() must both end query mode. If the disc number outlived
    // the window, the next one opened from the main window would show DP000001 instead of empty
    // fields.
    void everyCloseClearsTheFlag()
    {
        QFETCH(bool, byButton);
        TestShop shop;
        AddCatalogue(shop);
        QueryWindow query;
        query.search(QStringLiteral("电影"), QStringLiteral("片名"));
        Window fromQuery(OpenFromQuery(query, 0));
        QCOMPARE(fromQuery.w->QueryDisc(), QStringLiteral("DP000001"));
        if (byButton)
            fromQuery.clerk.click("CmdExit");
        else
            fromQuery.w->close();
        // The window does not have to be gone as soon as the click returns; the macro keeps the
        // event loop running until w turns null.
        QTRY_VERIFY(!fromQuery.w);
        // The next opening from the main window is in own mode.
        Window own;
        QCOMPARE(own.clerk.find<QLineEdit>("TxtBianhao")->text(), QString());
    }

    // "详细查询" closes the window and opens the query window in the main window, or
    // brings the open one forward.
    void detailedQueryOpensTheQueryWindow()
    {
        TestShop shop;
        AddCatalogue(shop);
        StandInMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        Window own(&main);
        own.clerk.click("CmdXxCs");
        QTRY_VERIFY(!own.w);
        const QList<QMdiSubWindow *> children = main.ClientArea()->subWindowList();
        QCOMPARE(children.size(), 1);
        QVERIFY(qobject_cast<FrmChaXun *>(children.first()->widget()));
        QVERIFY(children.first()->isMaximized());

        auto *query = qobject_cast<FrmChaXun *>(children.first()->widget());
        Driver queryClerk(*query);
        QTest::mouseClick(queryClerk.find("TxtKeyWords"), Qt::LeftButton);
        queryClerk.type("TxtKeyWords", QStringLiteral("电影"));
        queryClerk.choose("ComboLeiBie", QStringLiteral("片名"));
        queryClerk.click("CmdSearch");
        // No row is clicked first: after a search the query window already has a current title for
        // the button to open.
        queryClerk.click("CmdXiuGai");
        Window fromQuery(WindowOpener::Instance<FrmDpXiuGai>().data());
        fromQuery.clerk.click("CmdXxCs");
        QTRY_VERIFY(!fromQuery.w);
        NextOpeningIsOwnMode();
        // Still one child, and the same object as before: the second click reused the open query
        // window, so its search result is not lost.
        QCOMPARE(main.ClientArea()->subWindowList().size(), 1);
        QCOMPARE(WindowOpener::Instance<FrmChaXun>().data(), query);
    }

    // No catalogue is loaded, because the click works on the box alone. Find relies on this
    // behaviour.
    void aClickEmptiesTheKeyword()
    {
        TestShop shop;
        Window open;
        open.clerk.type("TxtKeyWords", QStringLiteral("DY"));
        QTest::mouseClick(open.clerk.find("TxtKeyWords"), Qt::LeftButton);
        QCOMPARE(open.clerk.find<QLineEdit>("TxtKeyWords")->text(), QString());
    }

    void badKeywordsAreOnlyText_data() { AddBadKeywords(); }
    // Whatever the keyword contains, the search must treat it as data: it finds what a bound LIKE
    // finds and leaves the catalogue as it was.
    void badKeywordsAreOnlyText()
    {
        QFETCH(QString, keyword);
        TestShop shop;
        AddCatalogue(shop);
        const QStringList before = Catalogue(shop);
        Window open;
        PutKeyword(open.clerk, keyword);
        open.clerk.click("CmdSouSuo");
        // The expected rows come from the same kind of pattern, so a "%" or "_" inside the keyword
        // acts as a wildcard on both sides of the comparison.
        const QString pattern = QLatin1Char('%') + keyword + QLatin1Char('%');
        const QStringList expected = shop.rows(QStringLiteral("select 碟片编号 from 碟片 where 碟片编号 like ? or 拼音简码 "
                                                              "like ? or 片名 like ? order by rowid"),
                                               {pattern, pattern, pattern});
        QCOMPARE(GridColumn(open.clerk.find<QTableView>("DataGrid1"), 0), expected);
        // One box, for the search without a hit, or none at all; a database error reported beside
        // the result would raise the count.
        QCOMPARE(shop.messages.count(), expected.isEmpty() ? 1 : 0);
        QCOMPARE(Catalogue(shop), before);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after it
// for the slots to be found.
REGISTER_TEST(TestDpXiuGai)
#include "tst_dpxiugai.moc"
