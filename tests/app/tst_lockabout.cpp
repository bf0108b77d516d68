/*
 * Drives the lock screen and the about box through their widgets and judges them by what a user
 * would notice: message boxes, visible windows and enabled buttons. Each lock test creates a
 * TestShop, logs in, brings up the lock, then tries passwords or presses on other windows. The
 * shop records message boxes, so a running count shows whether a step added one. WindowOpener is
 * set to non-blocking first, so a test can go on while a modal window is open, and the windows
 * left over are deleted after each test.
 */
#include "FrmAbout.h"
#include "FrmChuZu.h"
#include "FrmTjHuiyuan.h"
#include "FrmSuoDing.h"
#include "MDIMain.h"
#include "appinfo.h"
#include "appwindows.h"
#include "busywait.h"
#include "drivers.h"
#include "otherprogram.h"
#include "passwords.h"
#include "session.h"
#include "testmain.h"
#include "testshop.h"
#include "windowopener.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

class TestLockAbout : public QObject
{
    Q_OBJECT

    static FrmSuoDing *lock(MDIMain *main)
    {
        // Gives null when the action opened no lock, since value(0) on an empty list returns a
        // default pointer.
        Driver(*main).trigger("suoding");
        return OpenWindows<FrmSuoDing>().value(0);
    }

    // Only submits the password. Whether the lock gave way is for the caller to check, so right
    // and wrong passwords go through the same steps.
    static void unlockWith(FrmSuoDing *screen, const QString &password)
    {
        Driver clerk(*screen);
        clerk.retype("txtPassword", password);
        clerk.click("cmdOK");
    }

    // A press through the accessibility bus, which modality does not stop.
    static void press(QObject *control)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        // QFAIL marks the test as failed but by default returns only from this helper; the calling
        // test runs on with its next line.
        if (!face || !face->actionInterface())
            QFAIL("no accessible press");
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    // The toolbar's button of the rent window, and its menu item, as an accessibility
    // client finds and presses them.
    static QObject *rentButton(MDIMain *main)
    {
        auto *toolbar = main->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
        // The toolbar makes its own widget for an action, so the button is looked up through the
        // action. An action that is not on the bar gives null, which press() reports as a failure.
        return toolbar->widgetForAction(main->findChild<QAction *>(QStringLiteral("Toolbar1_Button6")));
    }
    static void pressItem(MDIMain *main)
    {
        // The menu is asked for its accessible children without being opened; each child's
        // object() is compared with the Chuzu action. When none matches, nothing is pressed and
        // nothing fails, so callers must check the effect.
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(main->findChild<QMenu *>(QStringLiteral("GYGL")));
        for (int i = 0; i < menu->childCount(); ++i) {
            if (menu->child(i)->object() == main->findChild<QAction *>(QStringLiteral("Chuzu")))
                menu->child(i)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
    }

    // boxes is the total recorded so far, not the number added by the last step: a second refusal
    // in one test is checked with 2. The count comes first so that, with boxes at least 1, an
    // empty list returns here before last() is called.
    static void checkRefusal(const TestShop &shop, int boxes)
    {
        QCOMPARE(shop.messages.count(), boxes);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, QStringLiteral("登陆提示"));
        QCOMPARE(shop.messages.last().text, QStringLiteral(" 你输入的密码错误！"));
    }

private slots:
    void initTestCase() { WindowOpener::SetBlocking(false); }
    void cleanup() { DeleteAllWindows(); }

