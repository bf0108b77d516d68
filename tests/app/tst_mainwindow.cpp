/*
 * Exercises the main window of a shop program with Qt Test: its menus, toolbar, status bar, the
 * items locked for staff, logout, exit, and the windows its commands open. A test builds a
 * TestShop, gets an MDIMain directly or through LogIn, and acts on it with triggers, clicks or
 * keys. It then checks the open windows, the messages recorded by the shop and the status panels.
 * Windows are mostly found by class name among the application's top-level widgets, a list shared
 * by the whole process. For that reason windows are cleared between tests, and the opener is made
 * non-blocking before the first one.
 */
#include "FrmLogin.h"
#include "MDIMain.h"
#include "appwindows.h"
#include "drivers.h"
#include "passwords.h"
#include "session.h"
#include "testmain.h"
#include "testshop.h"
#include "windowopener.h"

#include <QDate>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Stand-ins for the query windows: what the opener does with a child window.
class ChildWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ChildWindow(QWidget *parent = nullptr) : QWidget(parent) {}
};

// Opened both as a parentless window and as an application-modal one over the main window.
// Q_OBJECT matters here: without it metaObject() would report QDialog, and WindowsNamed would not
// find "SideWindow".
class SideWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SideWindow(QWidget *parent = nullptr) : QDialog(parent) {}
};

// The visible top-level windows of a class named so.
QList<QWidget *> WindowsNamed(const QString &className)
{
    QList<QWidget *> found;
    // topLevelWidgets also lists hidden windows and comes in no promised order. A window that was
    // closed but still waits for deletion is therefore skipped, and callers compare the size
    // before they use first().
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // The match is on the exact class name, so a base class name finds nothing. A window
        // inside the QMdiArea is not top-level and does not show up here either; TakeOpenWindow
        // looks for those separately.
        if (widget->isVisible() && QString::fromLatin1(widget->metaObject()->className()) == className)
            found.append(widget);
    }
    return found;
}

// Takes the object name, such as "TjDiepian", not the caption. menusAndItems checks which caption
// and shortcut belong to which name.
QAction *Item(MDIMain *main, const QString &name)
{
    return Driver(*main).find<QAction>(name);
}

// The button at this position, 1 the leftmost, separators counted.
QWidget *ToolbarButton(MDIMain *main, int index)
{
    auto *toolbar = Driver(*main).find<QToolBar>("Toolbar1");
    // Positions start at 1 and the action list at 0, so button 3 is actions()[2], after the first
    // button and a separator. value() gives a null pointer outside the list, so index 0 or 17 ends
    // in nullptr instead of a bad read.
    QAction *action = toolbar->actions().value(index - 1);
    // A toolbar has a widget for a separator too, so separators are refused here explicitly and
    // give nullptr.
    return action && !action->isSeparator() ? toolbar->widgetForAction(action) : nullptr;
}

// Clicks the button at this position, or the item with this key of its drop-down.
void UseToolbar(MDIMain *main, int index, const QString &key)
{
    // An empty key means the button itself. Otherwise the item is found by object name among the
    // children of the button's menu and triggered without opening the menu. The position and key
    // must exist, since neither lookup is checked before it is used.
    if (key.isEmpty())
        QTest::mouseClick(ToolbarButton(main, index), Qt::LeftButton);
    else
        qobject_cast<QToolButton *>(ToolbarButton(main, index))->menu()->findChild<QAction *>(key)->trigger();
}

// How the window of this class is open: inside the main window, or its modality and
// whether it sits over the main window. Empty when it is not open once. The window is
// deleted, so that the next way of opening it starts afresh.
QString TakeOpenWindow(MDIMain *main, const QString &className)
{
    // The frames in the client area are looked at first, because a window inside them is not a
    // top-level widget and WindowsNamed would miss it.
    for (QMdiSubWindow *frame : main->ClientArea()->subWindowList()) {
        if (QString::fromLatin1(frame->widget()->metaObject()->className()) == className) {
            // Deleting the frame also deletes the window it holds. The loop runs over a returned
            // list and the function leaves at once, so the deletion does not disturb it.
            delete frame;
            FlushDeletes();
            return QStringLiteral("inside the main window");
        }
    }
    // None open and two open both give an empty string. Callers should check the first result for
    // emptiness, or two failed openings would compare as equal.
    const QList<QWidget *> opened = WindowsNamed(className);
    if (opened.size() != 1)
        return {};
    QWidget *window = opened.first();
    // The text is built before the window goes away. An application-modal dialog whose parent is
    // the main window gives "2 over the main window"; a non-modal window without a parent gives "0
    // beside it".
    const QString how = QString::number(int(window->windowModality()))
        + (window->parentWidget() == main ? QStringLiteral(" over the main window") : QStringLiteral(" beside it"));
    delete window;
    FlushDeletes();
    return how;
}

// Object names of the items a staff login finds disabled: the five items of the SheZhi menu and
// four from xitong. An item that becomes open to staff has to leave this list.
const QStringList StaffLocked{QStringLiteral("YgGuanli"), QStringLiteral("lxgl"), QStringLiteral("Yuyan"),
                              QStringLiteral("dpleibie"), QStringLiteral("GhsGuanLi"), QStringLiteral("yqsz"),
                              QStringLiteral("DelShuju"), QStringLiteral("ShuJuJianCha"), QStringLiteral("ShuJuKuSheZhi")};

}

