/*
 * Tests the shared pieces that windows are put together from: the map between boxes and table
 * columns, the wrapper that handles database errors, the table of controls enabled per mode, the
 * search with its report, and the binding of a grid to a query result. The cases that need data
 * write rows through TestShop and read them back through a DataSource or QueryResult opened on
 * GetConnectionString(). Message boxes and program ends are recorded by the shop, so a failure
 * path can be run and then inspected. SmallForm supplies the window for the field map cases.
 */
#include "datasource.h"
#include "datagrid.h"
#include "dberror.h"
#include "errorpolicy.h"
#include "fieldmap.h"
#include "modes.h"
#include "module1.h"
#include "queryresult.h"
#include "search.h"
#include "shownboxes.h"
#include "testmain.h"
#include "testshop.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// A window of three boxes, as the counter windows declare theirs.
struct SmallForm
{
    // Members are initialised in the order they are declared: the window must come first, as the
    // boxes take it as their parent, and the field map last, as it takes the boxes. The window
    // owns the boxes and deletes them.
    QWidget window;
    QLineEdit *title = new QLineEdit(&window);
    QLineEdit *price = new QLineEdit(&window);
    QComboBox *language = new QComboBox(&window);
    // An entry gives the box, its column and the message for an empty box, then optionally a key
    // filter and the prompt that counts as no choice.
    FieldMap fields{&window,
                    {
                        {title, QStringLiteral("片名"), QStringLiteral("请输入片名！")},
                        {price, QStringLiteral("价格"), QStringLiteral("请输入价格！"), KeyFilter::DigitsAndPoint},
                        {language, QStringLiteral("语言"), QStringLiteral("请选择语言！"), KeyFilter::ListOnly,
                         QStringLiteral("请选择语言")},
                    }};

    SmallForm()
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *box : std::initializer_list<QWidget *>{title, price, language})
            layout->addWidget(box);
        language->setEditable(true);
        language->addItems({QStringLiteral("国语"), QStringLiteral("粤语")});
        // Must be the same text as the prompt in the field map; otherwise the check would take it
        // for a chosen language.
        language->setEditText(QStringLiteral("请选择语言"));
        fields.setCheckBox(MessageBox::Icon::Information, QStringLiteral("系统提示"));
        fields.installFilters();
    }
};

