/*
 * Runs the same account names and passwords through three places that store them: adding staff,
 * editing staff and changing one's own password. Each row either expects a refusal, and then the
 * account table must be unchanged, or expects success, and then the same text must open the main
 * window from the login. The session variables and the open windows outlive a row, so cleanup()
 * resets both.
 */
#include "FrmXgPwd.h"
#include "FrmYgGuanLi.h"
#include "appinfo.h"
#include "appwindows.h"
#include "passwords.h"
#include "session.h"
#include "testmain.h"
#include "testshop.h"
#include "windowopener.h"

#include <QComboBox>
#include <QTableView>

namespace {

// Typed as a clerk types; what a keyboard without an input method cannot type is
// entered as the input method would.
void Type(QWidget &window, const char *box, const QString &text)
{
    // The box is looked up by object name. If it's missing, the check returns from this helper
    // only, and the test goes on with the failure recorded.
    auto *edit = window.findChild<QLineEdit *>(QLatin1String(box));
    QVERIFY2(edit, box);
    edit->clear();
    if (QString::fromLatin1(text.toLatin1()) == text)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

// As in Type(), a missing button is recorded as a failure but doesn't stop the calling test.
void Click(QWidget &window, const char *button)
{
    auto *push = window.findChild<QPushButton *>(QLatin1String(button));
    QVERIFY2(push, button);
    QTest::mouseClick(push, Qt::LeftButton);
}

void SelectAccount(FrmYgGuanLi &window, const QString &name)
{
    auto *grid = window.findChild<QTableView *>(QStringLiteral("DataGrid1"));
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        // Column 1 holds the account name. With no match the selection stays as it was.
        if (grid->model()->index(row, 1).data().toString() == name)
            grid->selectRow(row);
    }
}

}