// Qt Test runs the private slots in the order of declaration, and a slot ending in _data supplies
// the rows for the slot of the same name. The static helpers stand outside the slots section so
// that they are not run as tests. A failed QCOMPARE or QVERIFY in a helper returns from the helper
// alone: the failure is recorded, but the calling test goes on.
class TestMainWindow : public QObject
{
    Q_OBJECT

    static void addStaff(TestShop &shop)
    {
        // Adds the second account, clerk, which has to exist before LogIn is called for it. The
        // password is bound as the result of HashPassword, while the tests log in with the plain
        // text "counter".
        shop.exec(QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values ('clerk', ?, '普通员工')"),
                  {HashPassword(QStringLiteral("counter"))});
    }

    // Logout and exit put the same question, so both kinds of test share this check. It reads the
    // last recorded message and belongs right after the action that asks.
    static void checkExitQuestion(const TestShop &shop)
    {
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Question);
        QCOMPARE(shop.messages.last().title, QStringLiteral("退出系统"));
        QCOMPARE(shop.messages.last().text, QStringLiteral("你确定要退出吗？"));
        QCOMPARE(shop.messages.last().buttons, MessageBox::Buttons::YesNo);
    }

    static void checkAdministratorMenus(MDIMain *main)
    {
        // findChildren searches the whole tree below the window, so actions of the toolbar and its
        // drop-downs that belong to the window have to be enabled as well as the menu items.
        for (QAction *item : main->findChildren<QAction *>())
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
        QCOMPARE(main->Panel(1)->text(), QStringLiteral("管理员登陆"));
    }

    static void checkStaffMenus(MDIMain *main)
    {
        for (const QString &name : StaffLocked)
            QVERIFY2(!Item(main, name)->isEnabled(), qPrintable(name));
        // The menu has an action of its own in the menu bar, with an enabled state separate from
        // that of its five items, so it is checked in addition to StaffLocked.
        QVERIFY(!Driver(*main).find<QMenu>("SheZhi")->menuAction()->isEnabled());
        for (const char *open : {"backup", "xiugaipwd", "suoding", "zhuxiao", "helpf1", "about", "TjDiepian", "Chuzu", "YuQi"})
            QVERIFY2(Item(main, QString::fromLatin1(open))->isEnabled(), open);
        // These are the eleven buttons. Positions 2, 5, 8, 11 and 14 are separators, for which
        // ToolbarButton returns nullptr.
        for (int index : {1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16})
            QVERIFY(ToolbarButton(main, index)->isEnabled());
        QCOMPARE(main->Panel(1)->text(), QStringLiteral("普通员工登陆"));
    }

