/*
 * Drives the member type window FrmLxGuanli through its buttons, boxes and grid, and checks the
 * screen and the table 会员类型 after each step. Most tests fill a TestShop first, since the window
 * loads its rows while it is being constructed, then click, fill the boxes and save. mode() and
 * shownBoxes() condense the window's state into strings, while shop.messages records the message
 * boxes and supplies prepared answers to questions. The cases cover the switch between browsing
 * and entry, the numbering of new types, the refusal of bad input, and failures of the database.
 */
#include "FrmLxGuanli.h"
#include "appinfo.h"
#include "drivers.h"
#include "forms.h"
#include "shownboxes.h"
#include "testmain.h"
#include "testshop.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

QLineEdit *box(QWidget &window, const char *name)
{
    return Driver(window).find<QLineEdit>(name);
}

QPushButton *button(QWidget &window, const char *name)
{
    return Driver(window).find<QPushButton>(name);
}

QTableView *grid(QWidget &window)
{
    return Driver(window).find<QTableView>("DataGrid1");
}

void click(QWidget &window, const char *name)
{
    Driver(window).click(name);
}

// "browse" or "entry" (adding or editing), from what the clerk can press and type.
QString mode(QWidget &window)
{
    // Browsing needs the four list buttons enabled together; a single disabled one already rules
    // it out.
    const bool listButtons = button(window, "CmdTianJia")->isEnabled() && button(window, "CmdBianJi")->isEnabled()
        && button(window, "CmdDel")->isEnabled() && button(window, "CmdExit")->isEnabled();
    // Entry needs Save, Cancel and the five boxes enabled. Text1 counts too: it is read-only but
    // still enabled.
    bool entry = button(window, "CmdSave")->isEnabled() && button(window, "CmdCancel")->isEnabled();
    for (const char *name : {"Text1", "Text2", "Text3", "Text4", "Text5"})
        entry = entry && box(window, name)->isEnabled();
    // A false entry may mean just one disabled control, so Save and Text2 are also checked to be
    // off before the window counts as browsing.
    if (listButtons && !entry && !button(window, "CmdSave")->isEnabled() && !box(window, "Text2")->isEnabled())
        return QStringLiteral("browse");
    // The same care the other way round: a list button left enabled during entry makes the result
    // "mixed".
    if (entry && !button(window, "CmdTianJia")->isEnabled() && !button(window, "CmdExit")->isEnabled())
        return QStringLiteral("entry");
    // A half-switched window. No test expects this value, so it fails the comparison and shows up
    // in the test output.
    return QStringLiteral("mixed");
}

// The five boxes, joined by "|".
QString shownBoxes(QWidget &window)
{
    // Empty boxes keep their place between the bars: a new entry with only its number filled reads
    // 6||||.
    QStringList texts;
    for (const char *name : {"Text1", "Text2", "Text3", "Text4", "Text5"})
        texts.append(box(window, name)->text());
    return texts.join(QLatin1Char('|'));
}

// Sets the boxes directly, without key presses. Text1 is left alone because the window itself
// proposes the number.
void fill(QWidget &window, const QString &name, const QString &rent, const QString &fee, const QString &limit)
{
    box(window, "Text2")->setText(name);
    box(window, "Text3")->setText(rent);
    box(window, "Text4")->setText(fee);
    box(window, "Text5")->setText(limit);
}

// Has no order clause, so a test can append its own where clause to it.
const QString TypeColumns = QStringLiteral("select 编号, 会员类型, 每日租金, 注册费用, 可借数量 from 会员类型");
// Built from TypeColumns, which has to stay above it: constants in one source file are initialised
// from top to bottom. The rowid order is the order of storing, so a new type is the last line.
const QString AllTypes = TypeColumns + QStringLiteral(" order by rowid");

}

class TestLxGuanli : public QObject
{
    Q_OBJECT

    static void addTypes(TestShop &shop)
    {
        // The gap between 2 and 5 matters: the next number is 6, which a count of the rows plus
        // one, 4, would miss.
        shop.exec(QStringLiteral("insert into 会员类型 values (1, '普通', 1.5, 10, 3), (2, 'VIP', 1, 20, 5), "
                                 "(5, '金卡', 0.5, 50, 8)"));
    }

