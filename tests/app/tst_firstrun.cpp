#include "FrmLogin.h"
#include "FrmShouCi.h"
#include "MDIMain.h"
#include "appwindows.h"
#include "drivers.h"
#include "filedialog.h"
#include "passwords.h"
#include "places.h"
#include "singleinstance.h"
#include "testmain.h"
#include "testshop.h"
#include "windowopener.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <functional>

// The first start of an installed program: no database in its data folder yet.
class TestFirstRun : public QObject
{
    Q_OBJECT

    // A shop of an installed program whose database is not made yet.
    struct InstalledShop : TestShop
    {
        InstalledShop()
        {
            SetPortableForTesting(false);
            QFile::remove(databasePath());
        }
    };

    // Acts on the first-run window once the login's start shows it, modal.
    static void whenFirstRunShows(const std::function<void(Driver &)> &act)
    {
        QTimer::singleShot(0, [act] {
            auto *window = qobject_cast<FrmShouCi *>(QApplication::activeModalWidget());
            if (!window) {
                QFAIL("the first-run window did not show");
                return;
            }
            Driver clerk(*window);
            try {
                act(clerk);
            } catch (const ControlFailure &) {
            }
            // A test that went wrong must not leave the start waiting for ever.
            if (window->isVisible())
                window->reject();
        });
    }

    static void typeNewShop(Driver &clerk, const QString &account, const QString &password, const QString &again)
    {
        clerk.retype("TxtZhangHao", account);
        clerk.type("TxtMiMa", password);
        clerk.type("TxtQueRen", again);
    }

private slots:
    void initTestCase() { WindowOpener::SetBlocking(false); }
    void cleanup() { DeleteAllWindows(); }

