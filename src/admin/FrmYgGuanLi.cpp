#include "FrmYgGuanLi.h"

#include "accountrule.h"
#include "datagrid.h"
#include "dberror.h"
#include "errorpolicy.h"
#include "forms.h"
#include "keyfilters.h"
#include "messagebox.h"
#include "module1.h"
#include "passwords.h"
#include "session.h"

#include <QShowEvent>
#include <initializer_list>

FrmYgGuanLi::FrmYgGuanLi(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 6600, 5400);
    // Off while adding or editing: Esc then loses nothing.
    setCancelButton(ui.CmdExit);
    // The password boxes have no column: they are checked here, and the save stores
    // their hash.
    m_fields = FieldMap(this, {
        {ui.TxtZhangHao, QStringLiteral("管理帐号"), QStringLiteral("请输入帐号")},
        {ui.Combo1, QStringLiteral("管理权限"), QStringLiteral("请选择管理权限"), KeyFilter::ListOnly,
         QStringLiteral("请选择管理权限")},
        {ui.TxtPwd, QString(), QStringLiteral("请输入密码")},
        {ui.TxtRePwd},
    });
    m_fields.setCheckBox(MessageBox::Icon::Warning, QString());
    m_fields.installFilters();
    for (QWidget *button : {ui.CmdTianJia, ui.CmdExit})
        m_controls.enable(button, {Mode::Browse});
    for (QWidget *button : {ui.CmdBianJi, ui.CmdDel, ui.CmdSouSuo})
        m_controls.enable(button, {Mode::Browse, Mode::Search, Mode::EditFound});
    for (QWidget *entry : std::initializer_list<QWidget *>{ui.CmdSave, ui.CmdCancel, ui.TxtZhangHao})
        m_controls.enable(entry, {Mode::Add, Mode::Edit, Mode::Search, Mode::EditFound});
    for (QWidget *entry : std::initializer_list<QWidget *>{ui.TxtPwd, ui.TxtRePwd, ui.Combo1})
        m_controls.enable(entry, {Mode::Add, Mode::Edit, Mode::EditFound});
    // While the save button stores, the current row stays where it is.
    m_controls.enable(ui.DataGrid1, {Mode::Browse, Mode::Search});
    // Hidden in search mode; the account name keeps its place meanwhile.
    for (QWidget *widget : RoleAndPasswordFields()) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }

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
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        Adodc1.setConnectionString(GetConnectionString());
        // The stored passwords are written here but never read: neither the grid nor
        // a screen reader can reach them.
        Adodc1.setWriteOnlyColumns({QStringLiteral("管理密码")});
        BindGrid(ui.DataGrid1, &Adodc1);
        ui.Combo1->clear();
        ui.Combo1->setPlaceholderText(QStringLiteral("请选择管理权限"));
        ui.Combo1->addItems({RoleAdministrator, RoleStaff});
        SetMode(Mode::Browse);
    });
}

void FrmYgGuanLi::showEvent(QShowEvent *event)
{
    Dialog::showEvent(event);
    // Listing on every activation would throw away an edit whenever a box closes.
    if (!event->spontaneous())
        Form_Activate();
}

void FrmYgGuanLi::SetMode(Mode mode)
{
    m_mode = mode;
    m_controls.apply(mode);
    // The save button's caption tells the clerk what it does: store or search.
    ui.CmdSave->setText(mode == Mode::Search ? QStringLiteral("搜索(&S)") : QStringLiteral("保存(&S)"));
    for (QWidget *widget : RoleAndPasswordFields())
        widget->setVisible(mode != Mode::Search);
}

void FrmYgGuanLi::Form_Activate()
{
    RunDbAction(this, OnFailure::EndProgram, [this] { ListAccounts(); });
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
    m_fields.clear({ui.TxtPwd, ui.TxtRePwd});
    if (Adodc1.eof())
        m_fields.clear({ui.TxtZhangHao, ui.Combo1});
    else
        m_fields.show(Adodc1);
}

void FrmYgGuanLi::DataGrid1_RowColChange()
{
    // While adding or editing the boxes hold what is being typed.
    if (m_mode != Mode::Browse)
        return;
    RunDbAction(this, OnFailure::Stay, [this] { ShowStaffRow(); });
}

