/*
 * Drives the staff-account window through its own controls and checks what it shows, what it says
 * and what it stores. A test builds a TestShop, usually fills it with addStaff, and then creates
 * the window, in that order, because the window loads its accounts while it is being constructed.
 * Clicks and typing go through the Staff helper. The outcome is read from three places: the
 * message boxes the shop recorded, the state of the controls, and the rows of table 管理员. The
 * session globals are shared between tests, so a test that sets them has to clear them.
 */
#include "FrmYgGuanLi.h"

#include "appinfo.h"
#include "drivers.h"
#include "forms.h"
#include "passwords.h"
#include "session.h"
#include "testmain.h"
#include "testshop.h"
#include "staffaccounts.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Flattens a recorded box into one string so that QCOMPARE can compare whole lists and print a
// readable difference. A warning saying 请输入密码 becomes "warning|<application title>|请输入密码|Ok".
// Button sets other than the two yes/no kinds are written as Ok.
QString describe(const MessageBox::Shown &box)
{
    // Indexed by the integer value of the icon, so the order has to follow the declaration of
    // MessageBox::Icon, and a new icon there needs an entry here.
    static const char *const icons[] = {"none", "warning", "information", "question", "critical"};
    return QString::fromLatin1(icons[int(box.icon)]) + QLatin1Char('|') + box.title + QLatin1Char('|') + box.text
        + (box.buttons == MessageBox::Buttons::YesNoDefaultNo ? QStringLiteral("|YesNoDefaultNo")
           : box.buttons == MessageBox::Buttons::YesNo      ? QStringLiteral("|YesNo")
                                                            : QStringLiteral("|Ok"));
}

// Lists the boxes since the shop was created, in the order they appeared. Comparing the complete
// list therefore also proves that no further box came up; a test with several saves looks at
// last() instead.
QStringList boxes(const TestShop &shop)
{
    QStringList list;
    for (const MessageBox::Shown &box : shop.messages.shown())
        list.append(describe(box));
    return list;
}

// The window uses this one form for refusals and for success notices alike, so a test tells them
// apart by the text.
QString warningBox(const QString &text, MessageBox::Buttons buttons = MessageBox::Buttons::Ok)
{
    return describe({MessageBox::Icon::Warning, ApplicationTitle(), text, buttons});
}

// No is the default button, so pressing Enter at once does not delete.
QString deleteQuestion()
{
    return warningBox(QStringLiteral("你确定要删除吗？"), MessageBox::Buttons::YesNoDefaultNo);
}

// Expected when a rename collides with another account. Adding a taken name gives a different box:
// a warning under the application title with the text 该帐户已存在！.
QString duplicateRefusal()
{
    return describe({MessageBox::Icon::Information, QStringLiteral("输入错误"), QStringLiteral("该帐号已存在！"),
                     MessageBox::Buttons::Ok});
}

// Control names in the order Driver::enabledControls gives them.
QStringList Sorted(QStringList names)
{
    // The parameter is a copy, so callers may write their lists in whatever order reads best.
    names.sort();
    return names;
}

// The controls that disappear in search mode. The account name box is not among them, because
// there it takes the name to look for. hiddenControls() reports in this order, so with all six
// hidden its result equals this list without sorting.
const QStringList Hideable = {
    QStringLiteral("TxtPwd"), QStringLiteral("TxtRePwd"), QStringLiteral("Combo1"),
    QStringLiteral("Label2"), QStringLiteral("Label4"),   QStringLiteral("Label5"),
};

// The staff window, shown, driven through its controls as a clerk would.
class Staff
{
public:
    Staff() { window.show(); }

    template <class T>
    T *get(const QString &name) const
    {
        return clerk.find<T>(name);
    }
    QLineEdit *box(const char *name) const { return get<QLineEdit>(QString::fromLatin1(name)); }
    QComboBox *role() const { return get<QComboBox>(QStringLiteral("Combo1")); }
    QTableView *grid() const { return get<QTableView>(QStringLiteral("DataGrid1")); }
    QPushButton *button(const char *name) const { return get<QPushButton>(QString::fromLatin1(name)); }

    void click(const char *name) const { clerk.click(name); }

    // Replaces the box's text: select all, delete, type.
    void type(const char *name, const QString &text) const { clerk.retype(name, text); }

    // No role leaves the list as it is.
    void chooseRole(const QString &name) const
    {
        if (!name.isEmpty())
            clerk.choose("Combo1", name);
    }

    // Fills the form but does not save. The three text boxes are overwritten even by an empty
    // string, which leaves them blank, while an empty role keeps the present choice.
    void fill(const QString &name, const QString &roleName, const QString &password, const QString &repeat) const
    {
        type("TxtZhangHao", name);
        chooseRole(roleName);
        type("TxtPwd", password);
        type("TxtRePwd", repeat);
    }