    void newShopThenLogin_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::newRow("empty shop") << false;
        QTest::newRow("demo data") << true;
    }

    void newShopThenLogin()
    {
        QFETCH(bool, demo);
        InstalledShop shop;
        whenFirstRunShows([demo](Driver &clerk) {
            QCOMPARE(clerk.find<QLineEdit>("TxtZhangHao")->selectedText(), QStringLiteral("admin"));
            typeNewShop(clerk, QStringLiteral("店长"), QStringLiteral("开门 大吉"), QStringLiteral("开门 大吉"));
            if (demo)
                clerk.press("CheckShiLi", Qt::Key_Space);
            clerk.press("TxtQueRen", Qt::Key_Return);
        });
        FrmLogin login;
        QVERIFY(login.started());
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(shop.rows(QStringLiteral("select 编号, 管理帐号, 管理权限 from 管理员")),
                 QStringList{QStringLiteral("1|店长|管理员")});
        QVERIFY(VerifyPassword(QStringLiteral("开门 大吉"),
                               shop.scalar(QStringLiteral("select 管理密码 from 管理员")).toString()));
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 碟片")).toInt() > 0, demo);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 会员类型")).toInt() > 0, demo);

        // The login comes with the new account filled in, waiting for the password.
        login.show();
        Driver clerk(login);
        QCOMPARE(clerk.find<QLineEdit>("txtUserName")->text(), QStringLiteral("店长"));
        QCOMPARE(login.focusWidget(), clerk.find<QLineEdit>("txtPassword"));
        clerk.type("txtPassword", QStringLiteral("开门 大吉"));
        clerk.press("txtPassword", Qt::Key_Return);
        QCOMPARE(OpenWindows<MDIMain>().size(), 1);
    }

    // Refused before anything is written; the focus goes to the box to mend.
    void newShopRefusals_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("box");
        QTest::newRow("no account") << "" << "pw" << "pw" << "请输入管理员帐号！" << "TxtZhangHao";
        QTest::newRow("account with a space around") << " boss" << "pw" << "pw" << "帐号的前后不能有空格" << "TxtZhangHao";
        QTest::newRow("no password") << "boss" << "" << "" << "请输入密码！" << "TxtMiMa";
        QTest::newRow("password once only") << "boss" << "pw" << "" << "请再次输入密码！" << "TxtQueRen";
        QTest::newRow("passwords differ") << "boss" << "pw" << "pW" << "两次输入的密码不同,请重新输入！" << "TxtQueRen";
        QTest::newRow("password with a space around")
            << "boss" << "pw " << "pw " << "密码的前后不能有空格" << "TxtMiMa";
    }

    void newShopRefusals()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, message);
        QFETCH(QString, box);
        InstalledShop shop;
        FrmShouCi window;
        window.show();
        Driver clerk(window);
        typeNewShop(clerk, account, password, again);
        clerk.click("CmdOK");
        QCOMPARE(shop.messages.texts(), QStringList{message});
        QCOMPARE(shop.messages.last().title, QStringLiteral("首次使用"));
        QCOMPARE(window.focusWidget(), clerk.find<QLineEdit>(box));
        QVERIFY(window.isVisible());
        QVERIFY(!QFile::exists(shop.databasePath()));
    }

    // Alt+B, the file's name, Enter: the backup becomes the shop's database, with
    // the accounts it holds, and the login asks who logs in.
    void restoreFromABackupByKeyboard()
    {
        const TestShop demoShop(TestShop::Data::Demo);
        const QString backup = QDir(demoShop.folder()).filePath(QStringLiteral("备份 文件.mdb"));
        QVERIFY(QFile::copy(demoShop.databasePath(), backup));
        const int discs = demoShop.scalar(QStringLiteral("select count(*) from 碟片")).toInt();
        QVERIFY(discs > 0);

        InstalledShop shop;
        whenFirstRunShows([backup](Driver &clerk) {
            QVERIFY(QTest::qWaitForWindowActive(&clerk.window()));
            PressKey(nullptr, Qt::Key_B, Qt::AltModifier);
            QTRY_VERIFY(!clerk.find<QGroupBox>("Frame1")->isEnabled());
            QTRY_COMPARE(QApplication::focusWidget(), clerk.find<QLineEdit>("TxtBeiFen"));
            TypeText(QApplication::focusWidget(), backup);
            PressKey(nullptr, Qt::Key_Return);
        });
        FrmLogin login;
        QVERIFY(login.started());
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 碟片")).toInt(), discs);
        QCOMPARE(shop.rows(QStringLiteral("select 管理帐号 from 管理员")), QStringList{QStringLiteral("admin")});
        QVERIFY(Driver(login).find<QLineEdit>("txtUserName")->text().isEmpty());
        // Nothing was made aside that is left behind.
        QCOMPARE(QDir(DatabaseFolder()).entryList(QDir::Files), QStringList{QStringLiteral("Data.mdb")}
                                                                     << QStringLiteral("Data.mdb.lock"));
    }

    // The restore's own checks: a file that is not a database of this program is refused.
    void restoreRefusesAForeignFile()
    {
        InstalledShop shop;
        const QString foreign = shop.folder() + QStringLiteral("/笔记.mdb");
        QFile file(foreign);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("这不是数据库");
        file.close();

        FrmShouCi window;
        window.show();
        Driver clerk(window);
        clerk.click("OptionHuiFu");
        FileDialog::setNextFileName(foreign);
        clerk.click("CmdLiuLan");
        QCOMPARE(clerk.find<QLineEdit>("TxtBeiFen")->text(), foreign);
        clerk.click("CmdOK");
        QCOMPARE(shop.messages.count(), 1);
        QVERIFY(shop.messages.last().text.endsWith(QStringLiteral("，数据库没有还原。")));
        QVERIFY(window.isVisible());
        QVERIFY(!QFile::exists(shop.databasePath()));
        QCOMPARE(QDir(DatabaseFolder()).entryList(QDir::Files), QStringList());

        clerk.retype("TxtBeiFen", QString());
        clerk.click("CmdOK");
        QCOMPARE(shop.messages.last().text, QStringLiteral("请选择备份文件！"));
    }

    // Esc ends the program without a database; the data folder holds the lock of this
    // copy, so a second start meanwhile is still refused.
    void cancelEndsTheProgram()
    {
        InstalledShop shop;
        QVERIFY(QDir(DatabaseFolder()).removeRecursively());
        whenFirstRunShows([](Driver &clerk) { PressKey(&clerk.window(), Qt::Key_Escape); });
        FrmLogin login;
        QVERIFY(!login.started());
        QCOMPARE(shop.programEnds, 1);
        QVERIFY(shop.messages.isEmpty());
        QVERIFY(!QFile::exists(shop.databasePath()));
        QVERIFY(QFile::exists(InstanceLockPath()));
    }

    // Beside the program the database comes with it: its absence is a broken install.
    void portableKeepsTheMessage()
    {
        TestShop shop;
        SetPortableForTesting(true);
        QVERIFY(QFile::remove(shop.databasePath()));
        FrmLogin login;
        QVERIFY(!login.started());
        QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("数据库不存在请重新安装程序")});
        QVERIFY(!qobject_cast<FrmShouCi *>(QApplication::activeModalWidget()));
    }
};

REGISTER_TEST(TestFirstRun)
#include "tst_firstrun.moc"