    // The rows of addTypes() as shop.rows() returns them, to be changed together with it. Tests
    // compare against this list to show that a refused or cancelled action left the table alone.
    static QStringList storedTypes()
    {
        return {QStringLiteral("1|普通|1.5|10|3"), QStringLiteral("2|VIP|1|20|5"), QStringLiteral("5|金卡|0.5|50|8")};
    }

private slots:
    // Checks the fixed parts of the window: captions, the box each label leads to, the name length
    // and the grid's columns. The window need not be shown for this.
    void formCarriesItsCaptionsAndBuddies()
    {
        TestShop shop;
        addTypes(shop);
        FrmLxGuanli w;
        QCOMPARE(w.windowTitle(), QStringLiteral("会员类型管理"));
        const struct { const char *label; const char *text; const char *field; } fields[] = {
            {"lblFieldLabel_0", "编   号：", "Text1"}, {"lblFieldLabel_1", "会员类型：", "Text2"},
            {"lblFieldLabel_2", "每日租金：", "Text3"}, {"lblFieldLabel_3", "注册费用：", "Text4"},
            {"lblFieldLabel_4", "可借数量：", "Text5"},
        };
        for (const auto &field : fields) {
            auto *label = Driver(w).find<QLabel>(field.label);
            QCOMPARE(label->text(), QString::fromUtf8(field.text));
            // The buddy is the box that takes the focus when a label's shortcut is used, so a
            // wrong pairing would send the clerk to another field.
            QCOMPARE(label->buddy(), box(w, field.field));
        }
        QVERIFY(box(w, "Text1")->isReadOnly());
        QCOMPARE(box(w, "Text2")->maxLength(), 20);
        QCOMPARE(grid(w)->model()->columnCount(), 5);
        // The expected width is converted for this very window rather than written as a pixel
        // count. The number column must match exactly, unlike the four after it.
        QCOMPARE(grid(w)->columnWidth(0), TwipsToPixels(&w, 480));
        // At least the given width; wider where the heading needs it.
        for (int column = 1; column <= 4; ++column)
            QVERIFY(grid(w)->columnWidth(column) >= TwipsToPixels(&w, 800));
    }

    // While browsing, the boxes follow the grid: opening shows row 0, and selecting row 2 brings
    // up the type with number 5. None of this may raise a message.
    void opensOnTheFirstTypeInBrowseMode()
    {
        TestShop shop;
        addTypes(shop);
        FrmLxGuanli w;
        w.show();
        QCOMPARE(mode(w), QStringLiteral("browse"));
        QCOMPARE(shownBoxes(w), u"1|普通|1.5|10|3"_s);
        QCOMPARE(grid(w)->model()->rowCount(), 3);
        grid(w)->selectRow(2);
        QCOMPARE(shownBoxes(w), u"5|金卡|0.5|50|8"_s);
        QVERIFY(shop.messages.isEmpty());
    }

    // With no type stored the window opens ready for the first one and proposes number 1. It
    // refuses to close until a type has been saved.
    void emptyTableOpensInAddModeAndCannotBeClosed()
    {
        TestShop shop;
        FrmLxGuanli w;
        w.show();
        QCOMPARE(mode(w), QStringLiteral("entry"));
        QCOMPARE(box(w, "Text1")->text(), QStringLiteral("1"));

        // close() returns false when the window turns the close event down, so this checks the
        // refusal itself as well as the message that goes with it.
        QVERIFY(!w.close());
        QCOMPARE(shop.messages.shown(),
                 QList{Box(MessageBox::Icon::Warning, ApplicationTitle(), QStringLiteral("请至少设置一种类型"))});
        // Esc does nothing here: no cancel button.
        PressKey(&w, Qt::Key_Escape);
        QCOMPARE(shop.messages.count(), 1);
        QVERIFY(w.isVisible());
        QCOMPARE(mode(w), QStringLiteral("entry"));
        QCOMPARE(box(w, "Text1")->text(), QStringLiteral("1"));

        // Saving one type lifts the block, and Exit then closes the window.
        fill(w, QStringLiteral("普通"), QStringLiteral("1.5"), QStringLiteral("10"), QStringLiteral("3"));
        click(w, "CmdSave");
        QCOMPARE(shop.rows(AllTypes), QStringList{QStringLiteral("1|普通|1.5|10|3")});
        click(w, "CmdExit");
        QVERIFY(!w.isVisible());
    }