    // Column 1 holds the account name; column 0 is the hidden one and column 2 the role. The match
    // is exact and the first one wins. A name that is not listed gives -1, which selectAccount
    // passes on unchecked, so select only accounts that are in the grid at that moment.
    int rowOf(const QString &name) const
    {
        const QAbstractItemModel *model = grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 1).data().toString() == name)
                return row;
        return -1;
    }

    void selectAccount(const QString &name) const { clerk.clickRow("DataGrid1", rowOf(name)); }

    // Reads the grid's model in row order, so a comparison covers both which accounts are listed
    // and their sequence.
    QStringList listedNames() const
    {
        QStringList names;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            names.append(grid()->model()->index(row, 1).data().toString());
        return names;
    }

    // Every cell the grid shows, row by row.
    QStringList visibleCells() const
    {
        // Whether a column is hidden is a property of the view, so the grid is asked and not the
        // model. Three accounts with two visible columns give six strings.
        QStringList cells;
        const QAbstractItemModel *model = grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                if (!grid()->isColumnHidden(column))
                    cells.append(model->index(row, column).data().toString());
        return cells;
    }

    QStringList enabledControls() const { return clerk.enabledControls(); }

    // Uses isHidden(), not the opposite of isVisible(): a child of a closed window is not visible
    // either, though nobody hid it. The lookup is by QWidget since the names cover text boxes, a
    // combo box and labels.
    QStringList hiddenControls() const
    {
        QStringList names;
        for (const QString &name : Hideable)
            if (get<QWidget>(name)->isHidden())
                names.append(name);
        return names;
    }

    QString saveCaption() const { return button("CmdSave")->text(); }

    // The save button does double duty: after CmdSouSuo its caption is 搜索(&S) and a click looks
    // the name up instead of storing. A name that is not found closes the window, so further steps
    // need an account that exists.
    void search(const QString &name) const
    {
        click("CmdSouSuo");
        type("TxtZhangHao", name);
        click("CmdSave");
    }

    // Has to stay above clerk: members are initialised in order of declaration, and the driver is
    // built from the window.
    FrmYgGuanLi window;
    Driver clerk{window};
};

// At rest the input fields, save and cancel are off; the grid and the command buttons are on.
const QStringList BrowseEnabled = Sorted({
    QStringLiteral("CmdTianJia"), QStringLiteral("CmdBianJi"), QStringLiteral("CmdSouSuo"),
    QStringLiteral("CmdDel"),     QStringLiteral("CmdExit"),   QStringLiteral("DataGrid1"),
});
// The exact opposite of BrowseEnabled, and the same for adding and for editing. With the grid off,
// the record being edited cannot be swapped for another one.
const QStringList EditEnabled = Sorted({
    QStringLiteral("TxtZhangHao"), QStringLiteral("Combo1"),  QStringLiteral("TxtPwd"),
    QStringLiteral("TxtRePwd"),    QStringLiteral("CmdSave"), QStringLiteral("CmdCancel"),
});

}

// Qt Test runs the private slots one by one, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests build their own shop, so stored accounts do not carry over. The
// shop is declared before the window and so is destroyed after it.
class TestStaff : public QObject
{
    Q_OBJECT

private slots:
    // Nothing is selected or clicked here: the fields must already show the first account as a
    // result of loading alone.
    void loadAndFirstListShowTheFirstAccount()
    {
        TestShop shop;
        addStaff(shop);
        Staff staff;
        QCOMPARE(staff.window.windowTitle(), QStringLiteral("员工管理"));
        QCOMPARE(staff.listedNames(), (QStringList{QStringLiteral("admin"), QStringLiteral("zhang"), QStringLiteral("li")}));
        QCOMPARE(staff.box("TxtZhangHao")->text(), QStringLiteral("admin"));
        QCOMPARE(staff.role()->currentText(), RoleAdministrator);
        QCOMPARE(staff.enabledControls(), BrowseEnabled);
        QCOMPARE(staff.saveCaption(), QStringLiteral("保存(&S)"));
        // The limit of 20 is the one the "twenty characters" row of the add test fills completely.
        QCOMPARE(staff.box("TxtZhangHao")->maxLength(), 20);
        QCOMPARE(staff.box("TxtPwd")->echoMode(), QLineEdit::Password);
        QCOMPARE(staff.box("TxtRePwd")->echoMode(), QLineEdit::Password);
        QCOMPARE(staff.role()->placeholderText(), QStringLiteral("请选择管理权限"));
        QCOMPARE(staff.role()->count(), 2);
        QCOMPARE(staff.role()->itemText(0), RoleAdministrator);
        QCOMPARE(staff.role()->itemText(1), RoleStaff);
        // A label passes its shortcut key on to its buddy, so without one the shortcut would not
        // reach the field.
        for (const char *label : {"Label6", "Label2", "Label4", "Label5"})
            QVERIFY(staff.get<QLabel>(QString::fromLatin1(label))->buddy());
        QVERIFY(boxes(shop).isEmpty());
    }

    void gridNeverShowsThePassword()
    {
        TestShop shop;
        addStaff(shop);
        Staff staff;
        // The password column is not even in the grid's model.
        QCOMPARE(staff.grid()->model()->columnCount(), 3);
        QCOMPARE(staff.grid()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("管理权限"));
        QVERIFY(staff.grid()->isColumnHidden(0));
        QVERIFY(!staff.grid()->isColumnHidden(2));
        // The expected width is converted for the grid itself instead of being a fixed pixel
        // count. A twip is 1/1440 inch, so 1200 of them make 80 pixels at 96 dpi.
        QCOMPARE(staff.grid()->columnWidth(1), TwipsToPixels(staff.grid(), 1200));
        QCOMPARE(staff.grid()->columnWidth(2), TwipsToPixels(staff.grid(), 1200));
        QCOMPARE(staff.visibleCells(), (QStringList{QStringLiteral("admin"), RoleAdministrator, QStringLiteral("zhang"),
                                                    RoleStaff, QStringLiteral("li"), RoleAdministrator}));
        // Selecting an account copies it into the fields, so this is done for each listed account
        // to see that the name arrives and both password boxes stay blank.
        for (const QString &name : staff.listedNames()) {
            staff.selectAccount(name);
            QCOMPARE(staff.box("TxtZhangHao")->text(), name);
            QVERIFY(staff.box("TxtPwd")->text().isEmpty());
            QVERIFY(staff.box("TxtRePwd")->text().isEmpty());
        }
        // A search changes the listing, so the column count and the hidden column are checked
        // again on the result, and then the blank password box once more on entering edit.
        staff.search(QStringLiteral("li"));
        QCOMPARE(staff.grid()->model()->columnCount(), 3);
        QVERIFY(staff.grid()->isColumnHidden(0));
        QCOMPARE(staff.visibleCells(), (QStringList{QStringLiteral("li"), RoleAdministrator}));
        staff.click("CmdBianJi");
        QVERIFY(staff.box("TxtPwd")->text().isEmpty());
        QVERIFY(!staff.box("TxtPwd")->text().contains(LiPassword));
    }