    void theLockScreen()
    {
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        FrmSuoDing *screen = lock(main);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("系统锁定"));
        QCOMPARE(screen->windowModality(), Qt::ApplicationModal);
        // Together with the next two checks this leaves the title bar without any button that
        // could close or hide the lock. Equal minimum and maximum sizes mean it cannot be resized
        // either.
        QVERIFY(!(screen->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(screen->windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(!(screen->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(screen->minimumSize(), screen->maximumSize());
        auto *box = Driver(*screen).find<QLineEdit>("txtPassword");
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        // The buddy link is what lets the label's access key move the focus into the password box.
        QCOMPARE(Driver(*screen).find<QLabel>("lblLabels_1")->buddy(), box);
        QVERIFY(Driver(*screen).find<QPushButton>("cmdOK")->isDefault());
    }

    void onlyTheLoginPasswordUnlocks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("unlocks");
        // An empty stored column means the account gets the hash of counter; any other value is
        // written to the table as clear text and is also the login password.
        QTest::newRow("right") << "" << "counter" << true;
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("trailing space") << "" << "counter " << false;
        QTest::newRow("leading space") << "" << " counter" << false;
        QTest::newRow("other case") << "" << "Counter" << false;
        QTest::newRow("clear text, exact") << "Old Pw" << "Old Pw" << true;
        QTest::newRow("clear text, other case") << "Old Pw" << "old pw" << false;
    }

    void onlyTheLoginPasswordUnlocks()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, unlocks);
        TestShop shop;
        // For the row "right" the login password is counter and the table gets its hash; for
        // "clear text, exact" both are Old Pw. Since a clear text password is replaced by its hash
        // at login, the last two rows check that the lock still accepts exactly the text that was
        // typed at login.
        const QString password = stored.isEmpty() ? QStringLiteral("counter") : stored;
        shop.exec(QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values ('clerk', ?, '普通员工')"),
                  {stored.isEmpty() ? HashPassword(password) : stored});
        MDIMain *main = LogIn(QStringLiteral("clerk"), password);
        QVERIFY(main);
        // QPointer turns null if the window is deleted. The checks after an unlock therefore
        // accept both outcomes, deleted or merely hidden, without touching a dead pointer.
        QPointer<FrmSuoDing> screen = lock(main);
        unlockWith(screen, typed);
        if (unlocks) {
            QVERIFY(shop.messages.isEmpty());
            QVERIFY(!screen || !screen->isVisible());
        } else {
            checkRefusal(shop, 1);
            QVERIFY(screen->isVisible());
            // The box is empty again: typing the right password after it unlocks.
            Driver clerk(*screen);
            QCOMPARE(clerk.find<QLineEdit>("txtPassword")->text(), QString());
            clerk.type("txtPassword", password);
            clerk.click("cmdOK");
            // Still the one box of the refusal: a successful unlock shows no message.
            QCOMPARE(shop.messages.count(), 1);
            QVERIFY(!screen || !screen->isVisible());
        }
    }

    void everyOtherWayOutIsRefused()
    {
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        FrmSuoDing *screen = lock(main);
        // No cancel button: Esc does nothing at all.
        PressKey(screen, Qt::Key_Escape);
        QVERIFY(shop.messages.isEmpty());
        QVERIFY(screen->isVisible());
        // close() returns false when the window refuses its close event. The password box is empty
        // here, so the attempt is answered like a wrong password, with the first refusal box.
        QVERIFY(!screen->close());
        checkRefusal(shop, 1);
        QVERIFY(screen->isVisible());

        // The program's end: the main window refuses without asking, the lock screen
        // with its box.
        QVERIFY(!main->close());
        QCOMPARE(shop.messages.count(), 1);
        // The total goes from 1 to 2: the whole sweep over all windows brings one more box, the
        // lock's own.
        QApplication::closeAllWindows();
        QVERIFY(main->isVisible());
        QVERIFY(screen->isVisible());
        checkRefusal(shop, 2);

        // With the right password typed, closing the window unlocks too.
        Driver(*screen).type("txtPassword", QStringLiteral("secret"));
        QVERIFY(screen->close());
        QCOMPARE(shop.messages.count(), 2);
        // Lets pending deletions happen before asking whether a lock is still open. screen is a
        // plain pointer in this test, so it must not be used from here on.
        FlushDeletes();
        QVERIFY(!WindowOpener::IsOpen<FrmSuoDing>());
        // close() is false again, but for another reason: the main window now shows its exit
        // question, which it did not do under the lock.
        QVERIFY(!main->close());
        QCOMPARE(shop.messages.last().text, QStringLiteral("你确定要退出吗？"));
    }

    // Nothing behind the lock acts, not even pressed through the accessibility bus;
    // unlocked, the same presses act again.
    void nothingBehindTheLockActs()
    {
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        // Opened before the lock, so that there is a second window besides the main one whose
        // buttons could be pressed behind it.
        Driver(*main).trigger("TjHuiyuan");
        QPointer<FrmTjHuiyuan> beside = WindowOpener::Instance<FrmTjHuiyuan>().data();
        QVERIFY(beside && beside->isVisible());
        QPointer<FrmSuoDing> screen = lock(main);

        // A button pressed this way goes down and clicks a moment later; refused, it
        // never goes down.
        auto *rent = qobject_cast<QAbstractButton *>(rentButton(main));
        auto *add = Driver(*beside).find<QAbstractButton>("Command1");
        press(rent);
        press(add);
        QVERIFY(!rent->isDown());
        QVERIFY(!add->isDown());
        pressItem(main);
        // Checked at once, without waiting, because a menu item acts within the press itself,
        // unlike a button.
        QVERIFY(!WindowOpener::IsOpen<FrmChuZu>());
        QVERIFY(shop.messages.isEmpty());
        // The lock has to keep working while the other windows refuse, otherwise nobody could
        // unlock.
        QVERIFY(screen->isEnabled());
        QVERIFY(Driver(*screen).find("cmdOK")->isEnabled());

        unlockWith(screen, QStringLiteral("secret"));
        QVERIFY(!screen || !screen->isVisible());
        press(add);
        // The same press that was refused above now runs the button's code, which complains about
        // the missing member name. This proves that the earlier silence came from the lock and not
        // from a press that missed. The click comes after the press, hence the retrying check.
        QTRY_COMPARE(shop.messages.texts(), QStringList{QStringLiteral("请输入会员姓名")});
        press(rent);
        QTRY_VERIFY(WindowOpener::IsOpen<FrmChuZu>());
        // The rent window must be gone before the menu item is tried, or the last check would be
        // met by the window the toolbar button opened.
        delete WindowOpener::Instance<FrmChuZu>().data();
        pressItem(main);
        QVERIFY(WindowOpener::IsOpen<FrmChuZu>());
    }

    // Locked while a window waits for another program that holds the file: the lock
    // holds over the waiting box too, and what the load leaves is there once unlocked.
    void theLockHoldsWhileAWindowIsLoading()
    {
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        OtherProgram other(shop);
        // A second program takes the exclusive database lock, so loading the rent window has to
        // wait.
        other.run("begin exclusive");
        QPointer<FrmSuoDing> screen;
        QPointer<QProgressDialog> waiting;
        QTimer poll;
        poll.setInterval(10);
        // Runs while the trigger of Chuzu below is still waiting, so the timer must be started
        // before that call. It looks every 10 ms for a visible progress box and then acts once;
        // the results stay in the two pointers of the test.
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QProgressDialog *>(window); box && box->isVisible())
                    waiting = box;
            }
            if (!waiting)
                return;
            poll.stop();
            // The waiting box is modal: the lock comes through the accessibility bus.
            press(main->findChild<QToolBar *>(QStringLiteral("Toolbar1"))->widgetForAction(main->findChild<QAction *>(QStringLiteral("Toolbar1_Button15"))));
            screen = OpenWindows<FrmSuoDing>().value(0);
            // Without a lock the buttons of the waiting box are left alone, and the check on
            // screen after the wait fails.
            if (!screen)
                return;
            for (QPushButton *button : waiting->findChildren<QPushButton *>())
                press(button);
        });
        poll.start();
        QElapsedTimer waited;
        waited.start();
        Driver(*main).trigger("Chuzu");
        // 取消 could not be pressed: the wait ran its time.
        QVERIFY2(waited.elapsed() >= BusyWaitMs - 100, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(screen && screen->isVisible());
        QVERIFY(!WindowOpener::IsOpen<FrmChuZu>());
        QCOMPARE(shop.messages.texts(),
                 QStringList{QStringLiteral("错误描述：数据库正被其他程序使用，请稍后再试\r\n错误代码：5")});
        QCOMPARE(shop.programEnds, 0);
        // Still disabled while locked. After unlocking it must be enabled again, and the main
        // window must repaint, or the second trigger of Chuzu would do nothing.
        QVERIFY(!main->findChild<QAction *>(QStringLiteral("Chuzu"))->isEnabled());

        // Releases the database, so the next load can succeed.
        other.run("rollback");
        unlockWith(screen, QStringLiteral("secret"));
        QVERIFY(!screen || !screen->isVisible());
        QVERIFY(main->updatesEnabled());
        QVERIFY(main->findChild<QAction *>(QStringLiteral("Chuzu"))->isEnabled());
        Driver(*main).trigger("Chuzu");
        QVERIFY(WindowOpener::IsOpen<FrmChuZu>());
    }

    void afterANewLoginOnlyTheNewPasswordUnlocks()
    {
        TestShop shop;
        shop.exec(QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values ('clerk', ?, '普通员工')"),
                  {HashPassword(QStringLiteral("counter"))});
        MDIMain *first = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        // The answer is set before the action runs, because the question comes up while the action
        // is being handled.
        shop.messages.answer(MessageBox::Answer::Yes);
        Driver(*first).trigger("zhuxiao");
        TypeLogin(*OpenWindows<FrmLogin>().first(), QStringLiteral("clerk"), QStringLiteral("counter"));
        FlushDeletes();
        MDIMain *second = OpenWindows<MDIMain>().value(0);
        QVERIFY(second);
        // Drops the boxes of logging out, so that checkRefusal below can count from 1.
        shop.messages.clear();

        QPointer<FrmSuoDing> screen = lock(second);
        // The first user's password: it would unlock if the lock still went by the earlier login.
        unlockWith(screen, QStringLiteral("secret"));
        checkRefusal(shop, 1);
        QVERIFY(screen->isVisible());
        unlockWith(screen, QStringLiteral("counter"));
        QCOMPARE(shop.messages.count(), 1);
        QVERIFY(!screen || !screen->isVisible());
    }

    // A password changed during the run does not change what unlocks.
    void thePasswordOfLoginTimeUnlocks()
    {
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        // Written straight to the table, behind the running program. That "changed" is then
        // refused and "secret" accepted shows that the lock compares with what the session kept at
        // login, not with the table.
        shop.exec(QStringLiteral("update 管理员 set 管理密码 = ? where 管理帐号 = 'admin'"),
                  {HashPassword(QStringLiteral("changed"))});
        QPointer<FrmSuoDing> screen = lock(main);
        unlockWith(screen, QStringLiteral("changed"));
        checkRefusal(shop, 1);
        unlockWith(screen, QStringLiteral("secret"));
        QCOMPARE(shop.messages.count(), 1);
        QVERIFY(!screen || !screen->isVisible());
    }

    void theAboutBox()
    {
        TestShop shop;
        // Built directly, without a login or a main window, so its contents are shown not to
        // depend on either.
        FrmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("关于： ") + ApplicationTitle());
        QVERIFY(!ApplicationTitle().isEmpty());
        QCOMPARE(Driver(about).find<QLabel>("lblVersion")->text(), QStringLiteral("版    本：  1.0.0"));
        auto *title = Driver(about).find<QLabel>("lblTitle");
        QCOMPARE(title->text(), ApplicationTitle());
        QCOMPARE(title->font().family(), QStringLiteral("宋体"));
        QCOMPARE(title->font().pointSize(), 12);
        QVERIFY(!Driver(about).find<QLabel>("picIcon")->pixmap().isNull());
        QVERIFY(Driver(about).find<QPushButton>("cmdOK")->isDefault());
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QVERIFY(shop.messages.isEmpty());
    }

    void theAboutBoxClosesWith_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("click") << 0;
    }

    void theAboutBoxClosesWith()
    {
        QFETCH(int, key);
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        Driver(*main).trigger("about");
        FrmAbout *about = OpenWindows<FrmAbout>().value(0);
        QVERIFY(about);
        QCOMPARE(about->windowModality(), Qt::ApplicationModal);
        // 0 stands for no key: the "click" row presses the button instead.
        if (key)
            PressKey(about, Qt::Key(key));
        else
            Driver(*about).click("cmdOK");
        QVERIFY(OpenWindows<FrmAbout>().isEmpty());
        QVERIFY(shop.messages.isEmpty());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing.
REGISTER_TEST(TestLockAbout)
#include "tst_lockabout.moc"
