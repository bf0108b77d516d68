#include "FrmXgPwd.h"

#include "drivers.h"
#include "passwords.h"
#include "session.h"
#include "shownboxes.h"
#include "testmain.h"
#include "testshop.h"
#include "staffaccounts.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// What a successful login records.
void logIn(const TestShop &shop, const QString &name)
{
    CurrentAccount = name;
    CurrentRole = shop.scalar(QStringLiteral("select 管理权限 from 管理员 where 管理帐号 = ?"), {name}).toString();
    CurrentPassword = storedPassword(shop, name);
}

class Password
{
public:
    Password() { window.show(); }

    QLineEdit *box(const char *name) const { return clerk.find<QLineEdit>(name); }

    QString shownName() const { return clerk.find<QLabel>("Label5")->text(); }

    // Replaces the box's text: select all, delete, type.
    void type(const char *name, const QString &text) const { clerk.retype(name, text); }

    void fill(const QString &old, const QString &fresh, const QString &repeat) const
    {
        type("TxtPwd", old);
        type("TxtNPwd", fresh);
        type("TxtRPwd", repeat);
    }

    void change() const { clerk.click("Command1"); }

    FrmXgPwd window;
    Driver clerk{window};
};

void expectOneWarning(const TestShop &shop, const QString &text)
{
    QCOMPARE(shop.messages.shown(), QList{Box(MessageBox::Icon::Warning, QStringLiteral("系统提示"), text)});
    QCOMPARE(shop.messages.last().buttons, MessageBox::Buttons::Ok);
}

}

