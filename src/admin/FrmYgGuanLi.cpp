#include "FrmYgGuanLi.h"

#include "datagrid.h"
#include "dberror.h"
#include "errorbox.h"
#include "forms.h"
#include "keyfilters.h"
#include "messagebox.h"
#include "module1.h"
#include "passwords.h"
#include "session.h"

#include <QShowEvent>
#include <initializer_list>

namespace {

// The save button's caption is its mode: it stores or it searches.
QString SaveCaption()
{
    return QStringLiteral("保存(&S)");
}

QString SearchCaption()
{
    return QStringLiteral("搜索(&S)");
}

void SetEnabled(std::initializer_list<QWidget *> widgets, bool enabled)
{
    for (QWidget *widget : widgets)
        widget->setEnabled(enabled);
}

}

FrmYgGuanLi::FrmYgGuanLi(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 6600, 5400);
    // Hidden in search mode; the account name keeps its place meanwhile.
    for (QWidget *widget : RoleAndPasswordFields()) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
    InstallKeyFilter(ui.Combo1, KeyFilter::ListOnly);

    connect(ui.CmdTianJia, &QPushButton::clicked, this, &FrmYgGuanLi::CmdTianJia_Click);
    connect(ui.CmdBianJi, &QPushButton::clicked, this, &FrmYgGuanLi::CmdBianJi_Click);
    connect(ui.CmdSouSuo, &QPushButton::clicked, this, &FrmYgGuanLi::CmdSouSuo_Click);
    connect(ui.CmdSave, &QPushButton::clicked, this, &FrmYgGuanLi::CmdSave_Click);
    connect(ui.CmdCancel, &QPushButton::clicked, this, &FrmYgGuanLi::CmdCancel_Click);
    connect(ui.CmdDel, &QPushButton::clicked, this, &FrmYgGuanLi::CmdDel_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmYgGuanLi::CmdExit_Click);
    connect(&Adodc1, &DataSource::currentRowChanged, this, &FrmYgGuanLi::DataGrid1_RowColChange);

    Form_Load();
}

void FrmYgGuanLi::Form_Load()
{
    try {
        CentreOnScreen(this);
        Adodc1.setConnectionString(GetConnectionString());
        // The stored passwords are written here but never read: neither the grid nor
        // a screen reader can reach them.
        Adodc1.setWriteOnlyColumns({QStringLiteral("管理密码")});
        BindGrid(ui.DataGrid1, &Adodc1);
        SetEnabled({ui.TxtZhangHao, ui.TxtPwd, ui.TxtRePwd, ui.Combo1, ui.CmdSave, ui.CmdCancel}, false);
        EditingExisting = false;
        ui.Combo1->clear();
        ui.Combo1->setPlaceholderText(QStringLiteral("请选择管理权限"));
        ui.Combo1->addItems({RoleAdministrator, RoleStaff});
        ui.Combo1->setCurrentIndex(-1);
    } catch (const DbError &error) {
        FailLoad(error);
    }
}

void FrmYgGuanLi::showEvent(QShowEvent *event)
{
    Dialog::showEvent(event);
    // Listing on every activation would throw away an edit whenever a box closes.
    if (!event->spontaneous())
        Form_Activate();
}

void FrmYgGuanLi::Form_Activate()
{
    try {
        ListAccounts();
    } catch (const DbError &error) {
        FailLoad(error);
    }
}

void FrmYgGuanLi::ListAccounts()
{
    Adodc1.openTable(QStringLiteral("管理员"));
    ShowGrid();
    ShowStaffRow();
}

void FrmYgGuanLi::ShowGrid()
{
    // Names and roles only; the password column is not among the columns read, so
    // the role is the third.
    HideColumn(ui.DataGrid1, 0);
    SetColumnWidthTwips(ui.DataGrid1, 1, 1200);
    SetColumnWidthTwips(ui.DataGrid1, 2, 1200);
}