bool FrmYgGuanLi::IsProtectedAccount() const
{
    return Adodc1.value(QStringLiteral("编号")).toInt() == 1;
}

QList<QWidget *> FrmYgGuanLi::RoleAndPasswordFields() const
{
    return {ui.TxtPwd, ui.TxtRePwd, ui.Combo1, ui.Label2, ui.Label4, ui.Label5};
}

void FrmYgGuanLi::CmdTianJia_Click()
{
    SetMode(Mode::Add);
    m_fields.clear({ui.TxtZhangHao, ui.TxtPwd, ui.TxtRePwd});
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
    // The save writes to the current row: it must stay the account checked above.
    if (m_mode == Mode::Search) {
        SetMode(Mode::EditFound);
        return;
    }
    SetMode(Mode::Edit);
    ui.TxtZhangHao->setFocus();
}

void FrmYgGuanLi::CmdSouSuo_Click()
{
    SetMode(Mode::Search);
}

void FrmYgGuanLi::CmdSave_Click()
{
    const bool searching = m_mode == Mode::Search;
    if (!searching && !FieldsChecked())
        return;
    RunDbAction(this, OnFailure::CloseWindow, [&] {
        if (searching)
            SearchAccount();
        else
            SaveAccount();
    });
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
    if (!m_fields.check({{ui.TxtZhangHao, QStringLiteral("请输入帐号")}}))
        return false;
    // What the login could never match is not stored: the account would be locked out.
    if (!LoginRuleKept(ui.TxtZhangHao, QStringLiteral("帐号")))
        return false;
    if (!m_fields.check({{ui.Combo1, QStringLiteral("请选择管理权限")}, {ui.TxtPwd, QStringLiteral("请输入密码")}}))
        return false;
    if (!LoginRuleKept(ui.TxtPwd, QStringLiteral("密码")))
        return false;
    if (m_fields.text(ui.TxtPwd) != m_fields.text(ui.TxtRePwd)) {
        MessageBox::warning(this, QString(), QStringLiteral("两次输入密码不一致请重新输入"));
        ui.TxtPwd->setFocus();
        return false;
    }
    return true;
}

bool FrmYgGuanLi::LoginRuleKept(QLineEdit *box, const QString &what)
{
    const QString problem = LoginRuleProblem(box->text(), what);
    if (problem.isEmpty())
        return true;
    MessageBox::warning(this, QString(), problem);
    box->setFocus();
    return false;
}

void FrmYgGuanLi::WriteAccount()
{
    m_fields.write(Adodc1);
    Adodc1.setValue(QStringLiteral("管理密码"), HashPassword(ui.TxtPwd->text()));
    Adodc1.update();
}

void FrmYgGuanLi::SaveAccount()
{
    try {
        if (m_mode == Mode::Edit || m_mode == Mode::EditFound) {
            WriteAccount();
            MessageBox::warning(this, QString(), QStringLiteral("帐户资料修改成功！"));
        } else {
            Adodc1.open(QStringLiteral("管理员"), QStringLiteral("管理帐号 = ?"), {ui.TxtZhangHao->text().trimmed()});
            if (Adodc1.eof()) {
                Adodc1.addNew();
                WriteAccount();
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
    SetMode(Mode::Browse);
    ListAccounts();
}

void FrmYgGuanLi::CmdCancel_Click()
{
    RunDbAction(this, OnFailure::CloseWindow, [this] { Restore(); });
}

void FrmYgGuanLi::CmdDel_Click()
{
    // After a delete no account is shown, so there is none to delete.
    if (Adodc1.eof())
        return;
    if (MessageBox::warning(this, QString(), QStringLiteral("你确定要删除吗？"), MessageBox::Buttons::YesNoDefaultNo)
        != MessageBox::Answer::Yes)
        return;
    if (IsProtectedAccount()) {
        MessageBox::warning(this, QString(), QStringLiteral(" 此帐号不能删除"));
        return;
    }
    RunDbAction(this, OnFailure::Stay, [this] { Adodc1.deleteCurrent(); });
}

void FrmYgGuanLi::CmdExit_Click()
{
    close();
}
