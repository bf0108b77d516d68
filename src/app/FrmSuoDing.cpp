#include "FrmSuoDing.h"

#include "forms.h"
#include "messagebox.h"
#include "passwords.h"
#include "session.h"

#include <QApplication>
#include <QHideEvent>
#include <QSessionManager>

FrmSuoDing::FrmSuoDing(QWidget *parent) : UnloadCheckedDialog(parent)
{
    ui.setupUi(this);
    // No close box and no window menu: the password is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ResizeTwips(this, 3945, 960);
    setFixedSize(size());
    CentreOnScreen(this);
    setDefaultButton(ui.cmdOK);
    connect(ui.cmdOK, &QPushButton::clicked, this, &FrmSuoDing::cmdOK_Click);
    // The session's end asks the program first; a locked counter refuses it.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &FrmSuoDing::Session_CommitData);
}

bool FrmSuoDing::PasswordRight() const
{
    return VerifyPassword(ui.txtPassword->text(), CurrentPassword);
}

void FrmSuoDing::cmdOK_Click()
{
    if (!PasswordRight()) {
        RefusePassword();
        return;
    }
    accept();
}

bool FrmSuoDing::Form_Unload()
{
    if (PasswordRight())
        return true;
    RefusePassword();
    return false;
}

// The clerk types the password again from an empty box.
void FrmSuoDing::RefusePassword()
{
    MessageBox::warning(this, QStringLiteral("登陆提示"), QStringLiteral(" 你输入的密码错误！"));
    ui.txtPassword->clear();
    ui.txtPassword->setFocus();
}

void FrmSuoDing::showEvent(QShowEvent *event)
{
    if (!m_behind)
        m_behind = std::make_unique<DisabledBehind>(this);
    UnloadCheckedDialog::showEvent(event);
}

void FrmSuoDing::hideEvent(QHideEvent *event)
{
    // Not when the window system alone hides it: the lock holds until it closes.
    if (!event->spontaneous())
        m_behind.reset();
    UnloadCheckedDialog::hideEvent(event);
}

void FrmSuoDing::Session_CommitData(QSessionManager &manager)
{
    if (manager.allowsInteraction())
        manager.cancel();
}