void FrmYgGuanLi::ShowStaffRow()
{
    // The password boxes are never filled from the stored value.
    ui.TxtPwd->clear();
    ui.TxtRePwd->clear();
    if (Adodc1.eof()) {
        ui.TxtZhangHao->clear();
        ui.Combo1->setCurrentIndex(-1);
        return;
    }
    ui.TxtZhangHao->setText(Adodc1.text(QStringLiteral("管理帐号")));
    ui.Combo1->setCurrentIndex(ui.Combo1->findText(Adodc1.text(QStringLiteral("管理权限"))));
}

void FrmYgGuanLi::DataGrid1_RowColChange()
{
    if (!ui.CmdTianJia->isEnabled())
        return;
    try {
        ShowStaffRow();
    } catch (const DbError &error) {
        ShowErrorBox(error);
    }
}

bool FrmYgGuanLi::IsProtectedAccount() const
{
    return Adodc1.value(QStringLiteral("编号")).toInt() == 1;
}

QList<QWidget *> FrmYgGuanLi::RoleAndPasswordFields() const
{
    return {ui.TxtPwd, ui.TxtRePwd, ui.Combo1, ui.Label2, ui.Label4, ui.Label5};
}

void FrmYgGuanLi::ShowRoleAndPasswords(bool shown)
{
    for (QWidget *widget : RoleAndPasswordFields())
        widget->setVisible(shown);
}

void FrmYgGuanLi::CmdTianJia_Click()
{
    EditingExisting = false;
    SetEnabled({ui.CmdTianJia, ui.CmdBianJi, ui.CmdDel, ui.CmdSouSuo, ui.CmdExit}, false);
    SetEnabled({ui.TxtZhangHao, ui.TxtPwd, ui.TxtRePwd, ui.Combo1, ui.CmdSave, ui.CmdCancel}, true);
    ui.TxtZhangHao->clear();
    ui.TxtPwd->clear();
    ui.TxtRePwd->clear();
    // While the save button stores, the current row stays where it is.
    ui.DataGrid1->setEnabled(false);
    ui.TxtZhangHao->setFocus();
}

void FrmYgGuanLi::CmdBianJi_Click()
{
    // After a delete no account is shown, so there is none to edit.
    if (Adodc1.eof())
        return;
    if (IsProtectedAccount()) {
        MessageBox::warning(this, QString(), QStringLiteral(" 此帐号不能编辑"));
        return;
    }
    EditingExisting = true;
    // The save writes to the current row: it must stay the account checked above.
    ui.DataGrid1->setEnabled(false);
    if (ui.CmdSave->text() == SearchCaption()) {
        ShowRoleAndPasswords(true);
        SetEnabled({ui.TxtPwd, ui.TxtRePwd, ui.Combo1}, true);
        ui.CmdSave->setText(SaveCaption());
        return;
    }
    SetEnabled({ui.CmdTianJia, ui.CmdSouSuo, ui.CmdBianJi, ui.CmdDel, ui.CmdExit}, false);
    SetEnabled({ui.TxtZhangHao, ui.TxtPwd, ui.TxtRePwd, ui.Combo1, ui.CmdSave, ui.CmdCancel}, true);
    ui.TxtZhangHao->setFocus();
}

void FrmYgGuanLi::CmdSouSuo_Click()
{
    ui.CmdSave->setText(SearchCaption());
    SetEnabled({ui.CmdTianJia, ui.CmdExit}, false);
    SetEnabled({ui.CmdSave, ui.CmdCancel, ui.TxtZhangHao}, true);
    SetEnabled({ui.TxtPwd, ui.TxtRePwd, ui.Combo1}, false);
    ShowRoleAndPasswords(false);
    ui.DataGrid1->setEnabled(true);
}

void FrmYgGuanLi::CmdSave_Click()
{
    const bool searching = ui.CmdSave->text() == SearchCaption();
    if (!searching && !FieldsChecked())
        return;
    try {
        if (searching)
            SearchAccount();
        else
            SaveAccount();
    } catch (const DbError &error) {
        ShowErrorBox(error);
        close();
    }
}

