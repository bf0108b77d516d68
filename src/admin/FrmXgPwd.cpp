/*
 * Changes the password of the account that is logged in. Loading opens that account's row and puts
 * its name in a label, which later serves as the reference for whose password is being changed.
 * The change button first checks the boxes without touching the database, then rereads the row,
 * verifies the old password against the stored hash and writes the new hash.
 */
#include "FrmXgPwd.h"

#include "accountrule.h"
#include "dberror.h"
#include "errorbox.h"
#include "forms.h"
#include "messagebox.h"
#include "module1.h"
#include "passwords.h"
#include "session.h"
#include "waitingbox.h"

FrmXgPwd::FrmXgPwd(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 4800, 3300);
    // True as soon as one of the three boxes holds text, so that closing can take account of
    // unsaved typing.
    setCancelButton(ui.Command2, [this] {
        return !ui.TxtPwd->text().isEmpty() || !ui.TxtNPwd->text().isEmpty() || !ui.TxtRPwd->text().isEmpty();
    });
    setDefaultButton(ui.Command1);

    connect(ui.Command1, &QPushButton::clicked, this, &FrmXgPwd::Command1_Click);
    connect(ui.Command2, &QPushButton::clicked, this, &FrmXgPwd::Command2_Click);

    Form_Load();
}

void FrmXgPwd::Form_Load()
{
    try {
        CentreOnScreen(this);
        Adodc1.setConnectionString(GetConnectionString());
        Adodc1.open(QStringLiteral("管理员"), QStringLiteral("管理帐号 = ?"), {CurrentAccount});
        ui.Label5->setText(CurrentAccount);
    } catch (const DbError &error) {
        FailLoad(error);
    }
}

void FrmXgPwd::Warn(const QString &text)
{
    MessageBox::warning(this, QStringLiteral("系统提示"), text);
}

// Stops at the first problem and reports only that one. Empty boxes are tested before the
// comparison, so two empty new passwords are never taken as a match.
bool FrmXgPwd::FieldsChecked()
{
    if (ui.TxtPwd->text().isEmpty()) {
        Warn(QStringLiteral("请输入原密码！"));
        ui.TxtPwd->setFocus();
        return false;
    }
    if (ui.TxtNPwd->text().isEmpty()) {
        Warn(QStringLiteral("请输入新密码！"));
        ui.TxtNPwd->setFocus();
        return false;
    }
    if (ui.TxtRPwd->text().isEmpty()) {
        Warn(QStringLiteral("请再次输入新密码！"));
        ui.TxtRPwd->setFocus();
        return false;
    }
    if (ui.TxtRPwd->text() != ui.TxtNPwd->text()) {
        Warn(QStringLiteral("两次输入的密码不同,请重新输入！"));
        return false;
    }
    // A password the login could never match would lock the account out.
    const QString problem = LoginRuleProblem(ui.TxtNPwd->text(), QStringLiteral("新密码"));
    if (!problem.isEmpty()) {
        Warn(problem);
        ui.TxtNPwd->setFocus();
        return false;
    }
    return true;
}

void FrmXgPwd::Command1_Click()
{
    if (!FieldsChecked())
        return;
    try {
        const WaitingForOthers waiting;
        // Read the row again: it may have been renamed, deleted or given a new
        // password in the staff window since this window opened.
        Adodc1.refresh();
        // The end of the data is tested first, because the other two conditions read columns of
        // the current row. A missing row, a renamed account and a wrong password all get the same
        // message.
        if (Adodc1.eof() || Adodc1.text(QStringLiteral("管理帐号")) != ui.Label5->text()
            || !VerifyPassword(ui.TxtPwd->text(), Adodc1.text(QStringLiteral("管理密码")))) {
            Warn(QStringLiteral("请输入正确的原密码！"));
            return;
        }
        // Only the hash goes into the row, and update() is what writes it. The window stays open
        // afterwards.
        Adodc1.setValue(QStringLiteral("管理密码"), HashPassword(ui.TxtNPwd->text()));
        Adodc1.update();
        Warn(QStringLiteral("密码修改成功！"));
    } catch (const DbError &error) {
        ShowErrorBox(error);
    }
}

void FrmXgPwd::Command2_Click()
{
    close();
}
