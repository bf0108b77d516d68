/*
 * Tests the window in which a clerk looks up members and changes their data, driving it by
 * simulated clicks and key presses and checking the grid, the fields, the message boxes and the
 * database. The usual order is a TestShop with sample rows, then Window, which waits until the
 * form is active, then find, after which the first hit stands in the fields. Fields turns the form
 * into one line of text for comparing, and GridNumbers gives the hits in grid order. Messages pile
 * up in the shop, so a test clears them before a step whose own boxes it compares.
 */
#include "FrmHyChaXun.h"
#include "FrmHyXiuGai.h"

#include "drivers.h"
#include "forms.h"
#include "memberwindows.h"
#include "testmain.h"
#include "windowopener.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

namespace {

// Reads column 0 of the grid's model from top to bottom, so a comparison checks the order of the
// hits as well as their presence. A grid without rows gives an empty list.
QStringList GridNumbers(const Driver &clerk)
{
    const QAbstractItemModel *model = clerk.find<QTableView>("DataGrid1")->model();
    QStringList numbers;
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->index(row, 0).data().toString();
    return numbers;
}

// The fields as the clerk sees them: number, name, sex, address, telephone, type, balance.
QString Fields(const Driver &clerk)
{
    // An untouched form gives "||男||||": seven fields, six bars, and only the sex filled. The sex
    // is read from Option1 alone, so whenever that button is not checked the line says 女.
    return QStringList{clerk.find<QLineEdit>("TxtBianhao")->text(),
                       clerk.find<QLineEdit>("TxtName")->text(),
                       clerk.find<QRadioButton>("Option1")->isChecked() ? u"男"_qs : u"女"_qs,
                       clerk.find<QLineEdit>("TxtZhuzhi")->text(),
                       clerk.find<QLineEdit>("TxtTel")->text(),
                       clerk.find<QComboBox>("ComboxLeiXing")->currentText(),
                       clerk.find<QLineEdit>("TxtHuiFei")->text()}
        .join(u'|');
}

// The box that a successful change must show. The whole text is compared, line breaks included, so
// the number and the name both have to be right.
MessageBox::Shown Modified(const QString &number, const QString &name)
{
    return Box(MessageBox::Icon::Information, QStringLiteral("修改成功"),
               QStringLiteral("会员信息修改成功！\r\n此会员的编号为") + number + QStringLiteral("\r\n姓名为") + name);
}

// Both warnings carry the same title as the success box; the icon and the text tell them apart.
const MessageBox::Shown NothingChosen = Warning(QStringLiteral("修改成功"), QStringLiteral("请选择要修改的内容！"));
const MessageBox::Shown NothingToCancel = Warning(QStringLiteral("修改成功"), QStringLiteral("没有要修改的内容不用取消！"));

}

class TestHyXiuGai : public QObject
{
    Q_OBJECT

    struct Window
    {
        // w must stay declared before clerk: members are initialised in the order of their
        // declaration, and clerk is built from w.
        FrmHyXiuGai w;
        Driver clerk{w};
        Window()
        {
            // Typing and focus checks need an active window, so the constructor waits for it.
            // qFatal stops the run; a failed QVERIFY would merely return from the constructor and
            // let the test go on with a window that is not ready.
            w.show();
            if (!QTest::qWaitForWindowActive(&w))
                qFatal("the modify window did not come up");
        }
        // Enter presses the search button, the window's default.
        void find(const QString &keyword)
        {
            // The box opens with 关键词 in it. The click goes first, as a clerk's would, and the
            // search must then see the keyword alone, not the keyword behind that prompt.
            QTest::mouseClick(clerk.find("TxtKeyWords"), Qt::LeftButton);
            clerk.type("TxtKeyWords", keyword);
            clerk.press("TxtKeyWords", Qt::Key_Return);
        }
    };

private slots:

    void theFormAsItOpens()
    {
        // The shop is set up before the window because the form takes its types and members from
        // it. Locals are destroyed in reverse order, so the shop also outlives the window.
        TestShop shop;
        AddTypes(shop);
        Window open;
        const Driver &clerk = open.clerk;
        QCOMPARE(open.w.windowTitle(), QStringLiteral("会员信息修改"));
        QCOMPARE(clerk.find<QLineEdit>("TxtKeyWords")->text(), QStringLiteral("关键词"));
        QVERIFY(clerk.find<QPushButton>("CmdSouSuo")->isDefault());
        QVERIFY(clerk.find<QPushButton>("CmdSouSuo")->text().isEmpty());
        QVERIFY(!clerk.find<QPushButton>("CmdSouSuo")->icon().isNull());
        QCOMPARE(clerk.find<QLineEdit>("TxtName")->maxLength(), 20);
        QCOMPARE(clerk.find<QLineEdit>("TxtZhuzhi")->maxLength(), 40);
        QCOMPARE(clerk.find<QLineEdit>("TxtTel")->maxLength(), 20);
        QCOMPARE(clerk.find<QLineEdit>("TxtHuiFei")->maxLength(), 10);
        QVERIFY(clerk.find<QLineEdit>("TxtBianhao")->isReadOnly());
        QVERIFY(clerk.find<QLineEdit>("TxtHuiFei")->isReadOnly());
        QCOMPARE(clerk.find<QLabel>("Label9")->text(), QStringLiteral("会费"));
        QCOMPARE(clerk.find<QLabel>("LabResult")->text(), QStringLiteral("查询结果"));
        // Three entries for the types that AddTypes stores. The prompt is placeholder text and not
        // an entry, which is why the type reads as empty in the Fields line below.
        QCOMPARE(clerk.find<QComboBox>("ComboxLeiXing")->count(), 3);
        QCOMPARE(clerk.find<QComboBox>("ComboxLeiXing")->placeholderText(), QStringLiteral("请选择会员类型"));
        QCOMPARE(Fields(clerk), QStringLiteral("||男||||"));
        // Nothing typed: Esc closes the window as 退出 does, without a question.
        clerk.press("TxtName", Qt::Key_Escape);
        QVERIFY(!open.w.isVisible());
        QVERIFY(shop.messages.isEmpty());
    }

