#include "FrmLogin.h"

#include "FrmShouCi.h"
#include "MDIMain.h"
#include "accountrule.h"
#include "dberror.h"
#include "dbfile.h"
#include "dialect.h"
#include "errorbox.h"
#include "errorpolicy.h"
#include "forms.h"
#include "keyfilters.h"
#include "messagebox.h"
#include "module1.h"
#include "passwords.h"
#include "schema.h"
#include "session.h"
#include "singleinstance.h"
#include "startcheck.h"

#include <QEventLoopLocker>
#include <QDir>
#include <QFileInfo>

namespace {

const QString LoginTitle = QStringLiteral("登陆提示");
const QString SystemNotice = QStringLiteral("系统提示");

}

FrmLogin::FrmLogin(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 6420, 2610);
    setWindowIcon(QApplication::windowIcon());
    InstallKeyFilter(ui.txtUserName, KeyFilter::NoApostrophe);
    InstallKeyFilter(ui.txtPassword, KeyFilter::NoApostrophe);
    connect(ui.cmdOK, &QPushButton::clicked, this, &FrmLogin::cmdOK_Click);
    connect(ui.cmdCancel, &QPushButton::clicked, this, &FrmLogin::cmdCancel_Click);
    setDefaultButton(ui.cmdOK);
    setCancelButton(ui.cmdCancel);
    Started = Form_Initialize() && CheckAfterUncleanEnd() && Form_Load();
}

// After a logout this copy holds the lock itself, so the check passes.
bool FrmLogin::Form_Initialize()
{
    // The lock lives in the data folder, which an installed program's first start
    // has yet to make.
    if (!PortableInstall())
        QDir().mkpath(DatabaseFolder());
    if (!AnotherCopyRuns())
        return true;
    MessageBox::warning(nullptr, SystemNotice, QStringLiteral("程序已启动"));
    EndProgram();
    return false;
}

// Before anybody works on a file that a crash, a kill or a power cut may have torn:
// the engine's quick check, and for a damaged file the offer of the newest backup.
// A clerk who declines goes on to the login, told.
bool FrmLogin::CheckAfterUncleanEnd()
{
    const QString database = GetDatabasePath();
    if (!QFileInfo(database).isFile() || !(LockWasLeftBehind() || JournalLeftBehind(database)))
        return true;
    QString damage;
    try {
        damage = QuickCheckDamage(database);
    } catch (const DbError &error) {
        FailLoad(error);
        return false;
    }
    if (damage.isEmpty())
        return true;
    const QString found = QStringLiteral("上次程序没有正常结束，检查发现") + damage + QStringLiteral("。");
    const QString backup = NewestBackup(BackUpFolder());
    if (backup.isEmpty()) {
        MessageBox::warning(nullptr, SystemNotice, found + QStringLiteral("\n备份文件夹中没有可以还原的备份。"));
        return true;
    }
    if (MessageBox::question(nullptr, SystemNotice,
                             found + QStringLiteral("\n是否用最新的备份还原数据库？\n") + QDir::toNativeSeparators(backup))
        != MessageBox::Answer::Yes)
        return true;
    try {
        const RestoreOutcome outcome = RestoreDatabase(backup, database, BackUpFolder());
        if (!outcome.refusal.isEmpty()) {
            MessageBox::warning(nullptr, SystemNotice, outcome.refusal + QStringLiteral("，数据库没有还原。"));
            return true;
        }
        QString done = QStringLiteral("数据库已用备份还原：") + QDir::toNativeSeparators(backup);
        if (!outcome.keptCopy.isEmpty())
            done += QStringLiteral("\n还原前的数据库已保存为：") + QDir::toNativeSeparators(outcome.keptCopy);
        MessageBox::information(nullptr, SystemNotice, done);
    } catch (const DbError &error) {
        ShowErrorBox(error);
    }
    return true;
}

bool FrmLogin::Form_Load()
{
    // A server's database is made by its administrator (chengyu-newdb, chengyu-copy).
    const bool server = IsServerDatabase(GetDatabase());
    if (!server && !QFileInfo(GetDatabasePath()).isFile()) {
        // Beside the program the database comes with it; installed, the shop makes
        // its own on the first start.
        if (PortableInstall()) {
            MessageBox::warning(nullptr, SystemNotice, QStringLiteral("数据库不存在请重新安装程序"));
            EndProgram();
            return false;
        }
        FrmShouCi firstRun;
        if (firstRun.exec() != QDialog::Accepted) {
            EndProgram();
            return false;
        }
        ui.txtUserName->setText(firstRun.account());
        if (!firstRun.account().isEmpty())
            ui.txtPassword->setFocus();
    }
    try {
        // An empty file, or a file of another program, would otherwise fail anew at
        // every login with a message about a missing table.
        if (!IsOurDatabaseFile(GetDatabase())) {
            MessageBox::warning(nullptr, SystemNotice, QStringLiteral("数据库文件已损坏或不是本系统的数据库"));
            EndProgram();
            return false;
        }
        Adodc1.setConnectionString(GetConnectionString());
    } catch (const DbError &error) {
        FailLoad(error);
        return false;
    }
    CentreOnScreen(this);
    return true;
}

void FrmLogin::cmdOK_Click()
{
    if (ui.txtUserName->text().isEmpty()) {
        MessageBox::warning(this, LoginTitle, QStringLiteral("请输入你的帐号！"));
        ui.txtUserName->setFocus();
        return;
    }
    if (ui.txtPassword->text().isEmpty()) {
        MessageBox::warning(this, LoginTitle, QStringLiteral("请输入你的密码！"));
        ui.txtPassword->setFocus();
        return;
    }
    const QString account = TrimLoginSpaces(ui.txtUserName->text());
    const QString password = TrimLoginSpaces(ui.txtPassword->text());
    bool right = false;
    // A failure is told and the clerk may try again once the database can be read and
    // written; while another program holds it the waiting box says so.
    if (!RunDbAction(this, OnFailure::Stay, [&] {
            Adodc1.open(QStringLiteral("管理员"), QStringLiteral("管理帐号 = ?"), {account});
            // An unknown name costs what a wrong password costs.
            right = Adodc1.eof() ? VerifyNoAccount(password)
                                 : VerifyPassword(password, Adodc1.text(QStringLiteral("管理密码")));
            // A clear-text password of an older database is stored hashed from now on.
            if (right && IsClearTextPassword(Adodc1.text(QStringLiteral("管理密码")))) {
                Adodc1.setValue(QStringLiteral("管理密码"), HashPassword(password));
                Adodc1.update();
            }
        }))
        return;
    if (!right) {
        MessageBox::warning(this, LoginTitle, QStringLiteral(" 你输入的用户名或密码错误！"));
        ui.txtUserName->setFocus();
        ui.txtUserName->selectAll();
        return;
    }
    CurrentAccount = Adodc1.value(QStringLiteral("管理帐号")).toString();
    CurrentRole = Adodc1.value(QStringLiteral("管理权限")).toString();
    CurrentPassword = Adodc1.value(QStringLiteral("管理密码")).toString();
    OpenMainWindow();
}

void FrmLogin::OpenMainWindow()
{
    auto *main = new MDIMain;
    main->ApplyRole(CurrentRole);
    // For a moment neither window is up; that is no reason to end the program.
    QEventLoopLocker keepRunning;
    accept();
    main->show();
}

void FrmLogin::cmdCancel_Click()
{
    close();
}
