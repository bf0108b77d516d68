/*
 * Tests the login window from its start checks to the main window it opens. FrmLogin examines the
 * database file and the instance lock while it is being constructed and reports the result through
 * started(), so a test prepares the TestShop first and spoils the file either before the window is
 * built, to fail the start, or after it, to fail the login. Accounts are then typed or set and
 * submitted. The outcome is read from the recorded message boxes, the count of program ends, the
 * open windows and the session values CurrentAccount, CurrentRole and CurrentPassword.
 */
#include "FrmLogin.h"
#include "MDIMain.h"
#include "appwindows.h"
#include "drivers.h"
#include "module1.h"
#include "otherprogram.h"
#include "passwords.h"
#include "session.h"
#include "singleinstance.h"
#include "shownboxes.h"
#include "testmain.h"
#include "testshop.h"
#include "windowopener.h"

#include <QFile>
#include <QSysInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QProcess>

class TestLogin : public QObject
{
    Q_OBJECT

    static QLineEdit *box(FrmLogin &login, const char *name)
    {
        return Driver(login).find<QLineEdit>(name);
    }

    // Compares the whole list of boxes, so it also fails when a second box appeared before or
    // after the expected one.
    static void checkWarning(const TestShop &shop, const QString &title, const QString &text)
    {
        QCOMPARE(shop.messages.shown(), QList{Box(MessageBox::Icon::Warning, title, text)});
        QCOMPARE(shop.messages.last().buttons, MessageBox::Buttons::Ok);
    }

private slots:
    void initTestCase() { WindowOpener::SetBlocking(false); }
    void cleanup() { DeleteAllWindows(); }

    void theWindowAsTheClerkSeesIt()
    {
        TestShop shop;
        FrmLogin login;
        // True only says that the start checks passed; nobody is logged in yet.
        QVERIFY(login.started());
        QCOMPARE(login.windowTitle(), QStringLiteral("登录"));
        QCOMPARE(box(login, "txtPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(Driver(login).find<QLabel>("lblLabels_0")->buddy(), box(login, "txtUserName"));
        QCOMPARE(Driver(login).find<QLabel>("lblLabels_1")->buddy(), box(login, "txtPassword"));
        QCOMPARE(Driver(login).find<QLabel>("Label2")->text(), QStringLiteral("澄屿音像制品租赁管理系统"));
        QVERIFY(Driver(login).find<QPushButton>("cmdOK")->isDefault());
        QVERIFY(shop.messages.isEmpty());
    }

    void accessKeysReachTheBoxes()
    {
        TestShop shop;
        FrmLogin login;
        login.show();
        // Access keys and QApplication::focusWidget() depend on the window being active, so the
        // test waits for that before pressing.
        QVERIFY(QTest::qWaitForWindowActive(&login));
        PressKey(&login, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), box(login, "txtPassword"));
        // Going to the password box and back shows that each key really moves the focus, whichever
        // box had it at first.
        PressKey(&login, Qt::Key_U, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), box(login, "txtUserName"));
    }

