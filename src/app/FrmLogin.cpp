#include "FrmLogin.h"

#include "MDIMain.h"
#include "dberror.h"
#include "errorbox.h"
#include "forms.h"
#include "keyfilters.h"
#include "messagebox.h"
#include "module1.h"
#include "passwords.h"
#include "session.h"
#include "singleinstance.h"

#include <QEventLoopLocker>
#include <QFileInfo>

namespace {

const QString LoginTitle = QStringLiteral("登陆提示");
const QString SystemNotice = QStringLiteral("系统提示");

// Only the space character is removed, as a clerk types it around a name.
QString TrimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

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
    setCancelButton(ui.cmdCancel);
    Started = Form_Initialize() && Form_Load();
}

// After a logout this copy holds the lock itself, so the check passes.
bool FrmLogin::Form_Initialize()
{
    if (!AnotherCopyRuns())
        return true;
    MessageBox::warning(nullptr, SystemNotice, QStringLiteral("程序已启动"));
    EndProgram();
    return false;
}

bool FrmLogin::Form_Load()
{
    if (!QFileInfo(GetDatabasePath()).isFile()) {
        MessageBox::warning(nullptr, SystemNotice, QStringLiteral("数据库不存在请重新安装程序"));
        EndProgram();
        return false;
    }
    try {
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
    const QString account = TrimSpaces(ui.txtUserName->text());
    const QString password = TrimSpaces(ui.txtPassword->text());
    try {
        Adodc1.open(QStringLiteral("管理员"), QStringLiteral("管理帐号 = ?"), {account});
    } catch (const DbError &error) {
        // The clerk may try again once the database can be read.
        ShowErrorBox(error);
        return;
    }
    if (Adodc1.eof() || !VerifyPassword(password, Adodc1.value(QStringLiteral("管理密码")).toString())) {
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