    void nextNumberFollowsTheLastStoredRow_data()
    {
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("proposed");
        // The proposal is the number in the last stored row plus one: 5 + 1 = 6 here, and 2 + 1 =
        // 3 in the next case, although 5 is larger.
        QTest::newRow("1, 2, 5") << u"1, 2, 5"_s << u"6"_s;
        QTest::newRow("5, 1, 2: the last stored, not the largest") << u"5, 1, 2"_s << u"3"_s;
    }

    // Follows the proposed number from the box into the table, so a number that is shown but not
    // the one stored would fail too.
    void nextNumberFollowsTheLastStoredRow()
    {
        QFETCH(QString, numbers);
        QFETCH(QString, proposed);
        TestShop shop;
        // The rows go in one at a time in the listed order, because that order decides which one
        // is last. The number in each name keeps the names different, as a name may not occur
        // twice.
        for (const QString &number : numbers.split(QStringLiteral(", ")))
            shop.exec(QStringLiteral("insert into 会员类型 values (?, ?, 1, 1, 1)"),
                      QVariantList{number.toInt(), QString(QStringLiteral("类型") + number)});
        FrmLxGuanli w;
        w.show();
        click(w, "CmdTianJia");
        QCOMPARE(mode(w), QStringLiteral("entry"));
        QCOMPARE(shownBoxes(w), proposed + u"||||"_s);
        fill(w, QStringLiteral("学生"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("1"));
        click(w, "CmdSave");
        // Looks the new row up by its name, since its number is the value under test.
        QCOMPARE(shop.scalar(QStringLiteral("select 编号 from 会员类型 where 会员类型 = '学生'")).toString(), proposed);
    }

    // Follows one add from typed keys to the stored row, then checks where the window returns to.
    void addStoresTheTypeAndReturnsToTheList()
    {
        TestShop shop;
        addTypes(shop);
        FrmLxGuanli w;
        w.show();
        click(w, "CmdTianJia");
        Driver(w).type("Text2", QStringLiteral(" Student "));
        Driver(w).type("Text3", QStringLiteral("2.5"));
        Driver(w).type("Text4", QStringLiteral("15"));
        Driver(w).type("Text5", QStringLiteral("4"));
        click(w, "CmdSave");

        QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("会员类型已添加！")});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        // The blanks typed around Student are gone and the number follows 5. This text cannot tell
        // the number 15 from the text '15', which is why the storage kinds are compared
        // separately.
        QCOMPARE(shop.rows(AllTypes), storedTypes() + QStringList{QStringLiteral("6|Student|2.5|15|4")});
        // Amounts typed as text are stored as numbers, as the rent window reckons with them.
        QCOMPARE(shop.rows(QStringLiteral("select %1, %2, %3 from 会员类型 where 编号 = 6")
                               .arg(StorageKind(QStringLiteral("每日租金")), StorageKind(QStringLiteral("注册费用")),
                                    StorageKind(QStringLiteral("可借数量")))),
                 QStringList{QStringLiteral("real|real|integer")});
        // After the save the list is loaded again with four rows, but the first one becomes
        // current and not the type just added.
        QCOMPARE(mode(w), QStringLiteral("browse"));
        QCOMPARE(grid(w)->model()->rowCount(), 4);
        QCOMPARE(grid(w)->currentIndex().row(), 0);
        QCOMPARE(shownBoxes(w), u"1|普通|1.5|10|3"_s);
    }

    void duplicateNameIsRefusedOnAdd_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("same") << u"VIP"_s;
        QTest::newRow("surrounded by blanks") << u"  VIP "_s;
    }

    // A duplicate found while adding keeps the entry open, so the clerk can change the name and
    // save again. The blanks around VIP do not make it a different name.
    void duplicateNameIsRefusedOnAdd()
    {
        QFETCH(QString, name);
        TestShop shop;
        addTypes(shop);
        FrmLxGuanli w;
        w.show();
        click(w, "CmdTianJia");
        fill(w, name, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
        click(w, "CmdSave");

        QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("该会员类型已存在！")});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(shop.rows(AllTypes), storedTypes());
        QCOMPARE(mode(w), QStringLiteral("entry"));
        // The name stays in its box exactly as entered, blanks included; the comparison does not
        // rewrite what the clerk typed.
        QCOMPARE(shownBoxes(w), u"6|"_s + name + u"|1|2|3"_s);
        QCOMPARE(grid(w)->model()->rowCount(), 3);

        // Only the name is changed. The second save uses the same number 6 and the three amounts
        // that are still in the boxes.
        box(w, "Text2")->setText(QStringLiteral("学生"));
        click(w, "CmdSave");
        QCOMPARE(shop.messages.last().text, QStringLiteral("会员类型已添加！"));
        QCOMPARE(shop.rows(AllTypes).last(), QStringLiteral("6|学生|1|2|3"));
    }

    // Unlike a duplicate while adding, this one ends the entry: the window goes back to browsing
    // and the typed values are lost.
    void editIntoAnExistingNameIsRefusedByTheDatabase()
    {
        TestShop shop;
        addTypes(shop);
        FrmLxGuanli w;
        w.show();
        grid(w)->selectRow(1);
        click(w, "CmdBianJi");
        QCOMPARE(mode(w), QStringLiteral("entry"));
        box(w, "Text2")->setText(QStringLiteral("普通"));
        box(w, "Text3")->setText(QStringLiteral("9"));
        click(w, "CmdSave");

        // Compares icon, title and text together, and the whole list, so a second message would
        // fail as well.
        QCOMPARE(shop.messages.shown(),
                 QList{Box(MessageBox::Icon::Information, QStringLiteral("输入错误"), QStringLiteral("该会员类型已存在！"))});
        QCOMPARE(shop.rows(AllTypes), storedTypes());
        QCOMPARE(mode(w), QStringLiteral("browse"));
        // The boxes show the first type, not the second one that was being edited, and the rent of
        // 9 is gone.
        QCOMPARE(shownBoxes(w), u"1|普通|1.5|10|3"_s);
        QCOMPARE(grid(w)->model()->rowCount(), 3);
        QVERIFY(w.isVisible());
    }

    // The type to save is settled when editing starts. Here type 2 is opened, the grid is moved to
    // rows 2 and 0, and the save must still change type 2 and leave 5 and 1 as they were.
    void editSavesTheEditedTypeWhateverTheGridShows()
    {
        TestShop shop;
        addTypes(shop);
        FrmLxGuanli w;
        w.show();
        grid(w)->selectRow(1);
        click(w, "CmdBianJi");
        // focusWidget() also names the chosen box when the window is not the active one, so the
        // check does not depend on the desktop.
        QCOMPARE(w.focusWidget(), box(w, "Text2"));
        fill(w, QStringLiteral("银卡"), QStringLiteral("0.8"), QStringLiteral("25"), QStringLiteral("6"));
        grid(w)->selectRow(2);
        grid(w)->selectRow(0);
        // Neither selection may load its row over the values being entered.
        QCOMPARE(shownBoxes(w), u"2|银卡|0.8|25|6"_s);
        click(w, "CmdSave");

        QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("该会员类型已更新！")});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.rows(AllTypes), (QStringList{u"1|普通|1.5|10|3"_s, u"2|银卡|0.8|25|6"_s, u"5|金卡|0.5|50|8"_s}));
        QCOMPARE(mode(w), QStringLiteral("browse"));
        QCOMPARE(shownBoxes(w), u"1|普通|1.5|10|3"_s);
    }

    // The same rule as for editing, with the entry half filled: empty boxes must stay empty too,
    // and the proposed 6 must not turn into a number from the grid.
    void gridDoesNotMoveTheBoxesWhileAdding()
    {
        TestShop shop;
        addTypes(shop);
        FrmLxGuanli w;
        w.show();
        click(w, "CmdTianJia");
        fill(w, QStringLiteral("学生"), QStringLiteral("2"), QStringLiteral(""), QStringLiteral(""));
        grid(w)->selectRow(0);
        grid(w)->selectRow(1);
        QCOMPARE(shownBoxes(w), u"6|学生|2||"_s);
        QCOMPARE(mode(w), QStringLiteral("entry"));
    }

    void emptyFieldsAreRefusedInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("message");
        // The checks run in the order name, rent, fee, limit, and the first empty field gives the
        // message. With four empty boxes it is therefore the name that is asked for.
        QTest::newRow("all empty") << u""_s << u""_s << u""_s << u""_s << u"请输入会员类型"_s;
        QTest::newRow("name missing") << u""_s << u"1"_s << u"2"_s << u"3"_s << u"请输入会员类型"_s;
        // Three fields are empty here, yet only the rent is reported.
        QTest::newRow("rent missing first") << u"学生"_s << u""_s << u""_s << u""_s << u"请输入每日租金"_s;
        QTest::newRow("rent missing") << u"学生"_s << u""_s << u"2"_s << u"3"_s << u"请输入每日租金"_s;
        QTest::newRow("fee missing") << u"学生"_s << u"1"_s << u""_s << u"3"_s << u"请输入注册费用"_s;
        QTest::newRow("limit missing") << u"学生"_s << u"1"_s << u"2"_s << u""_s << u"请输入可借数量"_s;
    }

    // Tries each row twice, first while adding and then while editing the first type, since both
    // ways of saving have to apply the same checks.
    void emptyFieldsAreRefusedInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, rent);
        QFETCH(QString, fee);
        QFETCH(QString, limit);
        QFETCH(QString, message);
        TestShop shop;
        addTypes(shop);
        FrmLxGuanli w;
        w.show();

        click(w, "CmdTianJia");
        fill(w, name, rent, fee, limit);
        click(w, "CmdSave");
        QCOMPARE(shop.messages.texts(), QStringList{message});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(mode(w), QStringLiteral("entry"));
        // A refusal must not clear or alter what was entered, nor change the number 6.
        QCOMPARE(shownBoxes(w), (QStringList{u"6"_s, name, rent, fee, limit}.join(QLatin1Char('|'))));

        // Cancel returns to the first type, so the edit that follows works on number 1.
        click(w, "CmdCancel");
        click(w, "CmdBianJi");
        fill(w, name, rent, fee, limit);
        click(w, "CmdSave");
        // Only the latest message is compared, as the one from the add is still in the record.
        QCOMPARE(shop.messages.last().text, message);
        QCOMPARE(mode(w), QStringLiteral("entry"));
        QCOMPARE(shop.rows(AllTypes), storedTypes());
    }

    void editNeedsAShownType()
    {
        TestShop shop;
        // The first type has an empty name, so the window opens on a row that cannot be edited.
        shop.exec(QStringLiteral("insert into 会员类型 values (1, '', 1, 1, 1), (2, 'VIP', 1, 20, 5)"));
        FrmLxGuanli w;
        w.show();
        click(w, "CmdBianJi");
        QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("请选择你要编辑的类型")});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(mode(w), QStringLiteral("browse"));

        // After a delete the boxes still show the type that is gone: it cannot be edited.
        grid(w)->selectRow(1);
        // The answer has to be ready before the click, because the question comes up while the
        // click is being handled.
        shop.messages.answer(MessageBox::Answer::Yes);
        click(w, "CmdDel");
        // The name box is filled here and the edit is still refused, so the text in the box alone
        // does not decide whether a type can be edited.
        QCOMPARE(box(w, "Text2")->text(), QStringLiteral("VIP"));
        click(w, "CmdBianJi");
        QCOMPARE(shop.messages.last().text, QStringLiteral("请选择你要编辑的类型"));
        QCOMPARE(mode(w), QStringLiteral("browse"));
        QCOMPARE(shop.rows(AllTypes), QStringList{QStringLiteral("1||1|1|1")});
    }

    // Covers three deletes in a row: one without a prepared Yes, one confirmed, and one with no
    // type left to act on.
    void deleteAsksFirst()
    {
        TestShop shop;
        addTypes(shop);
        FrmLxGuanli w;
        w.show();
        // No answer is prepared for this first delete, and the row must stay. No is also the
        // default button, so pressing Enter by habit deletes nothing.
        grid(w)->selectRow(1);
        click(w, "CmdDel");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().text, QStringLiteral("你确定要删除吗？"));
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().buttons, MessageBox::Buttons::YesNoDefaultNo);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(shop.rows(AllTypes), storedTypes());

        shop.messages.answer(MessageBox::Answer::Yes);
        click(w, "CmdDel");
        QCOMPARE(shop.messages.count(), 2);
        // Only the row with number 2 is gone. The grid drops it as well, while the boxes go on
        // showing it until something else is selected.
        QCOMPARE(shop.rows(AllTypes), (QStringList{storedTypes().at(0), storedTypes().at(2)}));
        QCOMPARE(grid(w)->model()->rowCount(), 2);
        QCOMPARE(shownBoxes(w), u"2|VIP|1|20|5"_s);
        QCOMPARE(mode(w), QStringLiteral("browse"));

        // Nothing is current any more: a second delete deletes nothing and starts an add.
        shop.messages.answer(MessageBox::Answer::Yes);
        click(w, "CmdDel");
        QCOMPARE(shop.rows(AllTypes), (QStringList{storedTypes().at(0), storedTypes().at(2)}));
        QCOMPARE(mode(w), QStringLiteral("entry"));
        // The last stored row still has number 5, so the new entry proposes 6.
        QCOMPARE(shownBoxes(w), u"6||||"_s);
    }

    // Deleting the last type brings back the rule for an empty table: Exit is refused and the
    // window asks for a first type, numbered from 1 again.
    void deletingTheOnlyTypeBlocksClosing()
    {
        TestShop shop;
        shop.exec(QStringLiteral("insert into 会员类型 values (1, '普通', 1.5, 10, 3)"));
        FrmLxGuanli w;
        w.show();
        shop.messages.answer(MessageBox::Answer::Yes);
        click(w, "CmdDel");
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员类型")).toInt(), 0);
        click(w, "CmdExit");
        QCOMPARE(shop.messages.last().text, QStringLiteral("请至少设置一种类型"));
        QVERIFY(w.isVisible());
        QCOMPARE(mode(w), QStringLiteral("entry"));
        QCOMPARE(box(w, "Text1")->text(), QStringLiteral("1"));
    }

    // Cancels an edit and then an add. Both must end on the first stored type, without a question
    // and without writing anything.
    void restoreDropsTheEntry()
    {
        TestShop shop;
        addTypes(shop);
        FrmLxGuanli w;
        w.show();
        click(w, "CmdBianJi");
        // The 7s differ from the stored amounts, so a value left over from the entry would show in
        // the boxes or in the table.
        fill(w, QStringLiteral("改名"), QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("7"));
        click(w, "CmdCancel");
        QCOMPARE(mode(w), QStringLiteral("browse"));
        QCOMPARE(shownBoxes(w), u"1|普通|1.5|10|3"_s);

        click(w, "CmdTianJia");
        fill(w, QStringLiteral("学生"), QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("7"));
        click(w, "CmdCancel");
        QCOMPARE(shownBoxes(w), u"1|普通|1.5|10|3"_s);
        QCOMPARE(grid(w)->currentIndex().row(), 0);
        QCOMPARE(shop.rows(AllTypes), storedTypes());
        QVERIFY(shop.messages.isEmpty());
    }

    void numberOutsideTheRulesIsRefused_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // The message depends only on the field and not on what is wrong with the number. Rent and
        // fee share the rule of two decimals, while the limit must be whole.
        const QString rent = u"“每日租金”必须是 0 到 1000000 之间的数字，最多两位小数"_s;
        const QString fee = u"“注册费用”必须是 0 到 1000000 之间的数字，最多两位小数"_s;
        const QString limit = u"“可借数量”必须是 0 到 1000000 之间的整数"_s;
        // Seventeen cases for each way of saving give 34 rows.
        for (const bool editing : {false, true}) {
            // Hides the helper mode() inside this loop, which does not call it.
            const char *mode = editing ? "edit" : "add";
            // 1e309 is beyond the range of a double, while 1e308 below still fits one and has to
            // be refused by the upper limit.
            QTest::addRow("%s, rent overflowing", mode) << editing << u"1e309"_s << u"10"_s << u"3"_s << u"Text3"_s << rent;
            QTest::addRow("%s, rent negative", mode) << editing << u"-5"_s << u"10"_s << u"3"_s << u"Text3"_s << rent;
            QTest::addRow("%s, rent huge", mode) << editing << u"1e308"_s << u"10"_s << u"3"_s << u"Text3"_s << rent;
            QTest::addRow("%s, rent above the limit", mode)
                << editing << u"1000000.01"_s << u"10"_s << u"3"_s << u"Text3"_s << rent;
            QTest::addRow("%s, rent not a number", mode) << editing << u"abc"_s << u"10"_s << u"3"_s << u"Text3"_s << rent;
            QTest::addRow("%s, rent with two points", mode)
                << editing << u"1..5"_s << u"10"_s << u"3"_s << u"Text3"_s << rent;
            QTest::addRow("%s, rent a tenth of a fen", mode)
                << editing << u"0.001"_s << u"10"_s << u"3"_s << u"Text3"_s << rent;
            // 9.999 has three decimals. It has to be refused, not rounded to 10.
            QTest::addRow("%s, fee past the fen", mode) << editing << u"1"_s << u"9.999"_s << u"3"_s << u"Text4"_s << fee;
            QTest::addRow("%s, fee negative", mode) << editing << u"1"_s << u"-5"_s << u"3"_s << u"Text4"_s << fee;
            QTest::addRow("%s, fee overflowing", mode) << editing << u"1"_s << u"1e309"_s << u"3"_s << u"Text4"_s << fee;
            QTest::addRow("%s, fee in words", mode) << editing << u"1"_s << u"十元"_s << u"3"_s << u"Text4"_s << fee;
            // 2.5 would pass as a rent or a fee; only the limit insists on a whole number.
            QTest::addRow("%s, limit a fraction", mode) << editing << u"1"_s << u"10"_s << u"2.5"_s << u"Text5"_s << limit;
            QTest::addRow("%s, limit negative", mode) << editing << u"1"_s << u"10"_s << u"-5"_s << u"Text5"_s << limit;
            QTest::addRow("%s, limit huge", mode) << editing << u"1"_s << u"10"_s << u"1e308"_s << u"Text5"_s << limit;
            QTest::addRow("%s, limit above the limit", mode)
                << editing << u"1"_s << u"10"_s << u"1000001"_s << u"Text5"_s << limit;
            QTest::addRow("%s, limit in words", mode) << editing << u"1"_s << u"10"_s << u"三"_s << u"Text5"_s << limit;
            QTest::addRow("%s, rent checked first", mode)
                << editing << u"-1"_s << u"-1"_s << u"2.5"_s << u"Text3"_s << rent;
        }
    }

    // A refused number must leave the table and the entry unchanged and put the focus on the field
    // at fault.
    void numberOutsideTheRulesIsRefused()
    {
        QFETCH(bool, editing);
        QFETCH(QString, rent);
        QFETCH(QString, fee);
        QFETCH(QString, limit);
        QFETCH(QString, field);
        QFETCH(QString, message);
        TestShop shop;
        addTypes(shop);
        FrmLxGuanli w;
        w.show();
        click(w, editing ? "CmdBianJi" : "CmdTianJia");
        box(w, "Text2")->setText(QStringLiteral("学生"));
        // insert() lets a validator on the box turn the text away, which setText() does not. The
        // later comparison of the boxes therefore also shows that the box takes the wrong text and
        // that the refusal comes from saving.
        for (const auto &[name, text] : {std::pair{"Text3", rent}, {"Text4", fee}, {"Text5", limit}}) {
            box(w, name)->clear();
            box(w, name)->insert(text);
        }
        click(w, "CmdSave");

        QCOMPARE(shop.messages.texts(), QStringList{message});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(shop.rows(AllTypes), storedTypes());
        QVERIFY(w.isVisible());
        QCOMPARE(mode(w), QStringLiteral("entry"));
        // Editing works on the first type, number 1; adding proposes 6.
        QCOMPARE(shownBoxes(w), QStringList({editing ? u"1"_s : u"6"_s, u"学生"_s, rent, fee, limit}).join(u'|'));
        // With several wrong fields this is the first of them: -1, -1 and 2.5 lead to Text3.
        QCOMPARE(w.focusWidget(), box(w, qPrintable(field)));
    }

    void numberWithinTheRulesIsStoredAsANumber_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("stored");
        for (const bool editing : {false, true}) {
            const char *mode = editing ? "edit" : "add";
            // An edit keeps number 1 and an add gets 6, so the expected row differs only in its
            // first part.
            const QString number = editing ? u"1"_s : u"6"_s;
            // Both ends of the range are allowed: 0 here and 1000000 in the next case.
            QTest::addRow("%s, zero", mode) << editing << u"0"_s << u"0"_s << u"0"_s << number + u"|学生|0|0|0"_s;
            QTest::addRow("%s, the limits", mode)
                << editing << u"1000000"_s << u"1000000"_s << u"1000000"_s << number + u"|学生|1000000|1000000|1000000"_s;
            // A missing leading zero is accepted, so .5 is stored as 0.5, and 2.0 counts as the
            // whole number 2.
            QTest::addRow("%s, fen", mode) << editing << u"0.05"_s << u".5"_s << u"2.0"_s << number + u"|学生|0.05|0.5|2"_s;
            // Zeros at the end do not count as decimals: 1.2300 has four digits after the point
            // but equals 1.23, so it passes the rule of two.
            QTest::addRow("%s, zeros past the fen", mode)
                << editing << u"1.2300"_s << u"9.990"_s << u"7"_s << number + u"|学生|1.23|9.99|7"_s;
        }
    }

    void numberWithinTheRulesIsStoredAsANumber()
    {
        QFETCH(bool, editing);
        QFETCH(QString, rent);
        QFETCH(QString, fee);
        QFETCH(QString, limit);
        QFETCH(QString, stored);
        TestShop shop;
        addTypes(shop);
        FrmLxGuanli w;
        w.show();
        click(w, editing ? "CmdBianJi" : "CmdTianJia");
        fill(w, QStringLiteral("学生"), rent, fee, limit);
        click(w, "CmdSave");

        QCOMPARE(shop.messages.texts(), QStringList{editing ? u"该会员类型已更新！"_s : u"会员类型已添加！"_s});
        // Found by name, because the type is called 学生 after an add and after an edit alike, while
        // its number differs.
        QCOMPARE(shop.rows(TypeColumns + u" where 会员类型 = '学生'"_s), QStringList{stored});
        // Rent and fee are real even when a whole number such as 0 was entered, and the limit is
        // an integer even when 2.0 was.
        QCOMPARE(shop.rows(u"select %1, %2, %3 from 会员类型 where 会员类型 = '学生'"_s
                               .arg(StorageKind(u"每日租金"_s), StorageKind(u"注册费用"_s), StorageKind(u"可借数量"_s))),
                 QStringList{u"real|real|integer"_s});
        QCOMPARE(mode(w), QStringLiteral("browse"));
    }

    // With an empty table the window is already in entry mode, so no click on Add comes first. A
    // refused number must not end that entry or use up the number 1.
    void numberRefusedInTheFirstTypeKeepsTheEntry()
    {
        TestShop shop;
        FrmLxGuanli w;
        w.show();
        fill(w, QStringLiteral("普通"), QStringLiteral("abc"), QStringLiteral("10"), QStringLiteral("3"));
        click(w, "CmdSave");

        QCOMPARE(shop.messages.texts(), QStringList{u"“每日租金”必须是 0 到 1000000 之间的数字，最多两位小数"_s});
        QVERIFY(w.isVisible());
        QCOMPARE(mode(w), QStringLiteral("entry"));
        QCOMPARE(shownBoxes(w), u"1|普通|abc|10|3"_s);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员类型")).toInt(), 0);

        // Only the wrong field is corrected; the name, fee and limit still in the boxes are saved
        // with it.
        box(w, "Text3")->setText(QStringLiteral("1.5"));
        click(w, "CmdSave");
        QCOMPARE(shop.messages.last().text, QStringLiteral("会员类型已添加！"));
        QCOMPARE(shop.rows(AllTypes), QStringList{QStringLiteral("1|普通|1.5|10|3")});
    }

    void anotherFailureOfTheSaveClosesTheWindow_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("add") << false;
        QTest::newRow("edit") << true;
    }

    // A database error that is not a duplicate is reported as critical and closes the window, but
    // the program goes on running.
    void anotherFailureOfTheSaveClosesTheWindow()
    {
        QFETCH(bool, editing);
        TestShop shop;
        // The types have to go in before the rule is set, as the rule would refuse these inserts
        // too.
        addTypes(shop);
        // A rule of the shop's database refuses every write, and not as a duplicate.
        shop.refuse(u"insert or update"_s, u"会员类型"_s, u"不允许"_s);
        FrmLxGuanli w;
        w.show();
        click(w, editing ? "CmdBianJi" : "CmdTianJia");
        fill(w, QStringLiteral("学生"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("3"));
        click(w, "CmdSave");

        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QCOMPARE(shop.messages.last().title, QStringLiteral("非法操作"));
        // Passes the actual text along, so a failure shows what the message said.
        QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("错误描述：")), qPrintable(shop.messages.last().text));
        QVERIFY(shop.messages.last().text.contains(QStringLiteral("\r\n错误代码：")));
        QVERIFY(!w.isVisible());
        QCOMPARE(shop.rows(AllTypes), storedTypes());
        // Marks the difference from a failed load, which does end the program.
        QCOMPARE(shop.programEnds, 0);
    }

    // The table is dropped before the window is made, and the failure is expected from the
    // constructor alone, without show().
    void aFailedLoadEndsTheProgram()
    {
        TestShop shop;
        shop.dropTable(QStringLiteral("会员类型"));
        FrmLxGuanli w;
        // The shop counts the request to end the program, so the test itself carries on and can
        // look at the message.
        QCOMPARE(shop.programEnds, 1);
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().title, QStringLiteral("非法操作"));
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
    }
};

REGISTER_TEST(TestLxGuanli)
#include "tst_lxguanli.moc"