void FrmYgGuanLi::SearchAccount()
{
    Adodc1.open(QStringLiteral("管理员"), QStringLiteral("管理帐号 = ?"), {ui.TxtZhangHao->text().trimmed()});
    ShowGrid();
    // No account of that name leaves nothing to show; reported as a failed search.
    if (Adodc1.eof())
        throw DbError(QStringLiteral("没有找到该帐号"), DbCode::NotFound);
    ShowStaffRow();
}

bool FrmYgGuanLi::FieldsChecked()
{
    if (ui.TxtZhangHao->text().isEmpty()) {
        MessageBox::warning(this, QString(), QStringLiteral("请输入帐号"));
        return false;
    }
    if (ui.Combo1->currentIndex() < 0) {
        MessageBox::warning(this, QString(), QStringLiteral("请选择管理权限"));
        return false;
    }
    if (ui.TxtPwd->text().isEmpty()) {
        MessageBox::warning(this, QString(), QStringLiteral("请输入密码"));
        return false;
    }
    if (ui.TxtPwd->text() != ui.TxtRePwd->text()) {
        MessageBox::warning(this, QString(), QStringLiteral("两次输入密码不一致请重新输入"));
        ui.TxtPwd->setFocus();
        return false;
    }
    return true;
}

void FrmYgGuanLi::SaveAccount()
{
    try {
        if (EditingExisting) {
            Adodc1.setValue(QStringLiteral("管理帐号"), ui.TxtZhangHao->text());
            Adodc1.setValue(QStringLiteral("管理密码"), HashPassword(ui.TxtPwd->text()));
            Adodc1.setValue(QStringLiteral("管理权限"), ui.Combo1->currentText());
            Adodc1.update();
            MessageBox::warning(this, QString(), QStringLiteral("帐户资料修改成功！"));
        } else {
            Adodc1.open(QStringLiteral("管理员"), QStringLiteral("管理帐号 = ?"), {ui.TxtZhangHao->text().trimmed()});
            if (Adodc1.eof()) {
                Adodc1.addNew();
                Adodc1.setValue(QStringLiteral("管理帐号"), ui.TxtZhangHao->text());
                Adodc1.setValue(QStringLiteral("管理密码"), HashPassword(ui.TxtPwd->text()));
                Adodc1.setValue(QStringLiteral("管理权限"), ui.Combo1->currentText());
                Adodc1.update();
                MessageBox::warning(this, QString(), QStringLiteral("帐户添加成功！"));
            } else {
                MessageBox::warning(this, QString(), QStringLiteral("该帐户已存在！"));
            }
        }
    } catch (const DbError &error) {
        if (!error.isDuplicate())
            throw;
        MessageBox::information(this, QStringLiteral("输入错误"), QStringLiteral("该帐号已存在！"));
        Adodc1.cancelUpdate();
    }
    Restore();
}

void FrmYgGuanLi::Restore()
{
    SetEnabled({ui.CmdTianJia, ui.CmdBianJi, ui.CmdDel, ui.CmdExit, ui.CmdSouSuo}, true);
    SetEnabled({ui.TxtZhangHao, ui.TxtPwd, ui.TxtRePwd, ui.Combo1, ui.CmdSave, ui.CmdCancel}, false);
    ShowRoleAndPasswords(true);
    EditingExisting = false;
    ui.CmdSave->setText(SaveCaption());
    ui.DataGrid1->setEnabled(true);
    ListAccounts();
}

void FrmYgGuanLi::CmdCancel_Click()
{
    try {
        Restore();
    } catch (const DbError &error) {
        ShowErrorBox(error);
        close();
    }
}

void FrmYgGuanLi::CmdDel_Click()
{
    // After a delete no account is shown, so there is none to delete.
    if (Adodc1.eof())
        return;
    if (MessageBox::warning(this, QString(), QStringLiteral("你确定要删除吗？"), MessageBox::Buttons::YesNo)
        != MessageBox::Answer::Yes)
        return;
    if (IsProtectedAccount()) {
        MessageBox::warning(this, QString(), QStringLiteral(" 此帐号不能删除"));
        return;
    }
    try {
        Adodc1.deleteCurrent();
    } catch (const DbError &error) {
        ShowErrorBox(error);
    }
}

void FrmYgGuanLi::CmdExit_Click()
{
    close();
}