class TestPassword : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        CurrentAccount.clear();
        CurrentRole.clear();
        CurrentPassword.clear();
    }

    void theWindowShowsTheLoggedInAccount()
    {
        TestShop shop;
        addStaff(shop);
        logIn(shop, QStringLiteral("zhang"));
        Password password;
        QCOMPARE(password.window.windowTitle(), QStringLiteral("修改密码"));
        QCOMPARE(password.shownName(), QStringLiteral("zhang"));
        for (const char *name : {"TxtPwd", "TxtNPwd", "TxtRPwd"}) {
            QCOMPARE(password.box(name)->echoMode(), QLineEdit::Password);
            QVERIFY(password.box(name)->text().isEmpty());
        }
        for (const char *label : {"Label1", "Label2", "Label3"})
            QVERIFY(password.clerk.find<QLabel>(label)->buddy());
        QVERIFY(password.clerk.find<QPushButton>("Command1")->isDefault());
        QVERIFY(shop.messages.isEmpty());
    }

    void checksComeInOrder_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("startIn");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("all empty") << "" << "" << "" << "TxtRPwd" << "请输入原密码！" << "TxtPwd";
        QTest::newRow("old empty") << "" << "n" << "n" << "TxtRPwd" << "请输入原密码！" << "TxtPwd";
        QTest::newRow("new empty") << ZhangPassword << "" << "n" << "TxtRPwd" << "请输入新密码！" << "TxtNPwd";
        QTest::newRow("repeat empty") << ZhangPassword << "n" << "" << "TxtPwd" << "请再次输入新密码！" << "TxtRPwd";
        QTest::newRow("repeat differs in case")
            << ZhangPassword << "New" << "new" << "TxtNPwd" << "两次输入的密码不同,请重新输入！" << "TxtNPwd";
        QTest::newRow("old wrong") << "wrong" << "n" << "n" << "TxtNPwd" << "请输入正确的原密码！" << "TxtNPwd";
        QTest::newRow("old in other case") << "ZHANG'PW%" << "n" << "n" << "TxtPwd" << "请输入正确的原密码！" << "TxtPwd";
        QTest::newRow("old with a space") << ZhangPassword + QLatin1Char(' ') << "n" << "n" << "TxtRPwd"
                                          << "请输入正确的原密码！" << "TxtRPwd";
        QTest::newRow("old is sql text") << "' or '1'='1" << "n" << "n" << "TxtRPwd" << "请输入正确的原密码！" << "TxtRPwd";
        // The login removes spaces around a password and cannot take an apostrophe.
        QTest::newRow("new with a space before") << ZhangPassword << " n" << " n" << "TxtPwd" << "新密码的前后不能有空格"
                                                 << "TxtNPwd";
        QTest::newRow("new of spaces only") << ZhangPassword << "  " << "  " << "TxtPwd" << "新密码的前后不能有空格"
                                            << "TxtNPwd";
        QTest::newRow("new with an apostrophe") << ZhangPassword << "it's" << "it's" << "TxtRPwd"
                                                << "新密码中不能有单引号（'）" << "TxtNPwd";
    }
    void checksComeInOrder()
    {
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, repeat);
        QFETCH(QString, startIn);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestShop shop;
        addStaff(shop);
        logIn(shop, QStringLiteral("zhang"));
        const QString stored = CurrentPassword;
        Password password;
        password.fill(old, fresh, repeat);
        QLineEdit *start = password.box(startIn.toLatin1().constData());
        start->setFocus();
        PressKey(start, Qt::Key_Return);
        expectOneWarning(shop, message);
        QCOMPARE(password.window.focusWidget(), password.box(focus.toLatin1().constData()));
        QCOMPARE(storedPassword(shop, QStringLiteral("zhang")), stored);
        QVERIFY(password.window.isVisible());
        QCOMPARE(password.box("TxtPwd")->text(), old);
        QCOMPARE(password.box("TxtNPwd")->text(), fresh);
        QCOMPARE(password.box("TxtRPwd")->text(), repeat);
    }

    void aChangeStoresTheNewPasswordHashed_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::newRow("hashed before") << "zhang" << ZhangPassword << "n3w\"%_";
        QTest::newRow("legacy clear text") << "li" << LiPassword << "新密码 2";
        QTest::newRow("quotes and wildcards in the name") << "o'ne%_l" << "x' or '1'='1" << "\"; drop table 管理员; --";
    }
    void aChangeStoresTheNewPasswordHashed()
    {
        QFETCH(QString, account);
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        TestShop shop;
        addStaff(shop);
        shop.exec(QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values (?, ?, ?)"),
                  {QStringLiteral("o'ne%_l"), HashPassword(QStringLiteral("x' or '1'='1")), RoleStaff});
        const QString others = QStringLiteral("select * from 管理员 where 管理帐号 <> ? order by 编号");
        const QStringList otherRows = shop.rows(others, {account});
        logIn(shop, account);
        const QString atLogin = CurrentPassword;
        Password password;
        QCOMPARE(password.shownName(), account);
        password.fill(old, fresh, fresh);
        password.change();
        expectOneWarning(shop, QStringLiteral("密码修改成功！"));

        const QString stored = storedPassword(shop, account);
        QVERIFY(stored.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(!stored.contains(fresh));
        QVERIFY(VerifyPassword(fresh, stored));
        QVERIFY(!VerifyPassword(old, stored));
        QCOMPARE(shop.rows(others, {account}), otherRows);
        QVERIFY(password.window.isVisible());
        QCOMPARE(password.box("TxtPwd")->text(), old);
        QCOMPARE(password.box("TxtNPwd")->text(), fresh);

        // The lock screen checks the value read at login until the next login.
        QCOMPARE(CurrentPassword, atLogin);
        QVERIFY(VerifyPassword(old, CurrentPassword));
        QCOMPARE(CurrentAccount, account);

        // The same boxes again: the old password no longer matches.
        shop.messages.clear();
        password.change();
        expectOneWarning(shop, QStringLiteral("请输入正确的原密码！"));
        QCOMPARE(storedPassword(shop, account), stored);

        // The new one does.
        shop.messages.clear();
        const QString again = QStringLiteral("again pw");
        password.fill(fresh, again, again);
        password.change();
        expectOneWarning(shop, QStringLiteral("密码修改成功！"));
        QVERIFY(VerifyPassword(again, storedPassword(shop, account)));
        for (const QString &text : shop.messages.texts())
            QVERIFY(!text.contains(fresh) && !text.contains(old) && !text.contains(again));
    }

    void theAccountGoneOrRenamedMeanwhileIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("deleted") << "delete from 管理员 where 管理帐号 = 'zhang'";
        QTest::newRow("renamed") << "update 管理员 set 管理帐号 = 'zhang2' where 管理帐号 = 'zhang'";
        QTest::newRow("renamed in case only") << "update 管理员 set 管理帐号 = 'Zhang' where 管理帐号 = 'zhang'";
    }
    void theAccountGoneOrRenamedMeanwhileIsRefused()
    {
        QFETCH(QString, change);
        TestShop shop;
        addStaff(shop);
        logIn(shop, QStringLiteral("zhang"));
        Password password;
        shop.exec(change);
        const QStringList before = shop.rows(QStringLiteral("select * from 管理员 order by 编号"));
        password.fill(ZhangPassword, QStringLiteral("n"), QStringLiteral("n"));
        password.change();
        expectOneWarning(shop, QStringLiteral("请输入正确的原密码！"));
        QCOMPARE(shop.rows(QStringLiteral("select * from 管理员 order by 编号")), before);
        QVERIFY(password.window.isVisible());
    }

    void aPasswordSetMeanwhileIsTheOneChecked()
    {
        TestShop shop;
        addStaff(shop);
        logIn(shop, QStringLiteral("zhang"));
        Password password;
        shop.exec(QStringLiteral("update 管理员 set 管理密码 = ? where 管理帐号 = 'zhang'"),
                  {HashPassword(QStringLiteral("set-by-admin"))});
        password.fill(ZhangPassword, QStringLiteral("n"), QStringLiteral("n"));
        password.change();
        expectOneWarning(shop, QStringLiteral("请输入正确的原密码！"));

        shop.messages.clear();
        password.type("TxtPwd", QStringLiteral("set-by-admin"));
        password.change();
        expectOneWarning(shop, QStringLiteral("密码修改成功！"));
        QVERIFY(VerifyPassword(QStringLiteral("n"), storedPassword(shop, QStringLiteral("zhang"))));
    }

    void exitClosesTheWindow()
    {
        TestShop shop;
        logIn(shop, QStringLiteral("admin"));
        Password password;
        password.clerk.click("Command2");
        QVERIFY(!password.window.isVisible());
        QVERIFY(shop.messages.isEmpty());
    }

    void aFailedLoadEndsTheProgram()
    {
        TestShop shop;
        shop.removeDatabase();
        FrmXgPwd window;
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().title, QStringLiteral("非法操作"));
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QCOMPARE(shop.programEnds, 1);
    }
};

REGISTER_TEST(TestPassword)
#include "tst_password.moc"