    void theSearchLooksInNumbersAndNames_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("numbers");
        // HY000200 is found through its name 小12, the other three through their numbers. The hits
        // come in the order the rows were added: HY001234 went in before HY000200 and stands
        // before it.
        QTest::newRow("12") << "12" << QStringList{u"HY000012"_qs, u"HY000120"_qs, u"HY001234"_qs, u"HY000200"_qs};
        QTest::newRow("王") << "王" << QStringList{u"HY000002"_qs, u"HY000003"_qs};
    }
    void theSearchLooksInNumbersAndNames()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, numbers);
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        AddMember(shop, {QStringLiteral("HY001234"), QStringLiteral("钱七")});
        AddMember(shop, {QStringLiteral("HY000200"), QStringLiteral("小12")});
        Window open;
        open.find(keyword);
        const Driver &clerk = open.clerk;
        QCOMPARE(GridNumbers(clerk), numbers);
        QCOMPARE(clerk.find<QLabel>("LabResult")->text(), QStringLiteral("共找到 %1 条记录").arg(numbers.size()));
        // No row was clicked: the search itself must put the first hit into the fields. The bar
        // after the number makes sure that the number ends there.
        QVERIFY(Fields(clerk).startsWith(numbers.first() + u'|'));
        auto *grid = clerk.find<QTableView>("DataGrid1");
        // This loop and the next one check each column from 0 to 8 once, as shown or as hidden.
        for (int column : {0, 1, 2, 3, 7}) {
            QVERIFY(!grid->isColumnHidden(column));
            // A twip is 1/1440 inch, so 1000 twips are about 67 pixels at 96 dpi. Converting them
            // keeps the minimum width valid on screens of another density.
            QVERIFY(grid->columnWidth(column) >= TwipsToPixels(grid, 1000));
        }
        for (int column : {4, 5, 6, 8})
            QVERIFY(grid->isColumnHidden(column));
        QVERIFY(shop.messages.isEmpty());
    }

    void movingInTheGridRefillsTheFields()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("王"));
        const Driver &clerk = open.clerk;
        // The two members differ in all seven fields, so a field left over from the first row
        // would show after the click on the second.
        QCOMPARE(Fields(clerk), QStringLiteral("HY000002|王芳|女|王芳家|13900000002|金卡|150"));
        clerk.clickRow("DataGrid1", 1);
        QCOMPARE(Fields(clerk), QStringLiteral("HY000003|王强|男|王强家|13900000003|银卡|80"));
        // Another cell of the same row refills too, dropping what was typed.
        clerk.retype("TxtName", QStringLiteral("改了"));
        auto *grid = clerk.find<QTableView>("DataGrid1");
        // visualRect gives viewport coordinates, so the click is sent to the viewport and not to
        // the grid itself. Row 1 is already current; only the column changes.
        const QRect cell = grid->visualRect(grid->model()->index(1, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(clerk.find<QLineEdit>("TxtName")->text(), QStringLiteral("王强"));
        // And the keys move the row.
        PressKey(grid, Qt::Key_Up);
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("HY000002"));
    }

    void modifyWritesTheFiveColumnsOfTheRowShown()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("王"));
        const Driver &clerk = open.clerk;
        clerk.clickRow("DataGrid1", 1);
        // Recharged and a disc rented meanwhile, in other windows.
        shop.exec(QStringLiteral("update 会员 set 帐户余额 = 100, 借阅数量 = 1 where 会员编号 = 'HY000003'"));
        // Five values change: name, sex, type, address and telephone. The address is emptied on
        // purpose, to see that an empty text can be stored.
        clerk.retype("TxtName", QStringLiteral("王小强"));
        clerk.click("Option2");
        clerk.choose("ComboxLeiXing", QStringLiteral("普通"));
        clerk.retype("TxtZhuzhi", QString());
        clerk.retype("TxtTel", QStringLiteral("0571-1"));
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{Modified(QStringLiteral("HY000003"), QStringLiteral("王小强"))});
        // Balance 100 and disc count 1 must survive: writing back the row as it was loaded would
        // turn the balance into 80 again. The emptied address is an empty text here; a null would
        // be printed as NULL, as in the journal rows of the registration tests.
        QCOMPARE(shop.rows(QStringLiteral("select * from 会员 where 会员编号 = 'HY000003'")),
                 QStringList{u"HY000003|王小强|女|普通||0571-1|100|1|2024-01-02"_qs});
        // A second hit would mean that the update went beyond the member whose number is shown.
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员 where 会员姓名 = '王小强'")).toInt(), 1);
        // The grid's row shows it, and the fields what is stored now.
        QCOMPARE(clerk.find<QTableView>("DataGrid1")->model()->index(1, 1).data().toString(), QStringLiteral("王小强"));
        QCOMPARE(Fields(clerk), QStringLiteral("HY000003|王小强|女||0571-1|普通|100"));
    }

    void nothingShownNothingToModifyOrCancel()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Window open;
        const Driver &clerk = open.clerk;
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{NothingChosen});
        // The focus goes to the number box although it is read-only: that is the field that must
        // be filled by a search first.
        QCOMPARE(QApplication::focusWidget(), clerk.find("TxtBianhao"));
        shop.messages.clear();
        clerk.click("CmdCancel");
        QCOMPARE(shop.messages.shown(), QList{NothingToCancel});
    }

    void cancelRestoresTheStoredValues()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("王芳"));
        const Driver &clerk = open.clerk;
        // These three changes live in the form only. Cancel must bring back the stored values
        // without a question or a message.
        clerk.retype("TxtName", QStringLiteral("改了"));
        clerk.click("Option1");
        clerk.choose("ComboxLeiXing", QStringLiteral("普通"));
        clerk.click("CmdCancel");
        QCOMPARE(Fields(clerk), QStringLiteral("HY000002|王芳|女|王芳家|13900000002|金卡|150"));
        QVERIFY(shop.messages.isEmpty());
    }

    void aSearchThatFindsNothingLeavesNothingToWrite()
    {
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Window open;
        // A first search gives the window a current member, so that the second one has something
        // to lose.
        open.find(QStringLiteral("王芳"));
        const Driver &clerk = open.clerk;
        shop.messages.clear();
        open.find(QStringLiteral("钱"));
        QCOMPARE(shop.messages.shown(), QList{Box(MessageBox::Icon::Information, QStringLiteral("会员搜索"),
                                                  QStringLiteral("没有找到你要的相关记录"))});
        QCOMPARE(GridNumbers(clerk), QStringList());
        QCOMPARE(clerk.find<QLabel>("LabResult")->text(), QStringLiteral("共找到 0 条记录"));
        // The fields still show 王芳 after the empty search, yet there is no current row behind
        // them. Modify and cancel must go by the row and not by the number still standing in the
        // form.
        QCOMPARE(Fields(clerk), QStringLiteral("HY000002|王芳|女|王芳家|13900000002|金卡|150"));
        clerk.retype("TxtName", QStringLiteral("改了"));
        shop.messages.clear();
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.messages.shown(), QList{NothingChosen});
        shop.messages.clear();
        clerk.click("CmdCancel");
        QCOMPARE(shop.messages.shown(), QList{NothingToCancel});
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员 where 会员姓名 = '改了'")).toInt(), 0);
    }

    void anEmptyKeywordIsAskedFor()
    {
        TestShop shop;
        Window open;
        // The search is pressed with the preset 关键词 still in the box. It counts as no keyword, and
        // the box is empty afterwards.
        open.clerk.click("CmdSouSuo");
        QCOMPARE(shop.messages.shown(),
                 QList{Warning(QStringLiteral("会员搜索"), QStringLiteral("请输入搜索的关键词！"))});
        QCOMPARE(open.clerk.find<QLineEdit>("TxtKeyWords")->text(), QString());
    }

    void aSexNeitherLeavesTheButtons()
    {
        TestShop shop;
        AddTypes(shop);
        // The 女 row comes first so that Option2 is checked when the "?" row is shown. A form that
        // fell back to its opening state would check Option1 and fail below.
        AddMember(shop, {QStringLiteral("HY000001"), QStringLiteral("甲"), QStringLiteral("女")});
        AddMember(shop, {QStringLiteral("HY000002"), QStringLiteral("乙"), QStringLiteral("?")});
        Window open;
        open.find(QStringLiteral("HY"));
        QVERIFY(open.clerk.find<QRadioButton>("Option2")->isChecked());
        open.clerk.clickRow("DataGrid1", 1);
        QCOMPARE(open.clerk.find<QLineEdit>("TxtName")->text(), QStringLiteral("乙"));
        QVERIFY(open.clerk.find<QRadioButton>("Option2")->isChecked());
    }

    void aTypeNoLongerListedIsKept()
    {
        TestShop shop;
        AddTypes(shop);
        AddMember(shop, {QStringLiteral("HY000001"), QStringLiteral("甲"), QStringLiteral("男"), QStringLiteral("银卡")});
        AddMember(shop, {QStringLiteral("HY000002"), QStringLiteral("乙"), QStringLiteral("男"), QStringLiteral("钻石卡")});
        Window open;
        open.find(QStringLiteral("HY"));
        const Driver &clerk = open.clerk;
        auto *types = clerk.find<QComboBox>("ComboxLeiXing");
        QCOMPARE(types->currentText(), QStringLiteral("银卡"));
        clerk.clickRow("DataGrid1", 1);
        // The combo box must take in 钻石卡, which AddTypes does not store, while this member is
        // shown. Otherwise saving a new telephone number could not leave the type as it was.
        QCOMPARE(types->currentText(), QStringLiteral("钻石卡"));
        clerk.retype("TxtTel", QStringLiteral("0571"));
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.scalar(QStringLiteral("select 会员类型 from 会员 where 会员编号 = 'HY000002'")), QVariant(u"钻石卡"_qs));
        // The list offers it only while that member is shown.
        clerk.clickRow("DataGrid1", 0);
        QCOMPARE(types->currentText(), QStringLiteral("银卡"));
        QCOMPARE(types->findText(QStringLiteral("钻石卡")), -1);
        QCOMPARE(types->count(), 3);
    }

    void namesAreStoredExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << "O'Brien \"王\"";
        QTest::newRow("wildcards") << "%_王%";
        QTest::newRow("sql") << "'; drop table 会员--";
        QTest::newRow("emoji") << "王🙂";
        // Twenty characters fill the name box exactly; the other rows are shorter, and the test
        // treats the two cases differently.
        QTest::newRow("longest") << QString(20, QChar(u'名'));
    }
    void namesAreStoredExactly()
    {
        QFETCH(QString, text);
        TestShop shop;
        AddTypes(shop);
        AddMembers(shop);
        Window open;
        open.find(QStringLiteral("HY000012"));
        const Driver &clerk = open.clerk;
        // One character too many is typed. At 20 characters the box's limit must swallow it; a
        // shorter text has room for it, so Backspace takes it away again. Either way the box
        // should hold just the text.
        clerk.retype("TxtName", text + QStringLiteral("超"));
        if (text.size() < 20)
            PressKey(clerk.find("TxtName"), Qt::Key_Backspace);
        // No row is longer than 20, so left(20) cuts nothing; it mirrors the limit of the
        // telephone box.
        clerk.retype("TxtTel", text.left(20));
        clerk.click("CmdXiuGai");
        QCOMPARE(shop.rows(QStringLiteral("select 会员姓名, 会员电话 from 会员 where 会员编号 = 'HY000012'")),
                 QStringList{text + u'|' + text.left(20)});
        // The five rows of AddMembers: the quoted text neither dropped the table nor added a
        // member.
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员")).toInt(), 5);
        QCOMPARE(clerk.find<QLineEdit>("TxtName")->text(), text);
    }

    void detailedQueryOpensTheQueryWindow()
    {
        TestShop shop;
        StandInMain main;
        main.show();
        // Blocking is a setting of WindowOpener and not of an object in this test, so it is
        // switched off before the window opens and on again as the last step.
        WindowOpener::SetBlocking(false);
        FrmHyXiuGai *w = WindowOpener::OpenTopLevel<FrmHyXiuGai>();
        Driver(*w).click("CmdXxCs");
        // The window may go only once events are processed, hence the wait. After the click w may
        // be gone, so the checks ask WindowOpener by type instead of using the pointer.
        QTRY_VERIFY(!WindowOpener::IsOpen<FrmHyXiuGai>());
        QVERIFY(WindowOpener::IsOpen<FrmHyChaXun>());
        QCOMPARE(main.ClientArea()->subWindowList().size(), 1);
        QCOMPARE(main.Panel(2)->text(), QStringLiteral("会员搜索"));
        WindowOpener::SetBlocking(true);
    }
};

// Q_OBJECT stands in a source file here, so the moc output has to be included after the class.
REGISTER_TEST(TestHyXiuGai)
#include "tst_hyxiugai.moc"
