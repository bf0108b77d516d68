#include "FrmHyChaXun.h"
#include "FrmHyXiuGai.h"

#include "appinfo.h"
#include "datasource.h"
#include "drivers.h"
#include "filedialog.h"
#include "forms.h"
#include "grids.h"
#include "memberwindows.h"
#include "membership.h"
#include "module1.h"
#include "sheetfiles.h"
#include "testmain.h"
#include "windowopener.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

namespace {

// The numbers the grid shows, top to bottom.
QStringList GridNumbers(const Driver &clerk)
{
    // Reads the model rather than the painted view, so rows scrolled out of sight count too.
    // Column 0 holds the member number.
    const QAbstractItemModel *model = clerk.find<QTableView>("DataGrid1")->model();
    QStringList numbers;
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->index(row, 0).data().toString();
    return numbers;
}

// Rows and columns count from 0. The tests use column 1 for the name, 4 for the address and 5 for
// the telephone.
QString GridCell(const Driver &clerk, int row, int column)
{
    return clerk.find<QTableView>("DataGrid1")->model()->index(row, column).data().toString();
}

const MessageBox::Shown NotFound = Box(MessageBox::Icon::Information, QStringLiteral("会员搜索"),
                                       QStringLiteral("没有找到你要的相关记录"));

// The number and the name are part of the text, so comparing the box also shows which member was
// saved, and under which name.
MessageBox::Shown Modified(const QString &number, const QString &name)
{
    return Box(MessageBox::Icon::Information, QStringLiteral("修改成功"),
               QStringLiteral("会员信息修改成功！\r\n此会员的编号为") + number + QStringLiteral("\r\n姓名为") + name);
}

// Opened from the main window now, the modify window is in its own mode, empty: no
// hand-over from a query window is left behind.
void NextOpeningIsOwnMode()
{
    // Call it only when no modify window is open: an open one would be brought forward in place of
    // a new one.
    FrmHyXiuGai *own = WindowOpener::OpenTopLevel<FrmHyXiuGai>();
    QCOMPARE(own->QueryMember(), QString());
    QCOMPARE(Driver(*own).find<QLineEdit>("TxtBianhao")->text(), QString());
    // Deleted at once rather than closed, so that the window is gone before the test goes on.
    delete own;
}

// One text covers both a deleted and a changed member; the tests tell the two apart by pressing 取消
// afterwards.
const MessageBox::Shown Refused = Warning(QStringLiteral("系统提示"),
                                          QStringLiteral("该会员已被删除或已被其他窗口修改，没有保存。\r\n"
                                                         "请按“取消”重新读取后再修改。"));

}

class TestHyChaXun : public QObject
{
    Q_OBJECT

    // The main window with the query window open in it.
    struct Query
    {
        // Declared first and so destroyed last, after the driver. The query window lies in its
        // client area and belongs to it, which is why w is a plain pointer.
        StandInMain main;
        FrmHyChaXun *w;
        // A pointer, because the driver needs the window, and that exists only once the
        // constructor body has opened it.
        std::unique_ptr<Driver> clerk;
        Query()
        {
            main.show();
            w = WindowOpener::OpenChild<FrmHyChaXun>(main.ClientArea());
            clerk = std::make_unique<Driver>(*w);
            // Being exposed is enough for the clicks here. A test that needs the active window,
            // such as escCloses, activates the main window itself.
            if (!QTest::qWaitForWindowExposed(w))
                qFatal("the query window did not come up");
        }
        // The box opens with a prompt as real text. The click empties it, so the keyword is typed
        // alone and not added to the prompt.
        void find(const QString &keyword, const QString &column)
        {
            QTest::mouseClick(clerk->find("TxtKeyWords"), Qt::LeftButton);
            clerk->type("TxtKeyWords", keyword);
            clerk->choose("ComboLeiBie", column);
            clerk->click("CmdSearch");
        }
        // "修改" on a row of the grid: the modify window that opened.
        FrmHyXiuGai *modify(int row)
        {
            // The row counts from 0 in the grid as it stands. After a search for 王 in the names,
            // row 0 is HY000002 and row 1 is HY000003.
            clerk->clickRow("DataGrid1", row);
            clerk->click("CmdXiuGai");
            return WindowOpener::Instance<FrmHyXiuGai>();
        }
    };

private slots:
    // Opening a window then returns at once, so the test can work in the modify window although it
    // is modal.
    void initTestCase() { WindowOpener::SetBlocking(false); }
    // The setting is shared by the whole program, so it is put back for the test classes that
    // follow.
    void cleanupTestCase() { WindowOpener::SetBlocking(true); }