// Every place that stores an account name or a password keeps the login's rule: what
// it stores logs in, and what the login could never match it refuses.
class TestAccountRule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowOpener::SetBlocking(false); }
    void cleanup()
    {
        // Runs after each row, also after a failed or early-returning one. The main window that a
        // successful login opens is still there at this point, and nothing else deletes it.
        DeleteAllWindows();
        CurrentAccount.clear();
        CurrentRole.clear();
        CurrentPassword.clear();
    }

    // An empty refusal marks a row whose values must be stored and then log in.
    void whatIsStoredLogsIn_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");
        struct Case
        {
            // Becomes the second half of the row's name, after the place.
            const char *tag;
            const char16_t *account;
            const char16_t *password;
            const char16_t *field; // the value refused, if any
            const char16_t *why;
        };
        // A refused case has just one bad value, so the expected message is unambiguous. The 11
        // cases make 11 rows each for adding and editing, and 7 for the password change, which
        // skips the four bad accounts: 29 in all.
        const Case cases[] = {
            {"plain", u"bob", u"pw", u"", u""},
            {"spaces inside", u"bo b", u"p w", u"", u""},
            {"chinese and signs", u"王小明", u"密码%_\"", u"", u""},
            {"account with a space before", u" bob", u"pw", u"帐号", u"的前后不能有空格"},
            {"account with a space after", u"bob ", u"pw", u"帐号", u"的前后不能有空格"},
            {"account of spaces only", u"  ", u"pw", u"帐号", u"的前后不能有空格"},
            {"account with an apostrophe", u"it's", u"pw", u"帐号", u"中不能有单引号（'）"},
            {"password with a space before", u"bob", u" pw", u"密码", u"的前后不能有空格"},
            {"password with a space after", u"bob", u"pw ", u"密码", u"的前后不能有空格"},
            {"password of spaces only", u"bob", u"   ", u"密码", u"的前后不能有空格"},
            {"password with an apostrophe", u"bob", u"it's", u"密码", u"中不能有单引号（'）"},
        };
        for (const char *place : {"staff add", "staff edit", "password change"}) {
            const bool ownPassword = QLatin1String(place) == QLatin1String("password change");
            for (const Case &c : cases) {
                const QString field = QString::fromUtf16(c.field);
                // The password change keeps the account's name.
                if (ownPassword && field == QStringLiteral("帐号"))
                    continue;
                // The password change names its field differently: "密码" becomes "新密码", so the
                // message reads "新密码的前后不能有空格".
                const QString named = ownPassword && !field.isEmpty() ? QStringLiteral("新") + field : field;
                QTest::addRow("%s: %s", place, c.tag)
                    << QString::fromLatin1(place) << (ownPassword ? QStringLiteral("bob") : QString::fromUtf16(c.account))
                    << QString::fromUtf16(c.password) << (field.isEmpty() ? QString() : named + QString::fromUtf16(c.why));
            }
        }
    }
    void whatIsStoredLogsIn()
    {
        QFETCH(QString, place);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        TestShop shop;
        // The account that the edit and the password change work on.
        if (place != QLatin1String("staff add"))
            shop.exec(QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values (?, ?, ?)"),
                      {QStringLiteral("bob"), HashPassword(QStringLiteral("old-pw")), RoleStaff});
        // Takes all columns in a fixed order, so comparing the rows before and after shows any
        // change to any account.
        const QString accounts = QStringLiteral("select * from 管理员 order by 编号");
        const QStringList before = shop.rows(accounts);

        QString done;
        // The title expected for the staff window; the password change replaces it below.
        QString title = ApplicationTitle();
        if (place == QLatin1String("password change")) {
            // Set by hand, since no login has run yet in this row.
            CurrentAccount = QStringLiteral("bob");
            FrmXgPwd window;
            window.show();
            Type(window, "TxtPwd", QStringLiteral("old-pw"));
            // Both boxes get the same text, so a mismatch between them can't be the cause of a
            // refusal.
            Type(window, "TxtNPwd", password);
            Type(window, "TxtRPwd", password);
            Click(window, "Command1");
            done = QStringLiteral("密码修改成功！");
            title = QStringLiteral("系统提示");
        } else {
            FrmYgGuanLi window;
            window.show();
            if (place == QLatin1String("staff add")) {
                Click(window, "CmdTianJia");
                done = QStringLiteral("帐户添加成功！");
            } else {
                // The row must be selected before the edit button is clicked, so that the edit is
                // about bob.
                SelectAccount(window, QStringLiteral("bob"));
                Click(window, "CmdBianJi");
                done = QStringLiteral("帐户资料修改成功！");
            }
            // In an edit this replaces the name too: the "chinese and signs" row turns bob into
            // 王小明, who must then be able to log in.
            Type(window, "TxtZhangHao", account);
            auto *role = window.findChild<QComboBox *>(QStringLiteral("Combo1"));
            // findText() gives -1 for a text that isn't in the list, which would leave the box
            // with no role chosen.
            role->setCurrentIndex(role->findText(RoleStaff));
            Type(window, "TxtPwd", password);
            Type(window, "TxtRePwd", password);
            Click(window, "CmdSave");
        }
        // Success and refusal both show exactly one message with the warning icon, so only the
        // text tells them apart.
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, title);
        if (!refusal.isEmpty()) {
            QCOMPARE(shop.messages.last().text, refusal);
            // A refusal must come before anything is written, not merely be reported.
            QCOMPARE(shop.rows(accounts), before);
            return;
        }
        QCOMPARE(shop.messages.last().text, done);

        // Typed at the login exactly as it was typed when stored.
        shop.messages.clear();
        FrmLogin login;
        login.show();
        Type(login, "txtUserName", account);
        Type(login, "txtPassword", password);
        Click(login, "cmdOK");
        QVERIFY(shop.messages.isEmpty());
        // The main window is the proof that the login matched the stored name and password.
        QCOMPARE(OpenWindows<MDIMain>().size(), 1);
        // Compared with the typed text in full, so a name that lost or gained a character on the
        // way would show here.
        QCOMPARE(CurrentAccount, account);
    }
};

REGISTER_TEST(TestAccountRule)
#include "tst_accountrule.moc"
