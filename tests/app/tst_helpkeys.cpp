/*
 * Presses F1 in the program's windows and checks which help page the viewer is asked for. A small
 * shell script placed on PATH plays the viewer and writes its two arguments to a file; the tests
 * poll that file and also look the page up in the real help file. One test builds each dialog of a
 * table directly, the other goes through the main window and its menu. PATH is changed once for
 * the whole class, while the noted arguments are deleted before each row.
 */
#include "FrmAbout.h"
#include "FrmBackUp.h"
#include "FrmCdXiaoPiao.h"
#include "FrmChuZu.h"
#include "FrmDelDiepian.h"
#include "FrmDelHuiYuan.h"
#include "FrmDelShuJu.h"
#include "FrmDpXiuGai.h"
#include "FrmDySheZhi.h"
#include "FrmGhsGuanLi.h"
#include "FrmGuiHuan.h"
#include "FrmHyChongZhi.h"
#include "FrmHyXiuGai.h"
#include "FrmLbGuanLi.h"
#include "FrmLogin.h"
#include "FrmLxGuanli.h"
#include "FrmShouCi.h"
#include "FrmShuJuJianCha.h"
#include "FrmShuJuKuSheZhi.h"
#include "FrmSuoDing.h"
#include "FrmTjDiepian.h"
#include "FrmTjHuiyuan.h"
#include "FrmTongJi.h"
#include "FrmXgPwd.h"
#include "FrmYgGuanLi.h"
#include "FrmYqSheZhi.h"
#include "FrmYuQi.h"
#include "FrmYyGuanli.h"

#include "appwindows.h"
#include "chmfile.h"
#include "drivers.h"
#include "places.h"
#include "session.h"
#include "testmain.h"
#include "testshop.h"
#include "windowopener.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace {

// A window and the box F1 is pressed in.
struct Case
{
    const char *name;
    // A factory and not a finished window, because the dialog may be built only once the row's
    // shop and session exist.
    std::function<QDialog *()> make;
    // Object name of the widget that receives F1.
    const char *control;
    // Page as the viewer must receive it, with an anchor where the window has its own section, as
    // in "print.html#reprint".
    const char *page;
};

// Built on the first call and kept for the whole run, so the data function and the test index the
// same list and references into it stay valid.
const std::vector<Case> &Cases()
{
    static const std::vector<Case> cases = {
        {"first run", [] { return new FrmShouCi; }, "TxtMiMa", "firstrun.html"},
        {"login", [] { return new FrmLogin; }, "txtUserName", "login.html"},
        {"lock screen", [] { return new FrmSuoDing; }, "txtPassword", "lock.html"},
        {"About box", [] { return new FrmAbout; }, "cmdOK", "lock.html#about"},
        {"rent", [] { return new FrmChuZu; }, "TxtHyBianHao", "rent.html"},
        {"return", [] { return new FrmGuiHuan; }, "TxtHyBianHao", "return.html"},
        {"statistics", [] { return new FrmTongJi; }, "ComboYear", "stats.html"},
        {"add member", [] { return new FrmTjHuiyuan; }, "TxtName", "member_add.html"},
        {"modify member", [] { return new FrmHyXiuGai; }, "TxtName", "member_modify.html"},
        {"delete member", [] { return new FrmDelHuiYuan; }, "TxtKeyWords", "member_delete.html"},
        {"recharge", [] { return new FrmHyChongZhi; }, "TxtJinE", "member_recharge.html"},
        {"add disc", [] { return new FrmTjDiepian; }, "TxtPianming", "disc_add.html"},
        {"modify disc", [] { return new FrmDpXiuGai; }, "TxtPianming", "disc_modify.html"},
        {"delete disc", [] { return new FrmDelDiepian; }, "TxtKeyWords", "disc_delete.html"},
        {"member types", [] { return new FrmLxGuanli; }, "Text2", "membertypes.html"},
        {"languages", [] { return new FrmYyGuanli; }, "Text2", "reflists.html"},
        {"categories", [] { return new FrmLbGuanLi; }, "Text2", "reflists.html"},
        {"suppliers", [] { return new FrmGhsGuanLi; }, "Text2", "reflists.html"},
        {"staff", [] { return new FrmYgGuanLi; }, "CmdTianJia", "staff.html"},
        {"password change", [] { return new FrmXgPwd; }, "TxtPwd", "password.html"},
        {"backup", [] { return new FrmBackUp; }, "CmdBak", "backup.html"},
        {"data clearing", [] { return new FrmDelShuJu; }, "Command1", "clear.html"},
        {"data check", [] { return new FrmShuJuJianCha; }, "TxtReport", "check.html"},
        {"database settings", [] {
             // The role is set before the constructor runs, so the window is created in an
             // administrator's session.
             CurrentRole = RoleAdministrator;
             return new FrmShuJuKuSheZhi;
         }, "TxtXinShuJuKu", "database.html"},
        {"overdue list", [] { return new FrmYuQi; }, "DataGrid1", "overdue.html"},
        {"overdue days", [] { return new FrmYqSheZhi; }, "TxtTianShu", "overdue.html#days"},
        {"print settings", [] { return new FrmDySheZhi; }, "TxtDianMing", "print.html"},
        {"reprint slip", [] { return new FrmCdXiaoPiao; }, "TxtJyBianHao", "print.html#reprint"},
    };
    return cases;
}

}