    // Esc closes the window inside the main window, as its close box does.
    void escCloses()
    {
        TestShop shop;
        Query query;
        // Only an active window can give the focus to its keyword box, where the key is pressed.
        query.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&query.main));
        query.clerk->find("TxtKeyWords")->setFocus();
        query.clerk->press("TxtKeyWords", Qt::Key_Escape);
        // Closing may finish only in the event loop, so the check is repeated until the area is
        // empty.
        QTRY_VERIFY(query.main.ClientArea()->subWindowList().isEmpty());
        QVERIFY(shop.messages.isEmpty());
    }

    void theWindowAsItOpens()
    {
        TestShop shop;
        AddMembers(shop);
        Query query;
        const Driver &clerk = *query.clerk;
        QCOMPARE(query.w->windowTitle(), QStringLiteral("会员详细查询"));
        // The window's parent is the MDI frame around it, and it is the frame that is maximized.
        QVERIFY(qobject_cast<QMdiSubWindow *>(query.w->parentWidget())->isMaximized());
        QCOMPARE(query.main.Panel(2)->text(), QStringLiteral("会员搜索"));
        // Opening it again gives the window already there; the list of sub windows stays at one.
        QCOMPARE(WindowOpener::OpenChild<FrmHyChaXun>(query.main.ClientArea()), query.w);
        QCOMPARE(query.main.ClientArea()->subWindowList().size(), 1);
        // The prompt here is real text in the box, while the column list shows its prompt as a
        // placeholder and has no current text. That is why the keyword box has to be emptied
        // before typing.
        QCOMPARE(clerk.find<QLineEdit>("TxtKeyWords")->text(), QStringLiteral("关键词"));
        auto *columns = clerk.find<QComboBox>("ComboLeiBie");
        QCOMPARE(columns->currentText(), QString());
        QCOMPARE(columns->placeholderText(), QStringLiteral("选择分类别"));
        QStringList items;
        for (int i = 0; i < columns->count(); ++i)
            items << columns->itemText(i);
        // The order matters as well as the names, since it is what the clerk sees in the list.
        QCOMPARE(items, (QStringList{u"会员编号"_qs, u"会员姓名"_qs, u"性别"_qs, u"会员住址"_qs, u"会员电话"_qs, u"会员类型"_qs}));
        QCOMPARE(clerk.find<QLabel>("Label1")->buddy(), clerk.find("TxtKeyWords"));
        QCOMPARE(clerk.find<QLabel>("Label2")->buddy(), columns);
        QCOMPARE(clerk.find<QPushButton>("CmdSearch")->text(), QStringLiteral("搜索&G"));
        QCOMPARE(clerk.find<QLabel>("LabResult")->text(), QStringLiteral("搜索结果数"));
        QVERIFY(!clerk.find<QPushButton>("CmdXiuGai")->isEnabled());
        QCOMPARE(GridNumbers(clerk), QStringList());
        QVERIFY(shop.messages.isEmpty());
    }

    void searchesByTheChosenColumn_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("王 in the names") << "王" << "会员姓名" << QStringList{u"HY000002"_qs, u"HY000003"_qs};
        QTest::newRow("HY in the numbers") << "HY" << "会员编号"
                                           << QStringList{u"HY000001"_qs, u"HY000002"_qs, u"HY000003"_qs,
                                                          u"HY000012"_qs, u"HY000120"_qs};
        // The keyword may stand anywhere: HY000012 ends in 12, and HY000120 has it before the last
        // digit.
        QTest::newRow("12 in the numbers") << "12" << "会员编号" << QStringList{u"HY000012"_qs, u"HY000120"_qs};
        // Case does not count. HY000120 goes on with 0001 after HY, so it is the one number of the
        // five left out.
        QTest::newRow("hy in any case") << "hy0000" << "会员编号"
                                        << QStringList{u"HY000001"_qs, u"HY000002"_qs, u"HY000003"_qs, u"HY000012"_qs};
        QTest::newRow("男 in the sexes") << "男" << "性别"
                                        << QStringList{u"HY000001"_qs, u"HY000003"_qs, u"HY000120"_qs};
        QTest::newRow("an address") << "李四家" << "会员住址" << QStringList{u"HY000012"_qs};
        // Telephones are 1390000 and the last four digits of the number. 13900000012 ends in 0012,
        // and 13900000120 contains it one place earlier.
        QTest::newRow("a telephone") << "0012" << "会员电话" << QStringList{u"HY000012"_qs, u"HY000120"_qs};
        QTest::newRow("a type") << "银卡" << "会员类型" << QStringList{u"HY000003"_qs, u"HY000012"_qs};
        // Put into the SQL text unquoted, this keyword would make the condition true for every
        // member. Taken as plain text it matches no name.
        QTest::newRow("sql never runs") << "' or '1'='1" << "会员姓名" << QStringList{};
    }
    void searchesByTheChosenColumn()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, column);
        QFETCH(QStringList, numbers);
        TestShop shop;
        AddMembers(shop);
        Query query;
        query.find(keyword, column);
        const Driver &clerk = *query.clerk;
        QCOMPARE(GridNumbers(clerk), numbers);
        // A box is expected only when nothing was found; otherwise the search must stay silent.
        QCOMPARE(shop.messages.shown(), numbers.isEmpty() ? QList{NotFound} : QList<MessageBox::Shown>{});
        QCOMPARE(clerk.find<QLabel>("LabResult")->text(), QStringLiteral("共找到 %1 条记录").arg(numbers.size()));
        // Enabled by the search itself, whatever it found; the row for the SQL keyword has no
        // result and passes here too.
        QVERIFY(clerk.find<QPushButton>("CmdXiuGai")->isEnabled());
        auto *grid = clerk.find<QTableView>("DataGrid1");
        QCOMPARE(grid->model()->columnCount(), 9);
        QCOMPARE(grid->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("帐户余额"));
        // Each of the nine columns must be at least 1000 twips wide, converted to pixels for the
        // screen of this grid.
        for (int i = 0; i < 9; ++i)
            QVERIFY(grid->columnWidth(i) >= TwipsToPixels(grid, 1000));
    }

    void aSearchThatFindsNothingStillAllowsModify()
    {
        TestShop shop;
        AddMembers(shop);
        Query query;
        query.find(QStringLiteral("钱"), QStringLiteral("会员姓名"));
        const Driver &clerk = *query.clerk;
        QCOMPARE(shop.messages.shown(), QList{NotFound});
        QCOMPARE(GridNumbers(clerk), QStringList());
        QCOMPARE(clerk.find<QLabel>("LabResult")->text(), QStringLiteral("共找到 0 条记录"));
        shop.messages.clear();
        // The button is enabled but there is no row to hand over, so a message must come and no
        // window may open.
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Box(MessageBox::Icon::None, ApplicationTitle(), QStringLiteral("没有要修改的内容"))});
        QVERIFY(!WindowOpener::IsOpen<FrmHyXiuGai>());
        NextOpeningIsOwnMode();
    }

    void showAllRightAfterOpening()
    {
        TestShop shop;
        AddMembers(shop);
        Query query;
        const Driver &clerk = *query.clerk;
        clerk.click("CmdALl");
        QCOMPARE(GridNumbers(clerk).size(), 5);
        QCOMPARE(GridCell(clerk, 1, 1), QStringLiteral("王芳"));
        // Showing all members fills the grid but, unlike a search, leaves the modify button
        // disabled and the count label at its first text.
        QVERIFY(!clerk.find<QPushButton>("CmdXiuGai")->isEnabled());
        QCOMPARE(clerk.find<QLabel>("LabResult")->text(), QStringLiteral("搜索结果数"));
        QVERIFY(shop.messages.isEmpty());
    }

    void theKeywordAndTheColumnAreAskedFor()
    {
        TestShop shop;
        AddMembers(shop);
        Query query;
        const Driver &clerk = *query.clerk;
        const MessageBox::Shown noKeyword = Warning(QStringLiteral("会员搜索"), QStringLiteral("请输入搜索的关键词！"));
        // The prompt counts as no keyword; the box is emptied.
        clerk.choose("ComboLeiBie", QStringLiteral("会员姓名"));
        clerk.click("CmdSearch");
        QCOMPARE(shop.messages.shown(), QList{noKeyword});
        // The prompt was cleared along with the warning, so the clerk can type at once.
        QCOMPARE(clerk.find<QLineEdit>("TxtKeyWords")->text(), QString());
        // A click into the box empties it whatever it holds.
        clerk.type("TxtKeyWords", QStringLiteral("王"));
        // This time the box holds a typed keyword, and the click erases that too.
        QTest::mouseClick(clerk.find("TxtKeyWords"), Qt::LeftButton);
        QCOMPARE(clerk.find<QLineEdit>("TxtKeyWords")->text(), QString());
        shop.messages.clear();
        clerk.click("CmdSearch");
        QCOMPARE(shop.messages.shown(), QList{noKeyword});
    }

    void theColumnTakesNoTypingAndIsAskedFor()
    {
        TestShop shop;
        AddMembers(shop);
        Query query;
        const Driver &clerk = *query.clerk;
        QTest::mouseClick(clerk.find("TxtKeyWords"), Qt::LeftButton);
        clerk.type("TxtKeyWords", QStringLiteral("王"));
        // Five of the six entries begin with 会员, so a list that jumps to an entry by its first
        // letters would select one. It must stay without a choice.
        TypeText(clerk.find("ComboLeiBie"), QStringLiteral("会员 sex"));
        QCOMPARE(clerk.find<QComboBox>("ComboLeiBie")->currentIndex(), -1);
        clerk.click("CmdSearch");
        QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("会员搜索"), QStringLiteral("请输入搜索的依据！"))});
        // The focus goes to what is missing. Asking the window for its focus widget works even
        // when the window is not active.
        QCOMPARE(query.w->focusWidget(), clerk.find("ComboLeiBie"));
        QCOMPARE(GridNumbers(clerk), QStringList());
    }

    void enterSearches()
    {
        TestShop shop;
        AddMembers(shop);
        Query query;
        const Driver &clerk = *query.clerk;
        QTest::mouseClick(clerk.find("TxtKeyWords"), Qt::LeftButton);
        clerk.type("TxtKeyWords", QStringLiteral("王"));
        clerk.choose("ComboLeiBie", QStringLiteral("会员姓名"));
        // Choosing the column went through another widget, so the focus is put back before Return
        // is pressed. The two rows must then come without a click on the search button.
        clerk.find("TxtKeyWords")->setFocus();
        clerk.press("TxtKeyWords", Qt::Key_Return);
        QCOMPARE(GridNumbers(clerk).size(), 2);
    }

    void modifyLandsInTheQueryWindowsRow()
    {
        TestShop shop;
        // Fills the types the modify window offers; 金卡 is chosen from them below.
        AddTypes(shop);
        AddMembers(shop);
        Query query;
        query.find(QStringLiteral("王"), QStringLiteral("会员姓名"));
        FrmHyXiuGai *modify = query.modify(1);
        QVERIFY(modify);
        QCOMPARE(modify->QueryMember(), QStringLiteral("HY000003"));
        // In query mode the window is modal and a child of the query window. Opened from the main
        // window it is neither, as a later test checks for the modality.
        QCOMPARE(modify->windowModality(), Qt::ApplicationModal);
        QCOMPARE(modify->parentWidget(), query.w);
        const Driver editor(*modify);
        QCOMPARE(editor.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("HY000003"));
        QCOMPARE(editor.find<QLineEdit>("TxtName")->text(), QStringLiteral("王强"));
        QCOMPARE(editor.find<QLineEdit>("TxtHuiFei")->text(), QStringLiteral("80"));
        QCOMPARE(editor.find<QComboBox>("ComboxLeiXing")->currentText(), QStringLiteral("银卡"));
        editor.retype("TxtName", QStringLiteral("王强强"));
        // Switches the sex to 女, as the stored row shows below.
        editor.click("Option2");
        editor.choose("ComboxLeiXing", QStringLiteral("金卡"));
        editor.retype("TxtZhuzhi", QStringLiteral("新街1号"));
        editor.retype("TxtTel", QStringLiteral("0571"));
        editor.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Modified(QStringLiteral("HY000003"), QStringLiteral("王强强"))});
        // Reads the neighbour HY000002 as well, to show that only one row was written. The change
        // from 银卡 to 金卡 leaves the balance at 80: no fee is taken here.
        QCOMPARE(shop.rows(QStringLiteral("select * from 会员 where 会员编号 in ('HY000002', 'HY000003') order by rowid")),
                 (QStringList{u"HY000002|王芳|女|金卡|王芳家|13900000002|150|0|2024-01-02"_qs,
                              u"HY000003|王强强|女|金卡|新街1号|0571|80|0|2024-01-02"_qs}));
        // The query window's row shows the change, and stays the current row.
        QCOMPARE(GridCell(*query.clerk, 1, 1), QStringLiteral("王强强"));
        QCOMPARE(GridCell(*query.clerk, 1, 4), QStringLiteral("新街1号"));
        // The grid was refreshed after the save, and the current row must survive that, or the
        // next 修改 would act on another member.
        QCOMPARE(query.w->CurrentMember(), QStringLiteral("HY000003"));

        editor.click("CmdExit");
        // Waits until the window is really gone; otherwise the next opening would bring this one
        // forward, still in query mode.
        QTRY_VERIFY(!WindowOpener::IsOpen<FrmHyXiuGai>());
        // Opened from the main window afterwards, it starts empty, in its own mode.
        FrmHyXiuGai *own = WindowOpener::OpenTopLevel<FrmHyXiuGai>();
        QCOMPARE(own->QueryMember(), QString());
        QCOMPARE(Driver(*own).find<QLineEdit>("TxtBianhao")->text(), QString());
        shop.messages.clear();
        // With no member loaded there is nothing to save, so the window asks for one instead of
        // writing.
        Driver(*own).click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("修改成功"), QStringLiteral("请选择要修改的内容！"))});
        // No other window owns this one, so the test removes it before the next one starts.
        delete own;
    }

    void aRechargeMeanwhileKeepsItsBalance()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Query query;
        query.find(QStringLiteral("王"), QStringLiteral("会员姓名"));
        const Driver editor(*query.modify(1));
        QCOMPARE(editor.find<QLineEdit>("TxtHuiFei")->text(), QStringLiteral("80"));
        // A connection of its own, so that the recharge reaches the database without passing
        // through the open windows.
        DataSource other;
        other.setConnectionString(GetConnectionString());
        // 80 plus 20 makes 100 in the database, while the editor still shows 80.
        QCOMPARE(RechargeMember(other.database(), QStringLiteral("HY000003"), Money::fromYuan(20), QDate::currentDate())
                     .outcome,
                 Recharge::Outcome::Stored);
        editor.retype("TxtTel", QStringLiteral("0571"));
        editor.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Modified(QStringLiteral("HY000003"), QStringLiteral("王强"))});
        // The telephone is the new one and the balance 100: saving must not write back the 80 that
        // was read earlier, nor be refused because of the recharge.
        QCOMPARE(shop.rows(QStringLiteral("select 会员电话, 帐户余额 from 会员 where 会员编号 = 'HY000003'")),
                 QStringList{u"0571|100"_qs});
    }

    // Each row gives the SQL run behind the open editor, and the name and address that must be in
    // the database afterwards; an empty list means the member is gone.
    void aMemberChangedOrDeletedMeanwhileIsNeverOverwritten_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("renamed") << "update 会员 set 会员姓名 = '王小强' where 会员编号 = 'HY000003'"
                                 << QStringList{u"王小强|王强家"_qs};
        QTest::newRow("moved") << "update 会员 set 会员住址 = '别处' where 会员编号 = 'HY000003'"
                               << QStringList{u"王强|别处"_qs};
        QTest::newRow("deleted") << "delete from 会员 where 会员编号 = 'HY000003'" << QStringList{};
    }
    void aMemberChangedOrDeletedMeanwhileIsNeverOverwritten()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, stored);
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Query query;
        query.find(QStringLiteral("王"), QStringLiteral("会员姓名"));
        const Driver editor(*query.modify(1));
        // Runs after the editor has read the member and before it saves, so the editor holds
        // outdated values.
        shop.exec(meanwhile);
        // Only the telephone is edited here. The refusal therefore comes from a field this clerk
        // did not touch.
        editor.retype("TxtTel", QStringLiteral("0571"));
        editor.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Refused});
        QCOMPARE(shop.rows(QStringLiteral("select 会员姓名, 会员住址 from 会员 where 会员编号 = 'HY000003'")), stored);
        // Counts over the whole table, so a write to some other member would show as well.
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员 where 会员电话 = '0571'")).toInt(), 0);
        // "取消" reads the member again.
        shop.messages.clear();
        editor.click("CmdCancel");
        // For the deleted member reading again finds nothing: the window says so and empties its
        // boxes, and there is nothing left to save.
        if (stored.isEmpty()) {
            QCOMPARE(shop.messages.texts(), QStringList{u"该会员已被删除，请重新查询"_qs});
            QCOMPARE(editor.find<QLineEdit>("TxtBianhao")->text(), QString());
            return;
        }
        QCOMPARE(editor.find<QLineEdit>("TxtName")->text() + u'|' + editor.find<QLineEdit>("TxtZhuzhi")->text(),
                 stored.first());
        // The same edit that was refused now goes through, because the window has read the changed
        // member.
        editor.retype("TxtTel", QStringLiteral("0571"));
        shop.messages.clear();
        editor.click("CmdXiuGai");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().title, QStringLiteral("修改成功"));
        QCOMPARE(shop.scalar(QStringLiteral("select 会员电话 from 会员 where 会员编号 = 'HY000003'")), QVariant(u"0571"_qs));
    }

    // The query window's grid is not read again by itself; the modify window is.
    void theModifyWindowReadsTheMemberAgainWhenItOpens()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Query query;
        query.find(QStringLiteral("王"), QStringLiteral("会员姓名"));
        // The change comes after the search but before the modify window opens.
        shop.exec(QStringLiteral("update 会员 set 会员住址 = '别处', 帐户余额 = 100 where 会员编号 = 'HY000003'"));
        const Driver editor(*query.modify(1));
        // The grid still shows the old address, so the new one in the editor must come from the
        // database and not from the grid.
        QCOMPARE(GridCell(*query.clerk, 1, 4), QStringLiteral("王强家"));
        QCOMPARE(editor.find<QLineEdit>("TxtZhuzhi")->text(), QStringLiteral("别处"));
        QCOMPARE(editor.find<QLineEdit>("TxtHuiFei")->text(), QStringLiteral("100"));
        editor.retype("TxtTel", QStringLiteral("0571"));
        editor.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Modified(QStringLiteral("HY000003"), QStringLiteral("王强"))});
        QCOMPARE(shop.rows(QStringLiteral("select 会员住址, 会员电话, 帐户余额 from 会员 where 会员编号 = 'HY000003'")),
                 QStringList{u"别处|0571|100"_qs});
        // The save refreshes the grid, which now also shows the address that was changed
        // elsewhere.
        QCOMPARE(GridCell(*query.clerk, 1, 4), QStringLiteral("别处"));
    }

    void aMemberDeletedBeforeTheModifyWindowOpensIsReported()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Query query;
        query.find(QStringLiteral("王"), QStringLiteral("会员姓名"));
        shop.exec(QStringLiteral("delete from 会员 where 会员编号 = 'HY000003'"));
        // The window opens although its member is gone; it reports this and stays empty, so the
        // pointer can be used.
        const Driver editor(*query.modify(1));
        QCOMPARE(shop.messages.shown(),
                 QList{Warning(QStringLiteral("系统提示"), QStringLiteral("该会员已被删除，请重新查询"))});
        QCOMPARE(editor.find<QLineEdit>("TxtBianhao")->text(), QString());
        // The missing row is reported to the clerk and does not end the program.
        QCOMPARE(shop.programEnds, 0);
        shop.messages.clear();
        editor.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("修改成功"), QStringLiteral("请选择要修改的内容！"))});
        // Four of the five are left, the deleted one being the only loss: saving with empty boxes
        // neither added nor removed a row.
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员")).toInt(), 4);
    }

    // Its own search ends the query mode: "修改" then writes the row it found itself.
    void anOwnSearchLeavesTheQueryWindowsRowAlone()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Query query;
        query.find(QStringLiteral("王"), QStringLiteral("会员姓名"));
        FrmHyXiuGai *modify = query.modify(1);
        const Driver editor(*modify);
        // As in the query window, the click empties the prompt before the keyword is typed.
        QTest::mouseClick(editor.find("TxtKeyWords"), Qt::LeftButton);
        editor.type("TxtKeyWords", QStringLiteral("张"));
        editor.click("CmdSouSuo");
        // Empty again, so the number handed over by the query window no longer decides what 修改
        // writes.
        QCOMPARE(modify->QueryMember(), QString());
        QCOMPARE(editor.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("HY000001"));
        editor.retype("TxtTel", QStringLiteral("0571"));
        editor.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Modified(QStringLiteral("HY000001"), QStringLiteral("张伟"))});
        // The new telephone is found with 张伟 alone. Had the query mode lasted, HY000003 would have
        // it.
        QCOMPARE(shop.rows(QStringLiteral("select 会员编号 from 会员 where 会员电话 = '0571'")), QStringList{u"HY000001"_qs});
        // The own grid shows the change; the query window keeps its row as it was.
        QCOMPARE(editor.find<QTableView>("DataGrid1")->model()->index(0, 0).data().toString(), QStringLiteral("HY000001"));
        QCOMPARE(query.w->CurrentMember(), QStringLiteral("HY000003"));
        // Still the old telephone: the change went to another member, and the current row has not
        // moved either.
        QCOMPARE(GridCell(*query.clerk, 1, 5), QStringLiteral("13900000003"));
        // "取消" now reads the own row, not the query window's.
        editor.retype("TxtName", QStringLiteral("改了"));
        editor.click("CmdCancel");
        QCOMPARE(editor.find<QLineEdit>("TxtName")->text(), QStringLiteral("张伟"));
    }

    void aMemberThatLeavesTheResultLeavesNoCurrentRow()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Query query;
        query.find(QStringLiteral("王"), QStringLiteral("会员姓名"));
        // Row 0 is 王芳. Renamed 李芳 she no longer contains 王, so the refreshed search drops her.
        const Driver editor(*query.modify(0));
        editor.retype("TxtName", QStringLiteral("李芳"));
        editor.click("CmdXiuGai");
        QCOMPARE(GridNumbers(*query.clerk), QStringList{u"HY000003"_qs});
        // The current row must not slide on to HY000003, or the next 修改 would open a member the
        // clerk never picked.
        QCOMPARE(query.w->CurrentMember(), QString());
        editor.click("CmdExit");
        QTRY_VERIFY(!WindowOpener::IsOpen<FrmHyXiuGai>());
        shop.messages.clear();
        query.clerk->click("CmdXiuGai");
        QCOMPARE(shop.messages.texts(), QStringList{u"没有要修改的内容"_qs});
    }

    void theOpenModifyWindowComesForwardInItsOwnMode()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        // Opened from the main window's menu, beside it, on 王芳.
        FrmHyXiuGai *beside = WindowOpener::OpenTopLevel<FrmHyXiuGai>();
        const Driver editor(*beside);
        QTest::mouseClick(editor.find("TxtKeyWords"), Qt::LeftButton);
        editor.type("TxtKeyWords", QStringLiteral("王芳"));
        editor.click("CmdSouSuo");
        QCOMPARE(editor.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("HY000002"));

        Query query;
        query.find(QStringLiteral("王"), QStringLiteral("会员姓名"));
        // Row 1 is 王强, but the window already open is brought forward, still on 王芳 and in its own
        // mode. Loading the row would throw away what the clerk had begun there.
        QCOMPARE(query.modify(1), beside);
        QCOMPARE(beside->QueryMember(), QString());
        // It also stays non-modal, so the main window remains usable beside it.
        QCOMPARE(beside->windowModality(), Qt::NonModal);
        QCOMPARE(editor.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("HY000002"));
        editor.retype("TxtTel", QStringLiteral("0571"));
        shop.messages.clear();
        editor.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Modified(QStringLiteral("HY000002"), QStringLiteral("王芳"))});
        // The telephone goes to the member shown in the editor, not to the row selected in the
        // query window.
        QCOMPARE(shop.rows(QStringLiteral("select 会员编号 from 会员 where 会员电话 = '0571'")), QStringList{u"HY000002"_qs});
        QCOMPARE(query.w->CurrentMember(), QStringLiteral("HY000003"));
        QCOMPARE(GridCell(*query.clerk, 1, 5), QStringLiteral("13900000003"));
        // Opened without the query window as its owner, so it does not go away together with it.
        delete beside;
    }

    void detailedQueryFromTheModifyWindowGoesBack()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Query query;
        query.find(QStringLiteral("王"), QStringLiteral("会员姓名"));
        const Driver editor(*query.modify(0));
        // The query window is already open, so this only closes the modify window: one sub window
        // remains, with its two rows still in the grid.
        editor.click("CmdXxCs");
        QTRY_VERIFY(!WindowOpener::IsOpen<FrmHyXiuGai>());
        QCOMPARE(query.main.ClientArea()->subWindowList().size(), 1);
        QCOMPARE(GridNumbers(*query.clerk).size(), 2);
        NextOpeningIsOwnMode();
    }

    void closingTheQueryWindowEndsTheQueryMode()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Query query;
        query.find(QStringLiteral("王"), QStringLiteral("会员姓名"));
        // Closes the window itself and not through its button, so the hand-over has to end this
        // way too.
        query.modify(1)->close();
        QTRY_VERIFY(!WindowOpener::IsOpen<FrmHyXiuGai>());
        // Closes the MDI frame, the parent of the query window, as its close box would.
        query.w->parentWidget()->close();
        QTRY_VERIFY(!WindowOpener::IsOpen<FrmHyChaXun>());
        NextOpeningIsOwnMode();
    }

    void namesAreShownExactly()
    {
        TestShop shop;
        const QString odd = QStringLiteral("O'B \"王\" %_🙂");
        AddMember(shop, {QStringLiteral("HY000001"), odd});
        AddMember(shop, {QStringLiteral("HY000002"), QStringLiteral("王芳")});
        Query query;
        // The keyword takes in the single quote, the letter, the space and the double quote of the
        // odd name, so it has to reach the database unchanged to find that one row.
        query.find(QStringLiteral("'B \""), QStringLiteral("会员姓名"));
        QCOMPARE(GridNumbers(*query.clerk), QStringList{u"HY000001"_qs});
        QCOMPARE(GridCell(*query.clerk, 0, 1), odd);
    }

    // The found rows as the grid shows them, through the grid's menu: the balance a
    // number, the telephone a text, the date a date.
    void theResultIsExportedAsTheGridShowsIt()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Query query;
        query.find(QStringLiteral("王"), QStringLiteral("会员姓名"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("会员.xlsx"));
        // Queued before the menu entry is triggered, because the file dialog asks for it during
        // the export.
        FileDialog::setNextFileName(path);
        query.clerk->trigger("MnuDaoChu");

        QCOMPARE(shop.messages.texts(),
                 QStringList{QStringLiteral("已导出 2 条记录到文件“") + QDir::toNativeSeparators(path)
                             + QStringLiteral("”。")});
        const Sheet sheet = ReadXlsx(path);
        // One row of headings and the two members found, not all five.
        QCOMPARE(sheet.rows.size(), 3);
        QCOMPARE(sheet.rowValues(0), GridHeadings(query.clerk->find<QTableView>("DataGrid1")));
        QCOMPARE(sheet.rowValues(0).size(), 9);
        QCOMPARE(sheet.columnValues(0, 1, 2), GridNumbers(*query.clerk));
        // Row 1 of the sheet is the first member, below the headings; its cells are looked up by
        // column, counted from 0.
        const QMap<int, SheetCell> first = sheet.rows.value(1);
        QCOMPARE(first.value(1).value, QStringLiteral("王芳"));
        // Stored as text, so that a spreadsheet does not turn the telephone into a number and drop
        // leading zeros.
        QCOMPARE(first.value(5).type, QStringLiteral("inlineStr"));
        QCOMPARE(first.value(5).value, QStringLiteral("13900000002"));
        // A cell without a type is a number in this format, so the balance can be summed.
        QCOMPARE(first.value(6).type, QString());
        QCOMPARE(first.value(6).value, QStringLiteral("150"));
        // Spreadsheets store a date as the number of days since 1899-12-30. 2024-01-02 is day
        // 45293, and only the cell format makes it look like a date.
        QCOMPARE(first.value(8).value, QString::number(QDate(1899, 12, 30).daysTo(QDate(2024, 1, 2))));
        QCOMPARE(sheet.formatOf(first.value(8)), QStringLiteral("yyyy-mm-dd"));
    }

    void beforeASearchThereIsNothingToExport()
    {
        TestShop shop;
        AddMembers(shop);
        Query query;
        // The export button can be pressed before a search, so the window itself has to notice the
        // empty grid.
        query.clerk->click("CmdDaoChu");
        QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("没有可导出的记录！")});
        // An empty caption shows that no file name was asked for: the message comes before the
        // dialog.
        QCOMPARE(FileDialog::lastRequest().caption, QString());
    }
};

REGISTER_TEST(TestHyChaXun)
#include "tst_hychaxun.moc"