    void eachStateEnablesAndHidesItsControls_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");

        // In search mode the grid, edit and delete stay usable next to the name box, but adding
        // and leaving do not. The caller of CmdSouSuo finds the previously shown name still in the
        // box, hence "admin" in the "search" row.
        const QStringList searchEnabled = Sorted({QStringLiteral("CmdBianJi"), QStringLiteral("CmdSouSuo"),
                                                  QStringLiteral("CmdDel"),    QStringLiteral("TxtZhangHao"),
                                                  QStringLiteral("CmdSave"),   QStringLiteral("CmdCancel"),
                                                  QStringLiteral("DataGrid1")});
        QTest::newRow("browse") << "browse" << BrowseEnabled << QStringList() << "保存(&S)" << "admin";
        QTest::newRow("adding") << "adding" << EditEnabled << QStringList() << "保存(&S)" << "";
        QTest::newRow("editing") << "editing" << EditEnabled << QStringList() << "保存(&S)" << "zhang";
        QTest::newRow("search") << "search" << searchEnabled << Hideable << "搜索(&S)" << "admin";
        QTest::newRow("searched") << "searched" << searchEnabled << Hideable << "搜索(&S)" << "zhang";
        // Editing from a search is not the same as EditEnabled: the edit, search and delete
        // buttons stay on as well. The grid is off in both, and the hidden fields are back with
        // the caption 保存(&S).
        QTest::newRow("search, then edit")
            << "searchThenEdit"
            << Sorted({QStringLiteral("CmdBianJi"), QStringLiteral("CmdSouSuo"), QStringLiteral("CmdDel"),
                       QStringLiteral("TxtZhangHao"), QStringLiteral("Combo1"), QStringLiteral("TxtPwd"),
                       QStringLiteral("TxtRePwd"), QStringLiteral("CmdSave"), QStringLiteral("CmdCancel")})
            << QStringList() << "保存(&S)"
            << "zhang";
        // Pressing search in the middle of an edit has to hide the fields again and turn the save
        // button back into a search button.
        QTest::newRow("search, edit, search again")
            << "searchEditSearch" << searchEnabled << Hideable << "搜索(&S)" << "zhang";
    }
    void eachStateEnablesAndHidesItsControls()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, hidden);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        TestShop shop;
        addStaff(shop);
        Staff staff;
        // "browse" matches no branch, since it is the state right after loading. A new state name
        // needs a branch of its own, or it would be tested as browse without a word.
        if (state == QLatin1String("adding")) {
            staff.click("CmdTianJia");
        } else if (state == QLatin1String("editing")) {
            staff.selectAccount(QStringLiteral("zhang"));
            staff.click("CmdBianJi");
        } else if (state == QLatin1String("search")) {
            staff.click("CmdSouSuo");
        } else if (state == QLatin1String("searched")) {
            staff.search(QStringLiteral("zhang"));
        } else if (state == QLatin1String("searchThenEdit")) {
            staff.search(QStringLiteral("zhang"));
            staff.click("CmdBianJi");
        } else if (state == QLatin1String("searchEditSearch")) {
            staff.search(QStringLiteral("zhang"));
            staff.click("CmdBianJi");
            staff.click("CmdSouSuo");
        }
        QCOMPARE(staff.enabledControls(), enabled);
        QCOMPARE(staff.hiddenControls(), hidden);
        QCOMPARE(staff.saveCaption(), caption);
        QCOMPARE(staff.box("TxtZhangHao")->text(), name);
        QVERIFY(staff.box("TxtPwd")->text().isEmpty());
        QVERIFY(staff.box("TxtRePwd")->text().isEmpty());
        QVERIFY(boxes(shop).isEmpty());

        // Every other state returns to browse through 恢复.
        if (state != QLatin1String("browse"))
            staff.click("CmdCancel");
        QCOMPARE(staff.enabledControls(), BrowseEnabled);
        QCOMPARE(staff.hiddenControls(), QStringList());
        QCOMPARE(staff.saveCaption(), QStringLiteral("保存(&S)"));
        // After a search the grid holds a single row, so the count of three shows that cancelling
        // lists the accounts afresh and does not merely reset the buttons.
        QCOMPARE(staff.listedNames().size(), 3);
        QVERIFY(boxes(shop).isEmpty());
    }

    // The protected account is the one with 编号 1, "admin". Editing it is refused at once, whereas
    // deleting it first asks the usual question and refuses after the Yes, so those rows expect
    // two boxes in that order.
    void theProtectedAccountIsRefusedInEveryState_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("caption");
        // The leading space is part of the window's text, and the comparison is exact.
        const QString noEdit = warningBox(QStringLiteral(" 此帐号不能编辑"));
        const QStringList noDelete = {deleteQuestion(), warningBox(QStringLiteral(" 此帐号不能删除"))};
        QTest::newRow("edit in browse") << "browseEdit" << QStringList{noEdit} << "保存(&S)";
        QTest::newRow("delete in browse") << "browseDelete" << noDelete << "保存(&S)";
        QTest::newRow("edit after a search") << "searchEdit" << QStringList{noEdit} << "搜索(&S)";
        QTest::newRow("delete after a search") << "searchDelete" << noDelete << "搜索(&S)";
        QTest::newRow("edit in search mode, chosen in the grid") << "searchGridEdit" << QStringList{noEdit} << "搜索(&S)";
        QTest::newRow("edit after searching again from an edit")
            << "searchEditSearchEdit" << QStringList{noEdit} << "搜索(&S)";
    }
    void theProtectedAccountIsRefusedInEveryState()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, expected);
        QFETCH(QString, caption);
        TestShop shop;
        addStaff(shop);
        // Selecting all columns puts the stored password into the snapshot too, so a change to any
        // field of the account shows up.
        const QString admin = QStringLiteral("select * from 管理员 where 编号 = 1");
        const QStringList before = shop.rows(admin);
        Staff staff;
        if (scenario == QLatin1String("browseEdit")) {
            // Moves away and back, so that the refusal is tied to the account selected now and not
            // to the one shown at loading.
            staff.selectAccount(QStringLiteral("zhang"));
            staff.selectAccount(QStringLiteral("admin"));
            staff.click("CmdBianJi");
        } else if (scenario == QLatin1String("browseDelete")) {
            // The reply has to be in place before the click, because the question is asked and
            // answered while the click is being handled.
            shop.messages.answer(MessageBox::Answer::Yes);
            staff.click("CmdDel");
        } else if (scenario == QLatin1String("searchEdit")) {
            staff.search(QStringLiteral("admin"));
            staff.click("CmdBianJi");
        } else if (scenario == QLatin1String("searchDelete")) {
            staff.search(QStringLiteral("admin"));
            shop.messages.answer(MessageBox::Answer::Yes);
            staff.click("CmdDel");
        } else if (scenario == QLatin1String("searchGridEdit")) {
            // In search mode a click in the grid does not refill the fields. The name box
            // therefore still says "zhang" while the grid stands on "admin", and the refusal must
            // follow the grid.
            staff.selectAccount(QStringLiteral("zhang"));
            staff.click("CmdSouSuo");
            staff.selectAccount(QStringLiteral("admin"));
            staff.click("CmdBianJi");
        } else if (scenario == QLatin1String("searchEditSearchEdit")) {
            // An edit already begun on "zhang" must not let the following edit of "admin" through.
            staff.search(QStringLiteral("zhang"));
            staff.click("CmdBianJi");
            staff.search(QStringLiteral("admin"));
            staff.click("CmdBianJi");
        }
        QCOMPARE(boxes(shop), expected);
        // The state is as it was: in search mode the save button still searches.
        QCOMPARE(staff.saveCaption(), caption);
        // The expected caption tells the mode: with 搜索(&S) the six fields must be hidden and
        // adding must be off.
        const bool searching = caption == QStringLiteral("搜索(&S)");
        QCOMPARE(staff.hiddenControls(), searching ? Hideable : QStringList());
        QCOMPARE(staff.button("CmdTianJia")->isEnabled(), !searching);
        // If the refused edit had half switched the window over, this click would store the
        // fields. Still in search mode, it only searches, and the comparison with the snapshot
        // below proves that nothing was written.
        if (searching)
            staff.click("CmdSave");
        QCOMPARE(shop.rows(admin), before);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 管理员")).toInt(), 3);
    }

    // Guards against saving over the wrong account: if the click moved the current record, the new
    // password would land on "admin".
    void whileEditingTheGridCannotMoveToAnotherAccount()
    {
        TestShop shop;
        addStaff(shop);
        const QString admin = QStringLiteral("select * from 管理员 where 编号 = 1");
        const QStringList before = shop.rows(admin);
        Staff staff;
        staff.selectAccount(QStringLiteral("zhang"));
        staff.click("CmdBianJi");
        // Aims a raw mouse click at the middle of the name cell of "admin". The grid is disabled
        // during an edit, so Qt does not act on the click and the record stays "zhang".
        const QRect adminRow = staff.grid()->visualRect(staff.grid()->model()->index(staff.rowOf(QStringLiteral("admin")), 1));
        QTest::mouseClick(staff.grid()->viewport(), Qt::LeftButton, {}, adminRow.center());
        staff.fill(QStringLiteral("zhang"), RoleStaff, QStringLiteral("new"), QStringLiteral("new"));
        staff.click("CmdSave");
        QCOMPARE(boxes(shop), QStringList{warningBox(QStringLiteral("帐户资料修改成功！"))});
        QCOMPARE(shop.rows(admin), before);
        QVERIFY(VerifyPassword(QStringLiteral("new"), storedPassword(shop, QStringLiteral("zhang"))));
    }

    // The order is name, role, password, repeat, and the first failing check gives the one
    // message. Rows with several gaps pin this down: with neither role nor password, the role is
    // asked for.
    void saveChecksTheFieldsInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("focusToPassword");
        // A null string makes chooseRole do nothing, so the row is tested with no role selected.
        const QString none;
        QTest::newRow("nothing") << "" << none << "" << "" << "请输入帐号" << false;
        QTest::newRow("no name") << "" << RoleStaff << "pw" << "pw" << "请输入帐号" << false;
        QTest::newRow("no role") << "wang" << none << "pw" << "pw" << "请选择管理权限" << false;
        QTest::newRow("no role, no password") << "wang" << none << "" << "" << "请选择管理权限" << false;
        QTest::newRow("no password") << "wang" << RoleStaff << "" << "" << "请输入密码" << false;
        // A blank password counts as missing even when the repeat is filled; it is not reported as
        // a mismatch.
        QTest::newRow("only the repeat") << "wang" << RoleStaff << "" << "pw" << "请输入密码" << false;
        QTest::newRow("repeat differs") << "wang" << RoleStaff << "pw" << "pw2" << "两次输入密码不一致请重新输入" << true;
        QTest::newRow("repeat differs in case") << "wang" << RoleStaff << "pw" << "PW" << "两次输入密码不一致请重新输入" << true;
    }
    void saveChecksTheFieldsInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, role);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        QFETCH(bool, focusToPassword);
        TestShop shop;
        addStaff(shop);
        Staff staff;
        staff.click("CmdTianJia");
        QCOMPARE(staff.role()->currentIndex(), 0); // the role of the account shown before
        // Without this the rows lacking a role would pass the role check, because the box keeps
        // the role of the account shown before.
        staff.role()->setCurrentIndex(-1);
        staff.fill(name, role, password, repeat);
        // Focus is put on the repeat box on purpose. Finding it on TxtPwd afterwards proves that
        // the window moved it there.
        staff.box("TxtRePwd")->setFocus();
        staff.click("CmdSave");
        QCOMPARE(boxes(shop), QStringList{warningBox(message)});
        if (focusToPassword)
            QCOMPARE(staff.window.focusWidget(), staff.box("TxtPwd"));
        // A failed field check leaves the form open with its input, so the clerk can correct it;
        // no row has been added.
        QCOMPARE(staff.enabledControls(), EditEnabled);
        QCOMPARE(staff.box("TxtZhangHao")->text(), name);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 管理员")).toInt(), 3);
    }

    void theRoleListTakesNoTypedKeys()
    {
        TestShop shop;
        Staff staff;
        staff.click("CmdTianJia");
        staff.chooseRole(RoleStaff);
        // A combo box that is not editable normally looks for an item matching the typed letter,
        // so a key press is sent and the chosen role must remain.
        QTest::keyClicks(staff.role(), QStringLiteral("x"));
        QCOMPARE(staff.role()->currentText(), RoleStaff);
    }

    // Names and passwords with quotes, SQL and wildcards have to be stored as plain text values.
    // Each password also contains a character that an encoded Argon2 hash cannot hold, such as a
    // hyphen, a blank or a percent sign, so the test that the hash does not contain the password
    // cannot fail by chance.
    void addStoresTheNameAsTypedAndAHashedPassword_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("role");
        QTest::newRow("plain") << "wang" << "wang-pw" << RoleStaff;
        QTest::newRow("quotes") << "o\"neil \"x\"" << "a\"b\"c" << RoleAdministrator;
        QTest::newRow("sql text") << "x\" or \"1\"=\"1" << "\"); delete from 管理员; --" << RoleStaff;
        QTest::newRow("wildcards") << "50%_off" << "%_%" << RoleAdministrator;
        QTest::newRow("chinese") << "王小明" << "密码一二三" << RoleStaff;
        QTest::newRow("spaces inside") << "wang xiao" << "p w" << RoleStaff;
        // Exactly as long as the name box allows, so nothing may be cut off.
        QTest::newRow("twenty characters") << "abcdefghijklmnopqrst" << "p-word" << RoleStaff;
    }
    void addStoresTheNameAsTypedAndAHashedPassword()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, role);
        TestShop shop;
        addStaff(shop);
        Staff staff;
        staff.click("CmdTianJia");
        staff.fill(name, role, password, password);
        staff.click("CmdSave");
        QCOMPARE(boxes(shop), QStringList{warningBox(QStringLiteral("帐户添加成功！"))});

        // The name is bound as a parameter, so its quotes need no escaping. A row comes back with
        // its columns joined by "|", for example "wang|" followed by the role.
        const QStringList stored = shop.rows(QStringLiteral("select 管理帐号, 管理权限 from 管理员 where 管理帐号 = ?"), {name});
        QCOMPARE(stored, QStringList{name + QLatin1Char('|') + role});
        const QString hash = storedPassword(shop, name);
        QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(!hash.contains(password));
        QVERIFY(VerifyPassword(password, hash));
        // The added x makes a wrong password from the right one; a check that accepted everything
        // would be caught here.
        QVERIFY(!VerifyPassword(password.trimmed() + QLatin1Char('x'), hash));
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 管理员")).toInt(), 4);
        // The prepared accounts take the numbers 1 to 3, so a larger one shows that a new record
        // was made and none was reused.
        QVERIFY(shop.scalar(QStringLiteral("select 编号 from 管理员 where 管理帐号 = ?"), {name}).toInt() > 3);

        QCOMPARE(staff.enabledControls(), BrowseEnabled);
        QCOMPARE(staff.listedNames().last(), name);
        QVERIFY(!staff.visibleCells().contains(hash));
        QVERIFY(staff.box("TxtPwd")->text().isEmpty());
        // The password must not turn up in a message either.
        for (const QString &text : shop.messages.texts())
            QVERIFY(!text.contains(password));
    }

    void addRefusesAnExistingName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");
        const QString exists = warningBox(QStringLiteral("该帐户已存在！"));
        QTest::newRow("same name") << "zhang" << exists;
        // This name really exists, because the test inserts it first. The refusal is thus for an
        // equal name and not for a condition that happens to be true.
        QTest::newRow("sql text") << "x\" or \"1\"=\"1" << exists;
    }
    void addRefusesAnExistingName()
    {
        QFETCH(QString, name);
        QFETCH(QString, box);
        TestShop shop;
        addStaff(shop);
        const QString insert = QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values (?, ?, ?)");
        // Written straight into the table, before the window is created, so that the window lists
        // it: three prepared accounts and this one make the four counted below.
        shop.exec(insert, {QStringLiteral("x\" or \"1\"=\"1"), HashPassword(QStringLiteral("x")), RoleStaff});
        const QStringList before = shop.rows(QStringLiteral("select * from 管理员"));
        Staff staff;
        staff.click("CmdTianJia");
        staff.fill(name, RoleAdministrator, QStringLiteral("pw"), QStringLiteral("pw"));
        staff.click("CmdSave");
        QCOMPARE(boxes(shop), QStringList{box});
        QCOMPARE(shop.rows(QStringLiteral("select * from 管理员")), before);
        // Unlike a failed field check, a taken name ends the adding and returns to browse.
        QCOMPARE(staff.enabledControls(), BrowseEnabled);
        QCOMPARE(staff.listedNames().size(), 4);
        QVERIFY(staff.window.isVisible());
    }

    void editStoresTheNewNameRoleAndAHashedPassword()
    {
        TestShop shop;
        addStaff(shop);
        Staff staff;
        staff.selectAccount(QStringLiteral("zhang"));
        staff.click("CmdBianJi");
        QCOMPARE(staff.box("TxtZhangHao")->text(), QStringLiteral("zhang"));
        QCOMPARE(staff.role()->currentText(), RoleStaff);
        QVERIFY(staff.box("TxtPwd")->text().isEmpty());
        QCOMPARE(staff.window.focusWidget(), staff.box("TxtZhangHao"));
        const QString password = QStringLiteral("n\"ew%_");
        staff.fill(QStringLiteral("zhang 2"), RoleAdministrator, password, password);
        staff.click("CmdSave");
        QCOMPARE(boxes(shop), QStringList{warningBox(QStringLiteral("帐户资料修改成功！"))});
        // Looks the record up by 编号, since its name has just changed; "zhang" is number 2.
        QCOMPARE(shop.rows(QStringLiteral("select 管理帐号, 管理权限 from 管理员 where 编号 = 2")),
                 QStringList{QStringLiteral("zhang 2|") + RoleAdministrator});
        const QString hash = shop.scalar(QStringLiteral("select 管理密码 from 管理员 where 编号 = 2")).toString();
        QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(VerifyPassword(password, hash));
        QVERIFY(!VerifyPassword(ZhangPassword, hash));
        // The neighbouring account still holds the value it was set up with, so the update touched
        // a single record.
        QCOMPARE(storedPassword(shop, QStringLiteral("li")), LiPassword);
        QCOMPARE(staff.enabledControls(), BrowseEnabled);
        QCOMPARE(staff.listedNames(), (QStringList{QStringLiteral("admin"), QStringLiteral("zhang 2"), QStringLiteral("li")}));
    }

    // The password boxes start blank in an edit, so saving at once stops at the password check.
    // Changing just the name or the role therefore takes a new password as well.
    void editingAlwaysAsksForANewPassword()
    {
        TestShop shop;
        addStaff(shop);
        const QStringList before = shop.rows(QStringLiteral("select * from 管理员"));
        Staff staff;
        staff.selectAccount(QStringLiteral("li"));
        staff.click("CmdBianJi");
        staff.click("CmdSave");
        QCOMPARE(boxes(shop), QStringList{warningBox(QStringLiteral("请输入密码"))});
        QCOMPARE(staff.enabledControls(), EditEnabled);
        QCOMPARE(shop.rows(QStringLiteral("select * from 管理员")), before);
    }

    // The refusal of a rename takes another path than that of an add: the box is
    // duplicateRefusal(), the window stays open, and it goes back to browse on the first account
    // with the old names listed.
    void renameToAnExistingNameIsRefusedByTheDatabase()
    {
        TestShop shop;
        addStaff(shop);
        const QStringList before = shop.rows(QStringLiteral("select * from 管理员"));
        Staff staff;
        staff.selectAccount(QStringLiteral("zhang"));
        staff.click("CmdBianJi");
        staff.fill(QStringLiteral("li"), RoleStaff, QStringLiteral("x"), QStringLiteral("x"));
        staff.click("CmdSave");
        QCOMPARE(boxes(shop), QStringList{duplicateRefusal()});
        QCOMPARE(shop.rows(QStringLiteral("select * from 管理员")), before);
        QVERIFY(staff.window.isVisible());
        QCOMPARE(staff.enabledControls(), BrowseEnabled);
        QCOMPARE(staff.listedNames(), (QStringList{QStringLiteral("admin"), QStringLiteral("zhang"), QStringLiteral("li")}));
        QCOMPARE(staff.box("TxtZhangHao")->text(), QStringLiteral("admin"));

        // Nothing of the refused change is left to be stored by the next save.
        staff.selectAccount(QStringLiteral("zhang"));
        staff.click("CmdBianJi");
        staff.fill(QStringLiteral("zhang"), RoleStaff, QStringLiteral("y"), QStringLiteral("y"));
        staff.click("CmdSave");
        // The earlier refusal is still in the recorded list, so only the last box belongs to this
        // save.
        QCOMPARE(boxes(shop).last(), warningBox(QStringLiteral("帐户资料修改成功！")));
        QCOMPARE(shop.rows(QStringLiteral("select 管理帐号 from 管理员 order by 编号")),
                 (QStringList{QStringLiteral("admin"), QStringLiteral("zhang"), QStringLiteral("li")}));
    }

    void searchShowsTheAccountThenEditStoresIt()
    {
        TestShop shop;
        addStaff(shop);
        Staff staff;
        staff.click("CmdSouSuo");
        // Text that matches no account, so a refill from the grid could not go unnoticed.
        staff.type("TxtZhangHao", QStringLiteral("typed"));
        // Outside browse a move in the grid leaves the fields as they are.
        staff.selectAccount(QStringLiteral("zhang"));
        QCOMPARE(staff.box("TxtZhangHao")->text(), QStringLiteral("typed"));

        // Blanks around the name are dropped for the lookup, and the box then shows the name as
        // stored: "  li " becomes "li".
        staff.type("TxtZhangHao", QStringLiteral("  li "));
        staff.click("CmdSave");
        QVERIFY(boxes(shop).isEmpty());
        QCOMPARE(staff.listedNames(), QStringList{QStringLiteral("li")});
        QCOMPARE(staff.box("TxtZhangHao")->text(), QStringLiteral("li"));
        QCOMPARE(staff.saveCaption(), QStringLiteral("搜索(&S)"));

        // Name and role come from the account found, so typing the two passwords is enough to
        // save.
        staff.click("CmdBianJi");
        QCOMPARE(staff.role()->currentText(), RoleAdministrator);
        staff.type("TxtPwd", QStringLiteral("li-new"));
        staff.type("TxtRePwd", QStringLiteral("li-new"));
        staff.click("CmdSave");
        QCOMPARE(boxes(shop), QStringList{warningBox(QStringLiteral("帐户资料修改成功！"))});
        const QString hash = storedPassword(shop, QStringLiteral("li"));
        QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(VerifyPassword(QStringLiteral("li-new"), hash));
        // Saving an edit that began in a search leaves search mode altogether: the fields are
        // shown and the three accounts are listed again.
        QCOMPARE(staff.enabledControls(), BrowseEnabled);
        QCOMPARE(staff.hiddenControls(), QStringList());
        QCOMPARE(staff.listedNames().size(), 3);
    }

    // An empty "found" means that no account may match. Under pattern matching "a_c" would find
    // "abc", "%" would find everything, and "a_b" would bring up "a%b" too; an exact comparison
    // gives one row or none.
    void searchMatchesTheNameExactly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("percent in the name") << "a%b" << "a%b";
        QTest::newRow("underscore in the name") << "a_b" << "a_b";
        QTest::newRow("quote in the name") << "o'neil" << "o'neil";
        QTest::newRow("a wildcard alone") << "%" << "";
        QTest::newRow("an underscore for one letter") << "a_c" << "";
        QTest::newRow("sql text") << "' or '1'='1" << "";
        QTest::newRow("part of a name") << "zha" << "";
    }
    void searchMatchesTheNameExactly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        TestShop shop;
        addStaff(shop);
        const QString insert = QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values (?, ?, ?)");
        for (const char *name : {"a%b", "a_b", "abc", "o'neil"})
            shop.exec(insert, {QString::fromLatin1(name), HashPassword(QStringLiteral("x")), RoleStaff});
        Staff staff;
        staff.search(typed);
        if (found.isEmpty()) {
            // Nothing to show: the failed search is reported and the window closes.
            QCOMPARE(boxes(shop), QStringList{describe({MessageBox::Icon::Critical, QStringLiteral("非法操作"),
                                                        u"错误描述：没有找到该帐号\r\n错误代码：12"_qs,
                                                        MessageBox::Buttons::Ok})});
            QVERIFY(!staff.window.isVisible());
            // A search without a result closes this window but does not end the program, in
            // contrast to a failed load.
            QCOMPARE(shop.programEnds, 0);
        } else {
            QVERIFY(boxes(shop).isEmpty());
            QCOMPARE(staff.listedNames(), QStringList{found});
            QVERIFY(staff.window.isVisible());
        }
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 管理员")).toInt(), 7);
    }

    // Cancelling has to undo the search mode completely. Otherwise the save would search, or would
    // change the account found earlier instead of adding a fourth.
    void afterSearchAndRestoreAnAddStoresANewAccount()
    {
        TestShop shop;
        addStaff(shop);
        Staff staff;
        staff.search(QStringLiteral("zhang"));
        staff.click("CmdCancel");
        QCOMPARE(staff.saveCaption(), QStringLiteral("保存(&S)"));
        staff.click("CmdTianJia");
        staff.fill(QStringLiteral("wang"), RoleStaff, QStringLiteral("pw"), QStringLiteral("pw"));
        staff.click("CmdSave");
        QCOMPARE(boxes(shop), QStringList{warningBox(QStringLiteral("帐户添加成功！"))});
        QCOMPARE(shop.rows(QStringLiteral("select 管理帐号 from 管理员 order by 编号")),
                 (QStringList{QStringLiteral("admin"), QStringLiteral("zhang"), QStringLiteral("li"), QStringLiteral("wang")}));
    }

    // Values typed into a cancelled edit must not reach account 2, neither at once nor through the
    // next save, which belongs to a new account.
    void afterEditAndRestoreAnAddLeavesTheEditedAccount()
    {
        TestShop shop;
        addStaff(shop);
        const QStringList zhang = shop.rows(QStringLiteral("select * from 管理员 where 编号 = 2"));
        Staff staff;
        staff.selectAccount(QStringLiteral("zhang"));
        staff.click("CmdBianJi");
        staff.fill(QStringLiteral("zhang-renamed"), RoleAdministrator, QStringLiteral("x"), QStringLiteral("x"));
        staff.click("CmdCancel");
        staff.click("CmdTianJia");
        staff.fill(QStringLiteral("wang"), RoleStaff, QStringLiteral("pw"), QStringLiteral("pw"));
        staff.click("CmdSave");
        QCOMPARE(boxes(shop), QStringList{warningBox(QStringLiteral("帐户添加成功！"))});
        QCOMPARE(shop.rows(QStringLiteral("select * from 管理员 where 编号 = 2")), zhang);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 管理员")).toInt(), 4);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, yes);
        TestShop shop;
        addStaff(shop);
        Staff staff;
        staff.selectAccount(QStringLiteral("zhang"));
        shop.messages.answer(yes ? MessageBox::Answer::Yes : MessageBox::Answer::No);
        staff.click("CmdDel");
        QCOMPARE(boxes(shop), QStringList{deleteQuestion()});
        // On Yes the middle account goes; on No the list is unchanged. The table and the grid are
        // both compared with this list.
        const QStringList remaining = yes ? QStringList{QStringLiteral("admin"), QStringLiteral("li")}
                                          : QStringList{QStringLiteral("admin"), QStringLiteral("zhang"), QStringLiteral("li")};
        QCOMPARE(shop.rows(QStringLiteral("select 管理帐号 from 管理员 order by 编号")), remaining);
        QCOMPARE(staff.listedNames(), remaining);
        QCOMPARE(staff.enabledControls(), BrowseEnabled);
        // The fields show the account the grid now selects.
        const int selected = staff.grid()->currentIndex().row();
        QCOMPARE(staff.box("TxtZhangHao")->text(), remaining.value(selected));
    }

    // With the one account found now deleted, the grid is empty and there is no current record.
    // Delete and edit must then do nothing, without a box, and leave search mode on.
    void afterDeletingTheFoundAccountNothingIsEditedOrDeleted()
    {
        TestShop shop;
        addStaff(shop);
        Staff staff;
        staff.search(QStringLiteral("zhang"));
        shop.messages.answer(MessageBox::Answer::Yes);
        staff.click("CmdDel");
        QCOMPARE(staff.listedNames(), QStringList());
        const QStringList remaining = {QStringLiteral("admin"), QStringLiteral("li")};
        QCOMPARE(shop.rows(QStringLiteral("select 管理帐号 from 管理员 order by 编号")), remaining);

        const QStringList after = shop.rows(QStringLiteral("select * from 管理员 order by 编号"));
        // Yes is made ready again, so that a deletion started by mistake would go through and show
        // up in the rows.
        shop.messages.answer(MessageBox::Answer::Yes);
        staff.click("CmdDel");
        staff.click("CmdBianJi");
        QCOMPARE(boxes(shop), QStringList{deleteQuestion()});
        QCOMPARE(staff.saveCaption(), QStringLiteral("搜索(&S)"));
        QCOMPARE(shop.rows(QStringLiteral("select * from 管理员 order by 编号")), after);

        staff.click("CmdCancel");
        QCOMPARE(staff.listedNames(), remaining);
        QCOMPARE(staff.enabledControls(), BrowseEnabled);
    }

    void anotherFailureOnSaveIsReportedAndClosesTheWindow()
    {
        TestShop shop;
        addStaff(shop);
        Staff staff;
        staff.selectAccount(QStringLiteral("zhang"));
        staff.click("CmdBianJi");
        // Meanwhile the account goes, in another window.
        shop.exec(QStringLiteral("delete from 管理员 where 编号 = 2"));
        staff.fill(QStringLiteral("zhang"), RoleStaff, QStringLiteral("x"), QStringLiteral("x"));
        staff.click("CmdSave");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QCOMPARE(shop.messages.last().title, QStringLiteral("非法操作"));
        // Only the fixed beginning is compared; the rest describes the particular failure.
        QVERIFY(shop.messages.last().text.startsWith(QStringLiteral("错误描述：")));
        QVERIFY(!staff.window.isVisible());
        // The save must not bring the deleted account back.
        QCOMPARE(shop.rows(QStringLiteral("select 管理帐号 from 管理员 order by 编号")),
                 (QStringList{QStringLiteral("admin"), QStringLiteral("li")}));
        QCOMPARE(shop.programEnds, 0);
    }

    void aBoxClosingDoesNotListTheAccountsAgain()
    {
        TestShop shop;
        addStaff(shop);
        Staff staff;
        staff.click("CmdTianJia");
        staff.type("TxtZhangHao", QStringLiteral("wang"));
        // Sends the window the activation event it receives when focus returns to it, as after a
        // message box. Listing the accounts at this point would replace the typed name and drop
        // out of adding.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&staff.window, &activate);
        QCOMPARE(staff.box("TxtZhangHao")->text(), QStringLiteral("wang"));
        QCOMPARE(staff.enabledControls(), EditEnabled);
    }

    void theRoleDoesNotMatterToTheWindow()
    {
        TestShop shop;
        addStaff(shop);
        // A signed-in account with the ordinary staff role can add accounts here just the same.
        CurrentAccount = QStringLiteral("zhang");
        CurrentRole = RoleStaff;
        Staff staff;
        staff.click("CmdTianJia");
        staff.fill(QStringLiteral("wang"), RoleStaff, QStringLiteral("pw"), QStringLiteral("pw"));
        staff.click("CmdSave");
        // Cleared before the comparison, because a failing QCOMPARE leaves the function at once
        // and would hand these values on to later tests.
        CurrentAccount.clear();
        CurrentRole.clear();
        QCOMPARE(boxes(shop), QStringList{warningBox(QStringLiteral("帐户添加成功！"))});
    }

    void aFailedLoadEndsTheProgram()
    {
        TestShop shop;
        // Must come before the window is created, since loading happens in its constructor. The
        // window is built without the Staff helper and is not shown: the one critical box and the
        // one program end come from construction alone.
        shop.removeDatabase();
        FrmYgGuanLi window;
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().title, QStringLiteral("非法操作"));
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QCOMPARE(shop.programEnds, 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it, at the end.
REGISTER_TEST(TestStaff)
#include "tst_staff.moc"