class TestWindowPieces : public QObject
{
    Q_OBJECT

private slots:
    // An empty message stands for a check that passes; otherwise it is the one box expected.
    void theFieldMapChecksInOrderAndStopsAtTheFirstEmptyBox_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("all empty") << "" << "" << "请选择语言" << "请输入片名！";
        // The title is not trimmed: a single blank counts as filled in, so the check goes on and
        // stops at the price.
        QTest::newRow("blanks are content") << " " << "" << "国语" << "请输入价格！";
        QTest::newRow("the prompt is no choice") << "英雄" << "5" << "请选择语言" << "请选择语言！";
        // Both the prompt and an empty text count as no language, hence the same message as in the
        // row before.
        QTest::newRow("an empty combo is no choice") << "英雄" << "5" << "" << "请选择语言！";
        QTest::newRow("all given") << "英雄" << "5" << "国语" << "";
    }

    void theFieldMapChecksInOrderAndStopsAtTheFirstEmptyBox()
    {
        QFETCH(QString, title);
        QFETCH(QString, price);
        QFETCH(QString, language);
        QFETCH(QString, message);
        TestShop shop;
        SmallForm form;
        form.window.show();
        // hasFocus() is true only in an active window, so the focus check at the end depends on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.title->setText(title);
        form.price->setText(price);
        form.language->setEditText(language);
        QCOMPARE(form.fields.check(), message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(shop.messages.isEmpty());
            return;
        }
        QCOMPARE(shop.messages.shown(), QList{Box(MessageBox::Icon::Information, QStringLiteral("系统提示"), message)});
        // Works out from the message which box was refused; that box must have been given the
        // focus.
        const QWidget *expected = message == QStringLiteral("请输入片名！") ? static_cast<QWidget *>(form.title)
            : message == QStringLiteral("请输入价格！")                    ? static_cast<QWidget *>(form.price)
                                                                        : static_cast<QWidget *>(form.language);
        QVERIFY(expected->hasFocus());
    }

    void aCheckOrderOfItsOwnUsesItsOwnTexts()
    {
        TestShop shop;
        SmallForm form;
        form.title->setText(QStringLiteral("英雄"));
        // The list passed in replaces the map's own order and texts. The title is filled, so the
        // language is next and is reported before the price, although the map has the price first.
        // It counts as empty because the combo still holds its prompt.
        QVERIFY(!form.fields.check({{form.title, QStringLiteral("请输入片名")},
                                    {form.language, QStringLiteral("请选择语言！")},
                                    {form.price, QStringLiteral("请输入价格")}}));
        QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("请选择语言！")});
    }

    void theFieldMapShowsAndWritesTheRowsColumns()
    {
        TestShop shop;
        // The first disc's language is one of the combo's two items, the second's is not, so both
        // ways of showing a language are covered.
        shop.exec(QStringLiteral("insert into 碟片 (碟片编号, 片名, 语言, 价格) values "
                                 "('DP000001', '英雄', '粤语', 12.5), ('DP000002', '卧虎', '法语', 8)"));
        DataSource discs;
        discs.setConnectionString(GetConnectionString());
        discs.openTable(QStringLiteral("碟片"));
        SmallForm form;
        form.fields.show(discs);
        QCOMPARE(form.title->text(), QStringLiteral("英雄"));
        QCOMPARE(form.price->text(), QStringLiteral("12.5"));
        QCOMPARE(form.language->currentText(), QStringLiteral("粤语"));
        // A language gone from the list still shows as the disc's own, not the last one shown.
        discs.moveNext();
        form.fields.show(discs);
        QCOMPARE(form.language->currentText(), QStringLiteral("法语"));

        form.title->setText(QStringLiteral("卧虎藏龙"));
        // write() puts the boxes into the source's current row, here the second, and the database
        // is read only after update(). The query checks both rows, so a write to the wrong one
        // would be noticed.
        form.fields.write(discs);
        discs.update();
        QCOMPARE(shop.rows(QStringLiteral("select 片名, 语言, 价格 from 碟片 order by rowid")),
                 (QStringList{QStringLiteral("英雄|粤语|12.5"), QStringLiteral("卧虎藏龙|法语|8")}));
        // values() is keyed by column name and gives what the boxes hold.
        QCOMPARE(form.fields.values().value(QStringLiteral("片名")).toString(), QStringLiteral("卧虎藏龙"));

        // Only the boxes named are cleared: the title becomes empty, the language goes back to its
        // prompt and the price keeps its 8.
        form.fields.clear({form.title, form.language});
        QVERIFY(form.title->text().isEmpty());
        QCOMPARE(form.language->currentText(), QStringLiteral("请选择语言"));
        QCOMPARE(form.price->text(), QStringLiteral("8"));
    }

    // The expected values are how many program ends are recorded and whether the window is still
    // visible afterwards; only one policy changes each of them.
    void theErrorPolicyNamesWhatAFailureDoes_data()
    {
        QTest::addColumn<int>("policy");
        QTest::addColumn<int>("ends");
        QTest::addColumn<bool>("visible");
        QTest::newRow("end the program") << int(OnFailure::EndProgram) << 1 << true;
        QTest::newRow("close the window") << int(OnFailure::CloseWindow) << 0 << false;
        QTest::newRow("stay") << int(OnFailure::Stay) << 0 << true;
    }

    void theErrorPolicyNamesWhatAFailureDoes()
    {
        QFETCH(int, policy);
        QFETCH(int, ends);
        QFETCH(bool, visible);
        TestShop shop;
        QWidget window;
        window.show();
        // The wrapper catches the DbError, shows its text and code in one box, applies the policy
        // and returns false.
        const bool ran = RunDbAction(&window, OnFailure(policy), [] {
            throw DbError(QStringLiteral("磁盘已满"), 13);
        });
        QVERIFY(!ran);
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().text, QStringLiteral("错误描述：磁盘已满\r\n错误代码：13"));
        QCOMPARE(shop.messages.last().title, QStringLiteral("非法操作"));
        QCOMPARE(shop.programEnds, ends);
        QCOMPARE(window.isVisible(), visible);

        // Cleared so that the last check sees only boxes from the second run.
        shop.messages.clear();
        int runs = 0;
        // An action that succeeds returns true, runs once and shows nothing, whatever the policy,
        // even when the window was closed by the failure before.
        QVERIFY(RunDbAction(&window, OnFailure(policy), [&runs] { ++runs; }));
        QCOMPARE(runs, 1);
        QVERIFY(shop.messages.isEmpty());
    }

    // Each control is registered with the modes in which it is enabled; apply() disables it in the
    // others. Going to Edit and then back to Browse shows that a control is switched in both
    // directions.
    void theModeDecidesTheEnabledControls()
    {
        enum class Mode { Browse, Edit };
        QWidget window;
        QPushButton edit(&window);
        QPushButton save(&window);
        QLineEdit name(&window);
        ModeControls<Mode> controls;
        controls.enable(&edit, {Mode::Browse});
        controls.enable(&save, {Mode::Edit});
        controls.enable(&name, {Mode::Edit});
        controls.apply(Mode::Edit);
        QVERIFY(!edit.isEnabled() && save.isEnabled() && name.isEnabled());
        controls.apply(Mode::Browse);
        QVERIFY(edit.isEnabled() && !save.isEnabled() && !name.isEnabled());
    }

    void aSearchReportsItsCountOrTheWindowsNoHitBox()
    {
        TestShop shop;
        // All three names contain 语 and none contains 法, which gives the 3 hits and the 0 hits
        // below.
        shop.exec(QStringLiteral("insert into 语言 values (1, '国语'), (2, '粤语'), (3, '英语')"));
        QueryResult result;
        result.setConnectionString(GetConnectionString());
        // The run of blanks is where the count goes: with 3 hits the label reads "共找到 3 条记录".
        QLabel label(QStringLiteral("共找到     条记录"));
        const SearchQuery query{QStringLiteral("select * from 语言"), {QStringLiteral("语言")}, {}, {},
                                QStringLiteral("编号")};
        SearchReport report{QStringLiteral("碟片搜索"), QStringLiteral("没有找到你要的相关记录"), &label};

        QCOMPARE(Search(nullptr, result, query, ContainsPattern(QStringLiteral("语")), report), 3);
        QCOMPARE(label.text(), QStringLiteral("共找到 3 条记录"));
        QVERIFY(shop.messages.isEmpty());

        QCOMPARE(Search(nullptr, result, query, ContainsPattern(QStringLiteral("法")), report), 0);
        // Without countOnNoHit a search that finds nothing leaves the label alone, so it still
        // shows the 3 from the search before.
        QCOMPARE(label.text(), QStringLiteral("共找到 3 条记录"));
        QCOMPARE(shop.messages.last().text, QStringLiteral("没有找到你要的相关记录"));
        QCOMPARE(shop.messages.last().title, QStringLiteral("碟片搜索"));
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Information);

        // With this set the label is written on no hit as well and goes from 3 to 0.
        report.countOnNoHit = true;
        Search(nullptr, result, query, ContainsPattern(QStringLiteral("法")), report);
        QCOMPARE(label.text(), QStringLiteral("共找到 0 条记录"));

        // A window whose no-hit box is a warning.
        report.noHitIcon = MessageBox::Icon::Warning;
        Search(nullptr, result, query, ContainsPattern(QStringLiteral("法")), report);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
    }

    void aCheckStepCanSendTheFocusElsewhere()
    {
        TestShop shop;
        SmallForm form;
        // Declared after the form, so it is destroyed first and takes itself out of the window,
        // which would otherwise try to delete a box that lives on the stack.
        QLineEdit search(&form.window);
        form.window.layout()->addWidget(&search);
        form.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        // The third value of a step is the widget that gets the focus in place of the box that was
        // checked.
        QVERIFY(!form.fields.check({{form.title, QStringLiteral("请输入片名！"), &search}}));
        QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("请输入片名！")});
        QCOMPARE(QApplication::focusWidget(), &search);
    }

    // One grid shows two results in turn; each keeps its own current row, and moving
    // the one not shown leaves the grid alone.
    void aGridBoundAgainFollowsOnlyItsNewSource()
    {
        TestShop shop;
        shop.exec(QStringLiteral("insert into 语言 values (1, '国语'), (2, '粤语'), (3, '英语')"));
        shop.exec(QStringLiteral("insert into 类别 values (1, '动作'), (2, '喜剧')"));
        QueryResult languages;
        QueryResult categories;
        languages.setConnectionString(GetConnectionString());
        categories.setConnectionString(GetConnectionString());
        languages.open(QStringLiteral("select * from 语言 order by 编号"));
        categories.open(QStringLiteral("select * from 类别 order by 编号"));
        QTableView grid;
        BindGrid(&grid, &languages);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Selecting a row in the grid has to move the bound result's current row too.
        grid.selectRow(2);
        QCOMPARE(languages.currentRow(), 2);

        BindGrid(&grid, &categories);
        QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("动作"));
        grid.selectRow(1);
        QCOMPARE(categories.currentRow(), 1);
        // Still 2, so the selection made after rebinding did not reach the result bound before.
        QCOMPARE(languages.currentRow(), 2);
        // Moves the result that is not shown; a connection left over from the first binding would
        // pull the grid to row 0 here.
        languages.setCurrentRow(0);
        QCOMPARE(grid.currentIndex().row(), 1);
        QCOMPARE(categories.currentRow(), 1);

        // Binding again puts the grid on the result's own current row, here the 0 set while it was
        // out of view.
        BindGrid(&grid, &languages);
        QCOMPARE(grid.currentIndex().row(), 0);
        QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("国语"));
    }

    // A long value among the first rows keeps its column wide enough, whether the grid
    // is shown when its columns are fitted or not shown yet.
    void aColumnFittedToItsValuesHoldsTheValuesInView_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("grid shown") << true;
        QTest::newRow("grid not shown yet") << false;
    }
    void aColumnFittedToItsValuesHoldsTheValuesInView()
    {
        QFETCH(bool, shown);
        TestShop shop;
        // Makes 2000 rows with short names, 语1 to 语2000, so that one long value stands out and the
        // result is large.
        shop.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                                 "insert into 语言 select i, '语' || i from n"));
        const QString longest = QStringLiteral("一种名字很长很长很长的语言");
        // Number 3 is the third row in the order used below, so it lies among the first rows
        // fetched.
        shop.exec(QStringLiteral("update 语言 set 语言 = ? where 编号 = 3"), {longest});
        QueryResult languages;
        languages.setConnectionString(GetConnectionString());
        languages.open(QStringLiteral("select * from 语言 order by 编号"));
        // On a form, as the windows' grids are: not laid out before it is shown.
        QWidget form;
        auto *grid = new QTableView(&form);
        (new QVBoxLayout(&form))->addWidget(grid);
        BindGrid(grid, &languages);
        if (shown) {
            form.resize(400, 300);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
        }
        // 100 twips are only about 7 pixels at 96 dpi, so the width that passes has to come from
        // the values and not from the number given.
        SetColumnWidthTwips(grid, 1, 100, ColumnFit::HeadingAndValues);
        QVERIFY2(grid->columnWidth(1) > grid->fontMetrics().horizontalAdvance(longest),
                 qPrintable(QString::number(grid->columnWidth(1))));
        // Fitting must not fetch the whole table to find the widest value: no more than one chunk
        // of rows may be held afterwards.
        QVERIFY(languages.rowsHeld() <= QueryResult::ChunkRows);
    }
};

REGISTER_TEST(TestWindowPieces)
#include "tst_windowpieces.moc"