    void emptyBoxesAreAskedForInOrder_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        // The account comes first: with both boxes empty only its message appears, and the
        // password is asked for once an account is there.
        QTest::newRow("both empty") << "" << "" << "请输入你的帐号！" << "txtUserName";
        QTest::newRow("no account") << "" << "secret" << "请输入你的帐号！" << "txtUserName";
        QTest::newRow("no password") << "admin" << "" << "请输入你的密码！" << "txtPassword";
    }

    void emptyBoxesAreAskedForInOrder()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        TestShop shop;
        FrmLogin login;
        login.show();
        TypeLogin(login, account, password);
        checkWarning(shop, QStringLiteral("登陆提示"), text);
        // This is the window's own focus widget, which it remembers even when it is not the active
        // window. The null check protects the objectName() call on the next line.
        QVERIFY(login.focusWidget());
        QCOMPARE(login.focusWidget()->objectName(), focus);
        QVERIFY(login.isVisible());
        QVERIFY(OpenWindows<MDIMain>().isEmpty());
    }

    void spacesAroundTheValuesAreRemoved_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::newRow("account") << "  admin " << "secret";
        QTest::newRow("password") << "admin" << " secret  ";
        QTest::newRow("both") << " admin" << "secret ";
    }

    void spacesAroundTheValuesAreRemoved()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        TestShop shop;
        // LogIn returns the main window, or null when the login was refused, so tests can use its
        // result as the verdict.
        MDIMain *main = LogIn(account, password);
        QVERIFY(main);
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(CurrentAccount, QStringLiteral("admin"));
        QCOMPARE(CurrentRole, QStringLiteral("管理员"));
        // The session keeps the hash, not the typed password.
        QVERIFY(CurrentPassword.startsWith(QStringLiteral("$argon2id$")));
        QCOMPARE(main->Panel(1)->text(), QStringLiteral("管理员登陆"));
    }

    // Spaces inside a password belong to it.
    void spacesInsideAPasswordCount()
    {
        TestShop shop;
        shop.exec(QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values ('li', ?, '普通员工')"),
                  {HashPassword(QStringLiteral("a b"))});
        // Refused, because the stored password is "a b". The next line types " a b ": the outer
        // spaces are cut off, the inner one stays, and the result matches.
        QVERIFY(!LogIn(QStringLiteral("li"), QStringLiteral("ab")));
        QVERIFY(LogIn(QStringLiteral("li"), QStringLiteral(" a b ")));
    }

    void wrongLoginsAreRefused_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        // Spaces are not treated as an empty box: the account is looked up and refused like an
        // unknown one, instead of being asked for again.
        QTest::newRow("only spaces") << "   " << "secret";
        QTest::newRow("wrong password") << "admin" << "Secret";
        QTest::newRow("unknown account") << "root" << "secret";
        QTest::newRow("other letter case") << "Admin" << "secret";
        // Used as patterns, % and _dmin would both match admin. Their refusal shows that the name
        // is compared as plain text.
        QTest::newRow("percent") << "%" << "secret";
        QTest::newRow("underscore") << "_dmin" << "secret";
        QTest::newRow("sql text") << "admin\" or \"1\"=\"1" << "secret";
        QTest::newRow("sql comment") << "admin--" << "secret";
    }

    void wrongLoginsAreRefused()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        TestShop shop;
        FrmLogin login;
        login.show();
        TypeLogin(login, account, password);
        // A wrong password and an unknown account get the same text, so the message does not tell
        // which of the two was wrong.
        checkWarning(shop, QStringLiteral("登陆提示"), QStringLiteral(" 你输入的用户名或密码错误！"));
        QCOMPARE(login.focusWidget(), box(login, "txtUserName"));
        // The whole name is selected exactly as typed, spaces included, and the password stays in
        // its box, so the clerk can correct the name alone.
        QCOMPARE(box(login, "txtUserName")->selectedText(), account);
        QCOMPARE(box(login, "txtPassword")->text(), password);
        QVERIFY(login.isVisible());
        QVERIFY(OpenWindows<MDIMain>().isEmpty());
    }

    void aNewNameReplacesTheSelectedOne()
    {
        TestShop shop;
        FrmLogin login;
        login.show();
        TypeLogin(login, QStringLiteral("root"), QStringLiteral("secret"));
        // Typing replaces the selected root, so the box holds admin and not rootadmin. The
        // password from the first try is still there, and the click needs nothing more.
        Driver(login).type("txtUserName", QStringLiteral("admin"));
        QCOMPARE(box(login, "txtUserName")->text(), QStringLiteral("admin"));
        Driver(login).click("cmdOK");
        // The one box is from the refused root; the second try added none.
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(OpenWindows<MDIMain>().size(), 1);
        QVERIFY(!login.isVisible());
    }

    void anApostropheCannotBeTyped()
    {
        TestShop shop;
        FrmLogin login;
        login.show();
        // The apostrophes are dropped one by one as they are typed, and the other letters stay in
        // order: ad'min' becomes admin.
        Driver(login).type("txtUserName", QStringLiteral("ad'min'"));
        Driver(login).type("txtPassword", QStringLiteral("'sec'ret"));
        QCOMPARE(box(login, "txtUserName")->text(), QStringLiteral("admin"));
        QCOMPARE(box(login, "txtPassword")->text(), QStringLiteral("secret"));
        QVERIFY(shop.messages.isEmpty());
    }

    // Accounts whose names and passwords look like SQL or patterns log in as exactly
    // themselves; a pasted name (the filter sees keys only) is a value like any other.
    void oddAccountsLogInAsThemselves_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::newRow("quotes") << "o\"neil" << "p\"w";
        QTest::newRow("pattern signs") << "100%_x" << "%_%";
        QTest::newRow("sql text") << "x' or '1'='1" << "'; drop table 管理员; --";
    }

    void oddAccountsLogInAsThemselves()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        TestShop shop;
        shop.exec(QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values (?, ?, '普通员工')"),
                  {account, HashPassword(password)});
        FrmLogin login;
        login.show();
        // setText sends no key events, so it gets past the apostrophe filter as a paste would. The
        // row "sql text" needs this, as its name and password both contain apostrophes.
        box(login, "txtUserName")->setText(account);
        // The administrator's password is tried first. It has to fail, so a name that looks like a
        // condition cannot log in through another account's row.
        box(login, "txtPassword")->setText(QStringLiteral("secret"));
        Driver(login).click("cmdOK");
        QCOMPARE(shop.messages.count(), 1);
        box(login, "txtPassword")->setText(password);
        Driver(login).click("cmdOK");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(CurrentAccount, account);
        QCOMPARE(CurrentRole, QStringLiteral("普通员工"));
        // The shop's own admin plus the inserted account: the table is still there although one
        // password spells out a drop statement.
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 管理员")).toInt(), 2);
    }

    void aClearTextPasswordIsHashedAtItsFirstLogin()
    {
        TestShop shop;
        shop.exec(QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values ('wang', 'Old Pw', '普通员工')"));
        const QString stored = QStringLiteral("select 管理密码 from 管理员 where 管理帐号 = 'wang'");
        QVERIFY(!LogIn(QStringLiteral("wang"), QStringLiteral("old pw")));
        QCOMPARE(shop.messages.count(), 1);
        // A refused login must leave the stored text alone; only a successful one replaces it with
        // a hash.
        QCOMPARE(shop.scalar(stored).toString(), QStringLiteral("Old Pw"));

        MDIMain *main = LogIn(QStringLiteral("wang"), QStringLiteral("Old Pw"));
        QVERIFY(main);
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(CurrentAccount, QStringLiteral("wang"));
        QCOMPARE(main->Panel(1)->text(), QStringLiteral("普通员工登陆"));
        const QString hash = shop.scalar(stored).toString();
        QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(VerifyPassword(QStringLiteral("Old Pw"), hash));
        // The session has to take over the new hash, not the clear text it found in the table, as
        // the lock screen later goes by the password of this login.
        QCOMPARE(CurrentPassword, hash);
        DeleteAllWindows();
        QVERIFY(LogIn(QStringLiteral("wang"), QStringLiteral("Old Pw")));
        // The second login is checked against the hash and must not write the column again.
        QCOMPARE(shop.scalar(stored).toString(), hash);
    }

    // Only the administrator's role opens every menu; any other value a file may hold
    // gets a clerk's limits.
    void rolesFailClosed_data()
    {
        // A QVariant column lets the "no role" row bind a database NULL, which a QString column
        // could not express clearly.
        QTest::addColumn<QVariant>("role");
        QTest::addColumn<bool>("everything");
        QTest::addColumn<QString>("panel");
        QTest::newRow("管理员") << QVariant(RoleAdministrator) << true << "管理员登陆";
        QTest::newRow("普通员工") << QVariant(RoleStaff) << false << "普通员工登陆";
        QTest::newRow("no role") << QVariant() << false << "";
        QTest::newRow("empty") << QVariant(QString()) << false << "";
        QTest::newRow("unknown") << QVariant(QStringLiteral("临时")) << false << "";
        // Unlike typed names, the stored role is not trimmed: one extra space is enough to lose
        // the administrator's rights.
        QTest::newRow("管理员 with a space") << QVariant(QStringLiteral("管理员 ")) << false << "";
        QTest::newRow("in English") << QVariant(QStringLiteral("admin")) << false << "";
    }
    void rolesFailClosed()
    {
        QFETCH(QVariant, role);
        QFETCH(bool, everything);
        QFETCH(QString, panel);
        TestShop shop;
        shop.exec(QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values ('guest', ?, ?)"),
                  {HashPassword(QStringLiteral("pw")), role});
        MDIMain *main = LogIn(QStringLiteral("guest"), QStringLiteral("pw"));
        QVERIFY(main);
        // Only the two known roles are named in the panel; for any other value it stays empty.
        QCOMPARE(main->Panel(1)->text(), panel);
        QMenu *settings = main->findChild<QMenu *>(QStringLiteral("SheZhi"));
        // Collects the items inside the settings menu, the entry that opens that menu, and four
        // separate actions. Each must be enabled for the administrator and disabled for everyone
        // else, so the loop compares with everything instead of testing one direction.
        QList<QAction *> restricted = settings->actions();
        restricted << settings->menuAction() << main->findChild<QAction *>(QStringLiteral("YgGuanli"))
                   << main->findChild<QAction *>(QStringLiteral("DelShuju"))
                   << main->findChild<QAction *>(QStringLiteral("ShuJuJianCha"))
                   << main->findChild<QAction *>(QStringLiteral("ShuJuKuSheZhi"));
        for (QAction *item : restricted)
            QVERIFY2(item->isEnabled() == everything, qPrintable(item->objectName()));
        // The counterpart to the restricted list: backup stays open to every role.
        QVERIFY(main->findChild<QAction *>(QStringLiteral("backup"))->isEnabled());
    }

    // One plain message at the start, not a missing table at every login.
    void aDatabaseFileThatIsNotOursEndsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("statement");
        // content replaces the whole file, then statement, if there is one, is run on it. SQLite
        // accepts a file of zero length as a valid empty database, so this row cannot be caught by
        // an open error alone.
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("not a database") << QByteArray("这不是数据库\n").repeated(400) << "";
        // Has a table of the expected name but with other columns, so finding the name is not
        // enough.
        QTest::newRow("another program's database") << QByteArray() << "create table 管理员 (名字 text)";
        // Sets only the application id in the file and creates no tables, so the id alone must not
        // be accepted either.
        QTest::newRow("ours, damaged") << QByteArray() << "pragma application_id = 1129929292";
    }
    void aDatabaseFileThatIsNotOursEndsTheProgram()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, statement);
        TestShop shop;
        {
            // The inner block closes the file, which writes the bytes out before anything else
            // opens it.
            QFile file(shop.databasePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        if (!statement.isEmpty())
            shop.exec(statement);
        // Taken after the statement has run, so the comparison at the end covers only what the
        // login window did. A rejected file must stay byte for byte the same.
        const QByteArray before = [&] {
            QFile file(shop.databasePath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        FrmLogin login;
        QVERIFY(!login.started());
        checkWarning(shop, QStringLiteral("系统提示"), QStringLiteral("数据库文件已损坏或不是本系统的数据库"));
        QCOMPARE(shop.programEnds, 1);
        QFile file(shop.databasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void anUnreadableDatabaseKeepsTheLoginOpen()
    {
        TestShop shop;
        FrmLogin login;
        login.show();
        // Done after the window was built, so the start checks have already passed and the failure
        // hits the login query instead.
        shop.exec(QStringLiteral("alter table 管理员 rename to 旧管理员"));
        TypeLogin(login, QStringLiteral("admin"), QStringLiteral("secret"));
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QCOMPARE(shop.messages.last().title, QStringLiteral("非法操作"));
        QVERIFY(shop.messages.last().text.startsWith(QStringLiteral("错误描述：")));
        // An error during login is reported but does not end the program, unlike one found at the
        // start.
        QCOMPARE(shop.programEnds, 0);
        QVERIFY(login.isVisible());
        QVERIFY(OpenWindows<MDIMain>().isEmpty());

        shop.exec(QStringLiteral("alter table 旧管理员 rename to 管理员"));
        // Both boxes still hold their values, so once the table has its name back a click is
        // enough. The count stays at 1.
        Driver(login).click("cmdOK");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(OpenWindows<MDIMain>().size(), 1);
    }

    // Another program holds the file: the waiting box says so, 取消 gives the message,
    // the login stays for the next try.
    void aDatabaseHeldByAnotherProgramKeepsTheLoginOpen()
    {
        TestShop shop;
        FrmLogin login;
        login.show();
        OtherProgram other(shop);
        other.run("begin exclusive");
        QString waitingText;
        QTimer poll;
        poll.setInterval(10);
        // TypeLogin below does not return until the wait is over, so the box is handled from this
        // timer while that call is still running. The label is copied before the button is
        // clicked, because the box may be gone afterwards.
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QProgressDialog *>(window);
                if (!box || !box->isVisible())
                    continue;
                poll.stop();
                waitingText = box->labelText();
                // An ordinary mouse click works here, as no other modal window lies over the
                // waiting box.
                for (QPushButton *button : box->findChildren<QPushButton *>())
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        poll.start();
        TypeLogin(login, QStringLiteral("admin"), QStringLiteral("secret"));
        QCOMPARE(waitingText, QStringLiteral("数据库正被其他程序使用，正在等待其他程序用完……"));
        QCOMPARE(shop.messages.texts(),
                 QStringList{QStringLiteral("错误描述：数据库正被其他程序使用，请稍后再试\r\n错误代码：5")});
        QCOMPARE(shop.programEnds, 0);
        QVERIFY(login.isVisible());
        QVERIFY(OpenWindows<MDIMain>().isEmpty());

        // Ends the other program's hold; the same values then log in without a second message.
        other.run("rollback");
        Driver(login).click("cmdOK");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(OpenWindows<MDIMain>().size(), 1);
    }

    void aMissingDatabaseEndsTheProgram()
    {
        TestShop shop;
        QVERIFY(QFile::remove(shop.databasePath()));
        FrmLogin login;
        QVERIFY(!login.started());
        checkWarning(shop, QStringLiteral("系统提示"), QStringLiteral("数据库不存在请重新安装程序"));
        QCOMPARE(shop.programEnds, 1);
        // Opening a missing SQLite file normally creates it. A new empty file here would hide the
        // loss at the next start, so none may appear.
        QVERIFY(!QFile::exists(shop.databasePath()));
    }

    void aSecondCopyEndsAndLeavesTheFirst()
    {
        TestShop shop;
        // Beside the database, wherever the user's own folders are: every user who
        // starts the program on this database finds the lock.
        QCOMPARE(InstanceLockPath(), shop.folder() + QStringLiteral("/Data/Data.mdb.lock"));
        // One process plays both copies: this lock object is the running one, and the FrmLogin
        // below is the second start. tryLock(0) does not wait.
        QLockFile firstCopy(InstanceLockPath());
        QVERIFY(firstCopy.tryLock(0));
        FrmLogin login;
        QVERIFY(!login.started());
        checkWarning(shop, QStringLiteral("系统提示"), QStringLiteral("程序已启动"));
        QCOMPARE(shop.programEnds, 1);
        // The refused start must neither take over the lock nor remove its file, or a third start
        // would get through while the first copy is still running.
        QVERIFY(firstCopy.isLocked());
        QVERIFY(QFile::exists(InstanceLockPath()));
    }

    void aCrashedCopyDoesNotBlockTheNextStart()
    {
        TestShop shop;
        // A lock left by a process that is gone, as a crash leaves it.
        QProcess gone;
        // A short command is run to get a process id that was real and has ended. Waiting for it
        // to finish matters: while it still ran, the lock would count as held.
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        QFile stale(InstanceLockPath());
        QVERIFY(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written the way QLockFile lays out its file: process id, application name and host name,
        // one per line. The host name must be this machine's, because only then can QLockFile tell
        // from the id that the owner is gone.
        stale.write(QByteArray::number(pid) + "\n" + QCoreApplication::applicationName().toUtf8()
                    + "\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        stale.close();

        FrmLogin login;
        // The leftover file still exists when the window is built, so the start succeeds only if
        // the lock is recognised as stale and replaced.
        QVERIFY(login.started());
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(shop.programEnds, 0);
    }

    void cancelClosesTheWindow()
    {
        TestShop shop;
        FrmLogin login;
        login.show();
        Driver(login).click("cmdCancel");
        // Cancelling closes the window quietly: no main window and no message, even with both
        // boxes empty.
        QVERIFY(!login.isVisible());
        QVERIFY(OpenWindows<MDIMain>().isEmpty());
        QVERIFY(shop.messages.isEmpty());
    }
};

REGISTER_TEST(TestLogin)
#include "tst_login.moc"