// F1 in a window starts the help viewer on that window's page of help.chm.
class TestHelpKeys : public QObject
{
    Q_OBJECT

    QTemporaryDir m_viewerFolder;
    // PATH as it was before initTestCase replaced it; cleanupTestCase puts it back.
    QByteArray m_path;
    ChmFile m_help;

    QString argumentsFile() const { return m_viewerFolder.filePath(QStringLiteral("arguments")); }

    // What the viewer was started with last: the file and the page.
    QString viewerArguments() const
    {
        // An absent file reads as empty text, meaning that no viewer has written yet, so callers
        // can simply keep polling.
        QFile file(argumentsFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The viewer is a separate process that may write late, hence the polling. For "rent.html" the
    // expected text is the help file's path, a bar and "rent.html". The second check fails when a
    // window points to a page that the real help file lacks.
    void checkViewerShows(const QString &page)
    {
        QTRY_COMPARE(viewerArguments(), QStringLiteral(HELP_CHM "|") + page);
        QVERIFY2(m_help.contains(PageOfLink(page)), qPrintable(page));
    }

private slots:
    // A stand-in viewer on PATH notes what it was started with; the help is the real file.
    void initTestCase()
    {
        WindowOpener::SetBlocking(false);
        QVERIFY(m_help.open(QStringLiteral(HELP_CHM)));
        QFile viewer(m_viewerFolder.filePath(QStringLiteral("chengyu-help")));
        QVERIFY(viewer.open(QIODevice::WriteOnly));
        // The redirection truncates the file, so it holds the last start only. The script manages
        // with PATH cut down to this folder because /bin/sh is named in full and printf is a shell
        // builtin.
        viewer.write("#!/bin/sh\nprintf '%s|%s' \"$1\" \"$2\" > '" + QFile::encodeName(argumentsFile()) + "'\n");
        viewer.close();
        // Done after the close: the script needs the execute bit to be started, and Linux refuses
        // to execute a file still open for writing.
        viewer.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        m_path = qgetenv("PATH");
        // PATH holds this folder alone, so a viewer installed on the machine cannot be found
        // through it.
        qputenv("PATH", QFile::encodeName(m_viewerFolder.path()));
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }
    void init()
    {
        // Without this, the text of the row before could satisfy the poll: languages, categories
        // and suppliers all expect "reflists.html".
        QFile::remove(argumentsFile());
        SetReadOnlyFolder(QFileInfo(QStringLiteral(HELP_CHM)).path());
    }
    void cleanup()
    {
        SetReadOnlyFolder(QString());
        DeleteAllWindows();
    }

    void f1ShowsTheWindowsPage_data()
    {
        QTest::addColumn<int>("index");
        // Rows carry only the index, since a Case is not a type that QTest columns know.
        for (int i = 0; i < int(Cases().size()); ++i)
            QTest::newRow(Cases()[size_t(i)].name) << i;
    }
    void f1ShowsTheWindowsPage()
    {
        QFETCH(int, index);
        const Case &c = Cases()[size_t(index)];
        TestShop shop;
        // The session is filled in before the window is made, with the password as the shop's
        // table stores it, because no login runs here.
        CurrentAccount = QStringLiteral("admin");
        CurrentPassword = shop.scalar(QStringLiteral("select 管理密码 from 管理员")).toString();
        // Declared after the shop, so the window is destroyed while the shop still exists.
        const std::unique_ptr<QDialog> window(c.make());
        window->show();
        Driver clerk(*window);
        clerk.press(c.control, Qt::Key_F1);
        checkViewerShows(QString::fromLatin1(c.page));
        // F1 must neither close the window nor raise a message.
        QVERIFY(window->isVisible());
        QVERIFY(shop.messages.isEmpty());
    }

    // From the main window: its own page, a query window's inside it, and a modal
    // window's opened from its menu.
    void f1InTheMainWindow_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("page");
        QTest::newRow("main window") << "" << "mainwindow.html";
        QTest::newRow("disc query inside it") << "CxDiepian" << "disc_query.html";
        QTest::newRow("member query inside it") << "SouHuiyuan" << "member_query.html";
        QTest::newRow("modal rent window over it") << "Chuzu" << "rent.html";
        QTest::newRow("modal backup window over it") << "backup" << "backup.html";
    }
    void f1InTheMainWindow()
    {
        QFETCH(QString, menu);
        QFETCH(QString, page);
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(main);
        QVERIFY(QTest::qWaitForWindowActive(main));
        if (!menu.isEmpty())
            Driver(*main).trigger(menu);
        QWidget *modal = QApplication::activeModalWidget();
        QWidget *focus = QApplication::focusWidget();
        // The key goes where a user's would: to the modal window if the menu opened one, else to
        // the focused widget, which may lie in a query window inside the main one, else to the
        // main window itself. The "Chuzu" row thus presses F1 in the rent dialog and expects
        // "rent.html".
        PressKey(modal ? modal : focus ? focus : main, Qt::Key_F1);
        checkViewerShows(page);
        QVERIFY(shop.messages.isEmpty());
    }
};

REGISTER_TEST(TestHelpKeys)
#include "tst_helpkeys.moc"