private slots:
    // Runs once before the first test. The tests trigger an item and inspect the modal window in
    // the next statement, which needs the opener to return while that window is still open.
    void initTestCase() { WindowOpener::SetBlocking(false); }
    // Runs after each test and each data row, also when one failed halfway. A window left behind
    // would be counted by WindowsNamed in the next test. The TestShop local to the test has
    // already been destroyed at this point.
    void cleanup() { DeleteAllWindows(); }

    void theFrame()
    {
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(main);
        QCOMPARE(main->windowTitle(), QStringLiteral("澄屿音像制品租赁管理系统"));
        // windowState is a set of flags and may hold WindowActive as well, so the maximized bit is
        // masked out instead of comparing the whole value.
        QVERIFY(main->windowState() & Qt::WindowMaximized);
        QVERIFY(qobject_cast<QMdiArea *>(main->centralWidget()));
        QCOMPARE(main->ClientArea(), main->centralWidget());
    }

    void menusAndItems_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        // A caption of "-" marks a separator, and an empty shortcut means that the item must have
        // none. Separators need their own rows because they take up a position in the menu.
        const struct
        {
            const char *menu, *item, *caption, *shortcut;
        } items[] = {
            {"mundisk", "TjDiepian", "新增音像", "F7"}, {"mundisk", "XgDiepian", "修改音像", ""},
            {"mundisk", "DpDel", "音像删除", ""},       {"mundisk", "CxDiepian", "查询音像", ""},
            {"HYGL", "TjHuiyuan", "添加会员", "F6"},    {"HYGL", "XgHuiyuan", "修改会员", ""},
            {"HYGL", "chongzhi", "会员冲值", ""},       {"HYGL", "SouHuiyuan", "查询会员", ""},
            {"HYGL", "DelHuiyuan", "删除会员", ""},     {"GYGL", "Chuzu", "音像出租", "F3"},
            {"GYGL", "GuiHuan", "音像归还", "F4"},      {"GYGL", "Jychaxun", "交易查询", ""},
            {"GYGL", "YuQi", "逾期未还", ""},
            {"SheZhi", "lxgl", "会员类型", ""},         {"SheZhi", "Yuyan", "语言管理", ""},
            {"SheZhi", "dpleibie", "音像类别", ""},     {"SheZhi", "GhsGuanLi", "供货商管理", ""},
            {"SheZhi", "yqsz", "逾期设置", ""},
            {"xitong", "xiugaipwd", "修改密码", ""},    {"xitong", "backup", "数据备份", ""},
            {"xitong", "fen3", "-", ""},                {"xitong", "YgGuanli", "员工管理", ""},
            {"xitong", "DelShuju", "数据清空", ""},     {"xitong", "ShuJuJianCha", "数据检查", ""},
            {"xitong", "ShuJuKuSheZhi", "数据库设置", ""},
            {"xitong", "fen4", "-", ""},
            {"xitong", "suoding", "系统锁定", ""},      {"xitong", "zhuxiao", "系统注销", ""},
            {"help", "helpf1", "帮助", "F1"},           {"help", "about", "关于", ""},
        };
        QString last;
        int position = 0;
        for (const auto &row : items) {
            const QString menu = QString::fromLatin1(row.menu);
            // The position is counted from the order of the rows and starts again at 0 when the
            // menu name changes: TjDiepian 0, XgDiepian 1, DpDel 2, CxDiepian 3, then TjHuiyuan 0.
            // The rows of one menu must therefore stay together and in menu order.
            position = menu == last ? position + 1 : 0;
            last = menu;
            QTest::addRow("%s", row.item) << menu << position << QString::fromLatin1(row.item)
                                          << QString::fromUtf8(row.caption) << QString::fromLatin1(row.shortcut);
        }
    }

    void menusAndItems()
    {
        QFETCH(QString, menu);
        QFETCH(int, position);
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        TestShop shop;
        MDIMain main;
        auto *list = Driver(main).find<QMenu>(menu);
        // value() returns a null pointer when the menu is shorter than the table says, so the
        // QVERIFY below reports it instead of the test crashing.
        QAction *action = list->actions().value(position);
        QVERIFY(action);
        QCOMPARE(action->objectName(), item);
        if (caption == QLatin1String("-"))
            QVERIFY(action->isSeparator());
        else
            QCOMPARE(action->text(), caption);
        // An empty string makes an empty key sequence, which equals that of an action without a
        // shortcut. Rows without a shortcut thus check that none is set.
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
        // The accessible name has to be the title without its mnemonic. For "音像管理(&D)" the
        // mnemonic reads "Alt+D", its last character is "D", and "音像管理" + "(&" + "D" + ")" gives
        // the title again.
        QCOMPARE(list->accessibleName() + u"(&" + QKeySequence::mnemonic(list->title()).toString().right(1) + u")",
                 list->title());
    }

    void theMenusComeInOrder()
    {
        TestShop shop;
        MDIMain main;
        QStringList titles;
        for (QAction *menu : main.menuBar()->actions())
            titles.append(menu->text());
        // The letters after the ampersands are the ones that theMenusOpenFromTheKeyboard presses
        // with Alt, so a changed title needs a change in both places.
        QCOMPARE(titles, (QStringList{QStringLiteral("音像管理(&D)"), QStringLiteral("会员管理(&M)"),
                                      QStringLiteral("交易管理(&R)"), QStringLiteral("设置(&S)"),
                                      QStringLiteral("系统(&Y)"), QStringLiteral("帮助(&H)")}));
    }

    // Every menu opens from the keyboard: Alt with the title's letter, or F10 or Alt
    // alone and then the arrow keys.
    void theMenusOpenFromTheKeyboard_data()
    {
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+D") << QList<QKeyCombination>{Qt::ALT | Qt::Key_D} << u"mundisk"_s;
        QTest::newRow("Alt+M") << QList<QKeyCombination>{Qt::ALT | Qt::Key_M} << u"HYGL"_s;
        QTest::newRow("Alt+R") << QList<QKeyCombination>{Qt::ALT | Qt::Key_R} << u"GYGL"_s;
        QTest::newRow("Alt+S") << QList<QKeyCombination>{Qt::ALT | Qt::Key_S} << u"SheZhi"_s;
        QTest::newRow("Alt+Y") << QList<QKeyCombination>{Qt::ALT | Qt::Key_Y} << u"xitong"_s;
        QTest::newRow("Alt+H") << QList<QKeyCombination>{Qt::ALT | Qt::Key_H} << u"help"_s;
        QTest::newRow("F10") << QList<QKeyCombination>{QKeyCombination(Qt::Key_F10)} << u"mundisk"_s;
        // F10 alone opens the first menu, mundisk, as the row above shows; Right then moves on to
        // the second, HYGL.
        QTest::newRow("F10, Right") << QList<QKeyCombination>{QKeyCombination(Qt::Key_F10), QKeyCombination(Qt::Key_Right)} << u"HYGL"_s;
    }
    void theMenusOpenFromTheKeyboard()
    {
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QString, menu);
        TestShop shop;
        MDIMain main;
        main.show();
        // Shortcuts and menu mnemonics work in the active window, so keys sent before the window
        // is active could be lost.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        for (const QKeyCombination key : keys) {
            // An open popup receives the keyboard input, so the target is chosen anew for each
            // key. In the row "F10, Right" the first key goes to the main window and the second to
            // the menu which that key has opened.
            QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &main;
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
        }
        // The menu may open only after further events have run, so the comparison is repeated
        // until it holds or times out.
        QTRY_COMPARE(QApplication::activePopupWidget(), Driver(main).find<QMenu>(menu));
        // An open popup holds the mouse and keyboard of the application, so it is closed before
        // the next row starts.
        QApplication::activePopupWidget()->close();
    }

    // Alt pressed and let go alone puts the keyboard in the menu bar.
    void altAloneReachesTheMenuBar()
    {
        TestShop shop;
        MDIMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // The press carries the Alt modifier and the release does not, with no key in between;
        // this is what tells Alt alone from Alt with a letter. Down then opens the menu selected
        // in the bar, which is the first one.
        QTest::keyPress(main.menuBar(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(main.menuBar(), Qt::Key_Alt);
        QTest::keyClick(main.menuBar(), Qt::Key_Down);
        QTRY_COMPARE(QApplication::activePopupWidget(), Driver(main).find<QMenu>("mundisk"));
        QApplication::activePopupWidget()->close();
    }

    void theToolbar()
    {
        TestShop shop;
        MDIMain main;
        auto *toolbar = Driver(main).find<QToolBar>("Toolbar1");
        QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        const QList<QAction *> positions = toolbar->actions();
        // Eleven buttons and five separators. The count is checked first because the loop below
        // uses the same index for both lists.
        QCOMPARE(positions.size(), 16);
        // An empty caption stands for a separator. Entry i belongs to toolbar position i + 1, the
        // number that ToolbarButton takes and that the separator check prints when it fails.
        const QStringList captions{QStringLiteral("浏览信息"), QString(), QStringLiteral("新增音像"),
                                   QStringLiteral("会员注册"), QString(), QStringLiteral("音像出租"),
                                   QStringLiteral("音像归还"), QString(), QStringLiteral("音像管理"),
                                   QStringLiteral("会员管理"), QString(), QStringLiteral("统计信息"),
                                   QStringLiteral("数据备份"), QString(), QStringLiteral("锁定系统"),
                                   QStringLiteral("退出系统")};
        for (int i = 0; i < positions.size(); ++i) {
            if (captions.at(i).isEmpty()) {
                QVERIFY2(positions.at(i)->isSeparator(), qPrintable(QString::number(i + 1)));
                continue;
            }
            auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(positions.at(i)));
            QVERIFY(button);
            QCOMPARE(button->text(), captions.at(i));
            QCOMPARE(button->accessibleName(), captions.at(i));
            QVERIFY(!button->icon().isNull());
            // A tool button has a style of its own, so the toolbar's style checked above does not
            // by itself show how the button is drawn.
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        }
    }

    void theDropDownsCarryTheirKeys_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("keys");
        // The keys are close to the object names of the menu items but not the same: DelHuiYuan is
        // the key in this toolbar, DelHuiyuan the item in the menu. Lookups are case-sensitive, so
        // the two cannot be swapped.
        QTest::newRow("1") << 1 << QStringList{QStringLiteral("查询碟片"), QStringLiteral("查询会员")}
                           << QStringList{QStringLiteral("DPChaXun"), QStringLiteral("HYChaXun")};
        QTest::newRow("9") << 9 << QStringList{QStringLiteral("修改碟片"), QStringLiteral("删除碟片")}
                           << QStringList{QStringLiteral("XGDiePian"), QStringLiteral("DelDianPian")};
        QTest::newRow("10") << 10
                            << QStringList{QStringLiteral("修改会员"), QStringLiteral("删除会员"),
                                           QStringLiteral("会员冲值")}
                            << QStringList{QStringLiteral("HyXiuGai"), QStringLiteral("DelHuiYuan"),
                                           QStringLiteral("HyChongZhi")};
    }

    // The main part of a drop-down button does nothing; the arrow opens the items.
    void theDropDownsCarryTheirKeys()
    {
        QFETCH(int, index);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, keys);
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        auto *button = qobject_cast<QToolButton *>(ToolbarButton(main, index));
        QVERIFY(button);
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
        QStringList shownCaptions, shownKeys;
        // Captions and keys are collected first and compared as whole lists, so a missing, extra
        // or misplaced item fails the test too.
        for (QAction *item : button->menu()->actions()) {
            shownCaptions.append(item->text());
            shownKeys.append(item->data().toString());
        }
        QCOMPARE(shownCaptions, captions);
        QCOMPARE(shownKeys, keys);

        // The number includes hidden top-level widgets, so an unchanged count after the click
        // shows that no window was created, not even one that was left unshown.
        const int windows = int(QApplication::topLevelWidgets().size());
        // mouseClick aims at the centre by default. The point 4 pixels in from the top left corner
        // stays in the main part of the button, away from its arrow.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!button->menu()->isVisible());
        QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
        QVERIFY(shop.messages.isEmpty());
    }

    void theStatusBar()
    {
        TestShop shop;
        MDIMain main;
        QCOMPARE(main.statusBar()->objectName(), QStringLiteral("StatusBar1"));
        // The window is built without a login here, so panel 1 names no role and panel 2 no open
        // query.
        QCOMPARE(main.Panel(1)->text(), QString());
        QCOMPARE(main.Panel(2)->text(), QString());
        QCOMPARE(main.Panel(3)->text(), QStringLiteral("F3-出租 F4-归还 F6-会员注册 F7-新增碟片"));
        // The offscreen platform has no keyboard lights: both off.
        QCOMPARE(main.Panel(4)->text(), QString());
        QCOMPARE(main.Panel(5)->text(), QString());
        QCOMPARE(main.Panel(6)->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        for (int i = 1; i <= 7; ++i)
            QVERIFY(!main.Panel(i)->accessibleDescription().isEmpty());
        const QString time = main.Panel(7)->text();
        QVERIFY(QTime::fromString(time, QStringLiteral("HH:mm:ss")).isValid());
        // The clock shows whole seconds, so its text should change after about one second. The
        // limit of 2500 ms leaves room for a late tick.
        QTRY_VERIFY_WITH_TIMEOUT(main.Panel(7)->text() != time, 2500);
    }

    void theRoleDecidesTheMenus()
    {
        TestShop shop;
        addStaff(shop);
        MDIMain *administrator = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        checkAdministratorMenus(administrator);
        // The first main window is removed before the second login, so that the staff checks do
        // not run beside a window with administrator rights.
        delete administrator;
        MDIMain *staff = LogIn(QStringLiteral("clerk"), QStringLiteral("counter"));
        checkStaffMenus(staff);

        // A disabled item opens nothing.
        Item(staff, QStringLiteral("YgGuanli"))->trigger();
        Item(staff, QStringLiteral("DelShuju"))->trigger();
        QVERIFY(WindowsNamed(QStringLiteral("FrmYgGuanLi")).isEmpty());
        QVERIFY(WindowsNamed(QStringLiteral("FrmDelShuJu")).isEmpty());
    }

    void logoutAndLoginAsTheOtherRole_data()
    {
        QTest::addColumn<bool>("staffFirst");
        // Both orders are needed. One shows that items locked for staff are open again for the
        // administrator, the other that administrator rights do not carry over to the next login.
        QTest::newRow("staff, then administrator") << true;
        QTest::newRow("administrator, then staff") << false;
    }

    void logoutAndLoginAsTheOtherRole()
    {
        QFETCH(bool, staffFirst);
        TestShop shop;
        addStaff(shop);
        const QString first = staffFirst ? QStringLiteral("clerk") : QStringLiteral("admin");
        // The QPointer turns null when the window is deleted, which the test relies on further
        // down to see that the old main window is really gone.
        QPointer<MDIMain> old = LogIn(first, staffFirst ? QStringLiteral("counter") : QStringLiteral("secret"));
        QVERIFY(old);
        // The question is asked inside trigger(), so the answer has to be queued before it.
        shop.messages.answer(MessageBox::Answer::Yes);
        Item(old, QStringLiteral("zhuxiao"))->trigger();
        checkExitQuestion(shop);
        QCOMPARE(old->ExitAnswer, MessageBox::Answer::Yes);
        // At this point the old window is merely required to be hidden. Its deletion is checked
        // after the next login, once FlushDeletes has run.
        QVERIFY(!old->isVisible());

        const QList<FrmLogin *> logins = OpenWindows<FrmLogin>();
        QCOMPARE(logins.size(), 1);
        QCOMPARE(logins.first()->windowModality(), Qt::ApplicationModal);
        QVERIFY(logins.first()->started());
        // The login values stay until the next login.
        QCOMPARE(CurrentAccount, first);
        if (staffFirst)
            TypeLogin(*logins.first(), QStringLiteral("admin"), QStringLiteral("secret"));
        else
            TypeLogin(*logins.first(), QStringLiteral("clerk"), QStringLiteral("counter"));
        FlushDeletes();
        QVERIFY(!old);
        // Exactly one main window may be visible after the second login, and it has to show the
        // menus of the new role.
        const QList<MDIMain *> mains = OpenWindows<MDIMain>();
        QCOMPARE(mains.size(), 1);
        if (staffFirst)
            checkAdministratorMenus(mains.first());
        else
            checkStaffMenus(mains.first());
    }

    void logoutAnsweredNoKeepsTheLogin()
    {
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        // No answer is queued, and the question then counts as answered No, as ExitAnswer shows
        // below. The other tests queue a Yes explicitly for this reason.
        Item(main, QStringLiteral("zhuxiao"))->trigger();
        checkExitQuestion(shop);
        QCOMPARE(main->ExitAnswer, MessageBox::Answer::No);
        QVERIFY(main->isVisible());
        QVERIFY(OpenWindows<FrmLogin>().isEmpty());
    }

    void logoutThenCancelLeavesNoWindow()
    {
        TestShop shop;
        LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        shop.messages.answer(MessageBox::Answer::Yes);
        Item(OpenWindows<MDIMain>().first(), QStringLiteral("zhuxiao"))->trigger();
        // value(0) gives a null pointer when no login window is open, which the QVERIFY turns into
        // a plain failure.
        FrmLogin *login = OpenWindows<FrmLogin>().value(0);
        QVERIFY(login);
        Driver(*login).click("cmdCancel");
        // Cancelling the login must not bring back the main window that the logout has hidden:
        // neither kind of window may remain.
        QVERIFY(OpenWindows<MDIMain>().isEmpty());
        QVERIFY(OpenWindows<FrmLogin>().isEmpty());
    }

    void exitQuestion_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<bool>("yes");
        // Two ways of leaving times two answers. Button 16 is the last one on the toolbar, and the
        // close box is played by QWidget::close().
        QTest::newRow("button 16, no") << false << false;
        QTest::newRow("button 16, yes") << false << true;
        QTest::newRow("close box, no") << true << false;
        QTest::newRow("close box, yes") << true << true;
    }

    void exitQuestion()
    {
        QFETCH(bool, closeBox);
        QFETCH(bool, yes);
        TestShop shop;
        QPointer<MDIMain> main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        // The child lives in the client area of the main window and has to go with it. The side
        // window has no parent and has to outlive it. The QPointers make both outcomes visible.
        QPointer<ChildWindow> child = WindowOpener::OpenChild<ChildWindow>(main->ClientArea());
        QPointer<SideWindow> side = WindowOpener::OpenTopLevel<SideWindow>();
        if (yes)
            shop.messages.answer(MessageBox::Answer::Yes);
        if (closeBox)
            main->close();
        else
            QTest::mouseClick(ToolbarButton(main, 16), Qt::LeftButton);
        // Clicking button 16 and the closing that follows must not each put the question, so one
        // message is expected on either way out.
        QCOMPARE(shop.messages.count(), 1);
        checkExitQuestion(shop);
        QCOMPARE(main->ExitAnswer, yes ? MessageBox::Answer::Yes : MessageBox::Answer::No);
        // After Yes the window is hidden at once, while its deletion may still be pending. This is
        // why FlushDeletes comes before the null checks.
        QCOMPARE(main->isVisible(), !yes);
        FlushDeletes();
        QCOMPARE(main.isNull(), yes);
        QCOMPARE(child.isNull(), yes);
        // A window open beside the main window stays.
        QVERIFY(side && side->isVisible());
        // No parent will delete this window, so the test does it itself.
        delete side;
    }

    void theOpenerOpensEachWindowOnce()
    {
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        ChildWindow *child = WindowOpener::OpenChild<ChildWindow>(main->ClientArea());
        // Asking again must give back the same pointer. The count of subwindows then shows that no
        // second frame was added around it.
        QCOMPARE(WindowOpener::OpenChild<ChildWindow>(main->ClientArea()), child);
        QCOMPARE(main->ClientArea()->subWindowList().size(), 1);
        QVERIFY(main->ClientArea()->subWindowList().first()->isMaximized());

        SideWindow *side = WindowOpener::OpenTopLevel<SideWindow>();
        QVERIFY(!side->isModal());
        QCOMPARE(side->parentWidget(), nullptr);
        QCOMPARE(WindowOpener::OpenTopLevel<SideWindow>(), side);
        // Asked for modal while it is open beside the main window: it comes to the front.
        QCOMPARE(WindowOpener::OpenModal<SideWindow>(main), side);
        QCOMPARE(WindowsNamed(QStringLiteral("SideWindow")).size(), 1);
        // The window has to be gone before the modal case can be tested: as long as it is open,
        // OpenModal hands back the existing one, which is neither modal nor a child of the main
        // window.
        side->close();
        FlushDeletes();
        QVERIFY(!WindowOpener::IsOpen<SideWindow>());

        SideWindow *dialog = WindowOpener::OpenModal<SideWindow>(main);
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog->parentWidget(), main);
        dialog->close();
    }

    void menuItemsOpenTheirWindows_data()
    {
        // The last column tells whether the menu opens the window as application-modal. Four rows
        // say false: DelShuju and the three member windows for adding, modifying and deleting. The
        // items CxDiepian and SouHuiyuan are absent because they open inside the main window and
        // have tests of their own.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("modal");
        QTest::newRow("TjDiepian") << "TjDiepian" << "FrmTjDiepian" << true;
        QTest::newRow("XgDiepian") << "XgDiepian" << "FrmDpXiuGai" << true;
        QTest::newRow("DpDel") << "DpDel" << "FrmDelDiepian" << true;
        QTest::newRow("lxgl") << "lxgl" << "FrmLxGuanli" << true;
        QTest::newRow("Yuyan") << "Yuyan" << "FrmYyGuanli" << true;
        QTest::newRow("dpleibie") << "dpleibie" << "FrmLbGuanLi" << true;
        QTest::newRow("GhsGuanLi") << "GhsGuanLi" << "FrmGhsGuanLi" << true;
        QTest::newRow("yqsz") << "yqsz" << "FrmYqSheZhi" << true;
        QTest::newRow("YuQi") << "YuQi" << "FrmYuQi" << true;
        QTest::newRow("xiugaipwd") << "xiugaipwd" << "FrmXgPwd" << true;
        QTest::newRow("backup") << "backup" << "FrmBackUp" << true;
        QTest::newRow("YgGuanli") << "YgGuanli" << "FrmYgGuanLi" << true;
        QTest::newRow("DelShuju") << "DelShuju" << "FrmDelShuJu" << false;
        QTest::newRow("ShuJuJianCha") << "ShuJuJianCha" << "FrmShuJuJianCha" << true;
        QTest::newRow("ShuJuKuSheZhi") << "ShuJuKuSheZhi" << "FrmShuJuKuSheZhi" << true;
        QTest::newRow("suoding") << "suoding" << "FrmSuoDing" << true;
        QTest::newRow("about") << "about" << "FrmAbout" << true;
        QTest::newRow("TjHuiyuan") << "TjHuiyuan" << "FrmTjHuiyuan" << false;
        QTest::newRow("XgHuiyuan") << "XgHuiyuan" << "FrmHyXiuGai" << false;
        QTest::newRow("chongzhi") << "chongzhi" << "FrmHyChongZhi" << true;
        QTest::newRow("DelHuiyuan") << "DelHuiyuan" << "FrmDelHuiYuan" << false;
        QTest::newRow("Chuzu") << "Chuzu" << "FrmChuZu" << true;
        QTest::newRow("GuiHuan") << "GuiHuan" << "FrmGuiHuan" << true;
        QTest::newRow("Jychaxun") << "Jychaxun" << "FrmTongJi" << true;
    }

    void menuItemsOpenTheirWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(bool, modal);
        TestShop shop(TestShop::Data::Demo);
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        Item(main, item)->trigger();
        // The second trigger must bring back the open window instead of making another. It gets
        // through even while a modal window is open, because trigger() calls the action directly
        // and no mouse or keyboard input is involved.
        Item(main, item)->trigger();
        const QList<QWidget *> opened = WindowsNamed(window);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first()->windowModality(), modal ? Qt::ApplicationModal : Qt::NonModal);
        // Modality and parent go together: a modal window belongs to the main window, a non-modal
        // one has no parent.
        QCOMPARE(opened.first()->parentWidget(), modal ? main : nullptr);
        QCOMPARE(shop.programEnds, 0);
    }

    void toolbarButtonsOpenTheirWindows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("window");
        // Plain buttons only: 1, 9 and 10 have drop-downs, and 16 asks the exit question. Button 4
        // opens FrmTjHuiyuan as modal, although the menu item TjHuiyuan opens the same window as
        // non-modal.
        QTest::newRow("3") << 3 << "FrmTjDiepian";
        QTest::newRow("4") << 4 << "FrmTjHuiyuan";
        QTest::newRow("6") << 6 << "FrmChuZu";
        QTest::newRow("7") << 7 << "FrmGuiHuan";
        QTest::newRow("12") << 12 << "FrmTongJi";
        QTest::newRow("13") << 13 << "FrmBackUp";
        QTest::newRow("15") << 15 << "FrmSuoDing";
    }

    void toolbarButtonsOpenTheirWindows()
    {
        QFETCH(int, index);
        QFETCH(QString, window);
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QTest::mouseClick(ToolbarButton(main, index), Qt::LeftButton);
        const QList<QWidget *> opened = WindowsNamed(window);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first()->windowModality(), Qt::ApplicationModal);
    }

    void dropDownItemsOpenTheirWindows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("window");
        QTest::newRow("XGDiePian") << 9 << "XGDiePian" << "FrmDpXiuGai";
        QTest::newRow("DelDianPian") << 9 << "DelDianPian" << "FrmDelDiepian";
        QTest::newRow("HyXiuGai") << 10 << "HyXiuGai" << "FrmHyXiuGai";
        QTest::newRow("DelHuiYuan") << 10 << "DelHuiYuan" << "FrmDelHuiYuan";
        QTest::newRow("HyChongZhi") << 10 << "HyChongZhi" << "FrmHyChongZhi";
    }

    void dropDownItemsOpenTheirWindows()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, window);
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        auto *button = qobject_cast<QToolButton *>(ToolbarButton(main, index));
        // The action is triggered through the button's menu without showing it. FrmHyXiuGai and
        // FrmDelHuiYuan are expected to be modal here, unlike when they are opened from the menu
        // bar.
        button->menu()->findChild<QAction *>(key)->trigger();
        const QList<QWidget *> opened = WindowsNamed(window);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first()->windowModality(), Qt::ApplicationModal);
        QCOMPARE(opened.first()->parentWidget(), main);
        QCOMPARE(shop.programEnds, 0);
    }

    void theMemberQueryOpensInsideTheMainWindow()
    {
        TestShop shop(TestShop::Data::Demo);
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        Item(main, QStringLiteral("SouHuiyuan"))->trigger();
        auto *button = qobject_cast<QToolButton *>(ToolbarButton(main, 1));
        // The same query is asked for a second time, now from the drop-down, so the single
        // subwindow expected below also shows that both ways share one window.
        button->menu()->findChild<QAction *>(QStringLiteral("HYChaXun"))->trigger();
        const QList<QMdiSubWindow *> children = main->ClientArea()->subWindowList();
        QCOMPARE(children.size(), 1);
        QCOMPARE(QString::fromLatin1(children.first()->widget()->metaObject()->className()), QStringLiteral("FrmHyChaXun"));
        QVERIFY(children.first()->isMaximized());
        QCOMPARE(main->Panel(2)->text(), QStringLiteral("会员搜索"));
        QCOMPARE(shop.programEnds, 0);
    }

    // The disc query opens once, maximised inside the main window, and names itself in
    // panel 2; from the menu and from the drop-down alike.
    void theDiscQueryOpensInsideTheMainWindow_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("CxDiepian") << true;
        QTest::newRow("DPChaXun") << false;
    }
    void theDiscQueryOpensInsideTheMainWindow()
    {
        QFETCH(bool, fromMenu);
        TestShop shop(TestShop::Data::Demo);
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QAction *opener = fromMenu ? Item(main, QStringLiteral("CxDiepian"))
                                   : qobject_cast<QToolButton *>(ToolbarButton(main, 1))
                                         ->menu()
                                         ->findChild<QAction *>(QStringLiteral("DPChaXun"));
        opener->trigger();
        // Triggered twice so that the count below proves the window is reused.
        opener->trigger();
        const QList<QMdiSubWindow *> children = main->ClientArea()->subWindowList();
        QCOMPARE(children.size(), 1);
        QCOMPARE(QString::fromLatin1(children.first()->widget()->metaObject()->className()), QStringLiteral("FrmChaXun"));
        QVERIFY(children.first()->isMaximized());
        QCOMPARE(main->Panel(2)->text(), QStringLiteral("碟片搜索"));
        QVERIFY(shop.messages.isEmpty());
    }

    void f7OpensTheAddDiscWindow()
    {
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(QTest::qWaitForWindowActive(main));
        PressKey(main, Qt::Key_F7);
        const QList<QWidget *> opened = WindowsNamed(QStringLiteral("FrmTjDiepian"));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first()->windowModality(), Qt::ApplicationModal);
        QCOMPARE(shop.programEnds, 0);
    }

    // From the menu the add-member window stays open beside the main window; asked for
    // again from the toolbar, the open window comes forward, not a second one.
    void theMenusMemberWindowsDoNotBlock_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        // An empty key makes UseToolbar click button 4 itself; the other two rows pick an item
        // from the drop-down of button 10.
        QTest::newRow("add member") << "TjHuiyuan" << "FrmTjHuiyuan" << 4 << "";
        QTest::newRow("modify member") << "XgHuiyuan" << "FrmHyXiuGai" << 10 << "HyXiuGai";
        QTest::newRow("delete member") << "DelHuiyuan" << "FrmDelHuiYuan" << 10 << "DelHuiYuan";
    }
    void theMenusMemberWindowsDoNotBlock()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(int, index);
        QFETCH(QString, key);
        TestShop shop(TestShop::Data::Demo);
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        Item(main, item)->trigger();
        QWidget *beside = WindowsNamed(window).value(0);
        QVERIFY(beside);
        // With no modal window active, the main window stays usable, which the toolbar step below
        // depends on.
        QVERIFY(!QApplication::activeModalWidget());
        UseToolbar(main, index, key);
        QCOMPARE(WindowsNamed(window), QList<QWidget *>{beside});
        // The toolbar normally opens this window as modal. When it is already open beside the main
        // window it is reused as it is and stays non-modal.
        QCOMPARE(beside->windowModality(), Qt::NonModal);
        beside->close();
        FlushDeletes();
        // The window is gone now, so the same toolbar entry creates a new one, this time modal.
        UseToolbar(main, index, key);
        QCOMPARE(QApplication::activeModalWidget(), WindowsNamed(window).value(0));
    }

    // A toolbar entry is its menu item: the window opens the same way from both, and
    // from the item's shortcut.
    void theToolbarOpensAsTheMenuDoes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("item");
        // A key code, or 0 for an item without a shortcut, in which case the keyboard step is
        // skipped.
        QTest::addColumn<int>("shortcut");
        QTest::addColumn<QString>("window");
        // The member windows for adding, modifying and deleting have no row here, because menu and
        // toolbar open them with different modality. theMenusMemberWindowsDoNotBlock covers them.
        QTest::newRow("查询碟片") << 1 << "DPChaXun" << "CxDiepian" << 0 << "FrmChaXun";
        QTest::newRow("查询会员") << 1 << "HYChaXun" << "SouHuiyuan" << 0 << "FrmHyChaXun";
        QTest::newRow("新增音像") << 3 << "" << "TjDiepian" << int(Qt::Key_F7) << "FrmTjDiepian";
        QTest::newRow("音像出租") << 6 << "" << "Chuzu" << int(Qt::Key_F3) << "FrmChuZu";
        QTest::newRow("音像归还") << 7 << "" << "GuiHuan" << int(Qt::Key_F4) << "FrmGuiHuan";
        QTest::newRow("修改碟片") << 9 << "XGDiePian" << "XgDiepian" << 0 << "FrmDpXiuGai";
        QTest::newRow("删除碟片") << 9 << "DelDianPian" << "DpDel" << 0 << "FrmDelDiepian";
        QTest::newRow("会员冲值") << 10 << "HyChongZhi" << "chongzhi" << 0 << "FrmHyChongZhi";
        QTest::newRow("统计信息") << 12 << "" << "Jychaxun" << 0 << "FrmTongJi";
        QTest::newRow("数据备份") << 13 << "" << "backup" << 0 << "FrmBackUp";
    }
    void theToolbarOpensAsTheMenuDoes()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, item);
        QFETCH(int, shortcut);
        QFETCH(QString, window);
        TestShop shop(TestShop::Data::Demo);
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(QTest::qWaitForWindowActive(main));
        Item(main, item)->trigger();
        // TakeOpenWindow also deletes the window. Without that, the toolbar step would just bring
        // the one from the menu to the front and the comparison would prove nothing.
        const QString fromMenu = TakeOpenWindow(main, window);
        QVERIFY2(!fromMenu.isEmpty(), qPrintable(item));
        UseToolbar(main, index, key);
        QCOMPARE(TakeOpenWindow(main, window), fromMenu);
        if (shortcut != 0) {
            // After a modal window is deleted, the main window may take a moment to become active
            // again, and the shortcut would be lost before that. Hence the repeated wait.
            QTRY_VERIFY(QTest::qWaitForWindowActive(main));
            QTest::keyClick(main, Qt::Key(shortcut));
            QCOMPARE(TakeOpenWindow(main, window), fromMenu);
        }
        QCOMPARE(shop.programEnds, 0);
    }

    void theCounterKeysOpenTheirWindows_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("window");
        QTest::newRow("F3") << int(Qt::Key_F3) << "FrmChuZu";
        QTest::newRow("F4") << int(Qt::Key_F4) << "FrmGuiHuan";
    }

    void theCounterKeysOpenTheirWindows()
    {
        QFETCH(int, key);
        QFETCH(QString, window);
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key(key));
        const QList<QWidget *> opened = WindowsNamed(window);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first()->windowModality(), Qt::ApplicationModal);
        QCOMPARE(shop.programEnds, 0);
    }

    void f6RegistersAMemberBesideTheMainWindow()
    {
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_F6);
        const QList<QWidget *> opened = WindowsNamed(QStringLiteral("FrmTjHuiyuan"));
        QCOMPARE(opened.size(), 1);
        // F6 is the shortcut of the menu item TjHuiyuan, so the window opens non-modal as from the
        // menu, not modal as from toolbar button 4.
        QCOMPARE(opened.first()->windowModality(), Qt::NonModal);
        delete opened.first();
    }

    void f1OpensTheHelp()
    {
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(QTest::qWaitForWindowActive(main));
        PressKey(main, Qt::Key_F1);
        // The test shop has no help file: the clerk is told where it was looked for.
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        // The check is for the file name alone, so it does not depend on the folder that the
        // message gives.
        QVERIFY(shop.messages.last().text.contains(QStringLiteral("help.chm")));
    }
};

// The classes with Q_OBJECT are defined in this source file and not in a header, so the generated
// moc code has to be included after them; without it the program would not link.
REGISTER_TEST(TestMainWindow)
#include "tst_mainwindow.moc"
