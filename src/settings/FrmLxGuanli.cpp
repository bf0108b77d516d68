#include "FrmLxGuanli.h"

#include "datagrid.h"
#include "dberror.h"
#include "errorbox.h"
#include "forms.h"
#include "listname.h"
#include "listnumber.h"
#include "messagebox.h"
#include "module1.h"
#include "numbers.h"

namespace {

const QString Table = QStringLiteral("会员类型");

}

FrmLxGuanli::FrmLxGuanli(QWidget *parent)
    : NonEmptyListEditor(QStringLiteral("请至少设置一种类型"), parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 5625, 6570);

    connect(ui.CmdTianJia, &QPushButton::clicked, this, &FrmLxGuanli::CmdTianJia_Click);
    connect(ui.CmdBianJi, &QPushButton::clicked, this, &FrmLxGuanli::CmdBianJi_Click);
    connect(ui.CmdDel, &QPushButton::clicked, this, &FrmLxGuanli::CmdDel_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmLxGuanli::CmdExit_Click);
    connect(ui.CmdSave, &QPushButton::clicked, this, &FrmLxGuanli::CmdSave_Click);
    connect(ui.CmdCancel, &QPushButton::clicked, this, &FrmLxGuanli::CmdCancel_Click);
    connect(&Adodc1, &DataSource::currentRowChanged, this, &FrmLxGuanli::DataGrid1_RowColChange);

    Form_Load();
}

void FrmLxGuanli::Form_Load()
{
    try {
        CentreOnScreen(this);
        Adodc1.setConnectionString(GetConnectionString());
        BindGrid(ui.DataGrid1, &Adodc1);
        SetMode(Mode::Browse);
        LoadMemberTypes();
        if (Adodc1.count() == 0) {
            ui.Text1->setText(QStringLiteral("1"));
            CmdTianJia_Click();
            return;
        }
        ShowCurrentType();
    } catch (const DbError &error) {
        FailLoad(error);
    }
}

void FrmLxGuanli::SetMode(Mode mode)
{
    const bool browsing = mode == Mode::Browse;
    for (QWidget *button : {ui.CmdTianJia, ui.CmdBianJi, ui.CmdDel, ui.CmdExit})
        button->setEnabled(browsing);
    for (QWidget *entry : std::initializer_list<QWidget *>{ui.Text1, ui.Text2, ui.Text3, ui.Text4, ui.Text5,
                                                      ui.CmdSave, ui.CmdCancel})
        entry->setEnabled(!browsing);
    EditingType = mode == Mode::Edit;
}

void FrmLxGuanli::LoadMemberTypes()
{
    Adodc1.openTable(Table);
    SetColumnWidthTwips(ui.DataGrid1, 0, 480);
    for (int column = 1; column <= 4; ++column)
        SetColumnWidthTwips(ui.DataGrid1, column, 800);
}

void FrmLxGuanli::ShowNextTypeNumber()
{
    ui.Text1->setText(NextListNumber(Adodc1));
}

void FrmLxGuanli::ShowCurrentType()
{
    if (Adodc1.currentRow() < 0)
        return;
    ui.Text1->setText(Adodc1.text(QStringLiteral("编号")));
    ui.Text2->setText(Adodc1.text(QStringLiteral("会员类型")));
    ui.Text3->setText(Adodc1.text(QStringLiteral("每日租金")));
    ui.Text4->setText(Adodc1.text(QStringLiteral("注册费用")));
    ui.Text5->setText(Adodc1.text(QStringLiteral("可借数量")));
}

void FrmLxGuanli::DataGrid1_RowColChange()
{
    // While adding or editing the boxes hold what is being typed.
    if (ui.CmdTianJia->isEnabled())
        ShowCurrentType();
}

void FrmLxGuanli::CmdTianJia_Click()
{
    ShowNextTypeNumber();
    SetMode(Mode::Add);
    for (QLineEdit *box : {ui.Text2, ui.Text3, ui.Text4, ui.Text5})
        box->clear();
    ui.Text2->setFocus();
}

void FrmLxGuanli::CmdBianJi_Click()
{
    // Without a current row (after a delete) the boxes show a type that is gone.
    if (ui.Text2->text().isEmpty() || Adodc1.currentRow() < 0) {
        MessageBox::warning(this, QString(), QStringLiteral("请选择你要编辑的类型"));
        return;
    }
    m_editedRow = Adodc1.currentRow();
    SetMode(Mode::Edit);
    ui.Text2->setFocus();
}

void FrmLxGuanli::CmdDel_Click()
{
    if (MessageBox::warning(this, QString(), QStringLiteral("你确定要删除吗？"), MessageBox::Buttons::YesNo)
        != MessageBox::Answer::Yes)
        return;
    if (Adodc1.currentRow() < 0) {
        CmdTianJia_Click();
        return;
    }
    // The boxes keep the deleted type and nothing is current, so nothing can be
    // edited by mistake.
    try {
        Adodc1.deleteCurrent();
    } catch (const DbError &error) {
        ShowErrorBox(error);
    }
}

void FrmLxGuanli::CmdExit_Click()
{
    close();
}

void FrmLxGuanli::CmdCancel_Click()
{
    SetMode(Mode::Browse);
    Adodc1.moveFirst();
    // moveFirst announces nothing when the first row is current already.
    ShowCurrentType();
}

bool FrmLxGuanli::ReadEntry(TypeEntry &entry)
{
    entry.name = StoredName(ui.Text2->text());
    const struct
    {
        bool empty;
        QString message;
    } filled[] = {
        {entry.name.isEmpty(), QStringLiteral("请输入会员类型")},
        {ui.Text3->text().isEmpty(), QStringLiteral("请输入每日租金")},
        {ui.Text4->text().isEmpty(), QStringLiteral("请输入注册费用")},
        {ui.Text5->text().isEmpty(), QStringLiteral("请输入可借数量")},
    };
    for (const auto &field : filled) {
        if (field.empty) {
            MessageBox::warning(this, QString(), field.message);
            return false;
        }
    }
    const auto number = [this](QLineEdit *box, const QString &field, NumberKind kind, double &value) {
        const ParsedNumber parsed = ParseNumber(field, box->text(), kind);
        if (!parsed.ok) {
            MessageBox::warning(this, QString(), parsed.message);
            box->setFocus();
            box->selectAll();
            return false;
        }
        value = parsed.value;
        return true;
    };
    double limit = 0;
    if (!number(ui.Text3, QStringLiteral("每日租金"), NumberKind::Money, entry.rent)
        || !number(ui.Text4, QStringLiteral("注册费用"), NumberKind::Money, entry.fee)
        || !number(ui.Text5, QStringLiteral("可借数量"), NumberKind::Count, limit))
        return false;
    entry.limit = qint64(limit);
    return true;
}

void FrmLxGuanli::CmdSave_Click()
{
    TypeEntry entry;
    if (!ReadEntry(entry))
        return;
    try {
        if (EditingType)
            SaveEditedType(entry);
        else
            SaveNewType(entry);
    } catch (const DbError &error) {
        // One statement per save: a refused save leaves nothing written.
        Adodc1.cancelUpdate();
        if (error.isDuplicate())
            RefuseDuplicate();
        else
            CloseAfterFailure(error);
    }
}

void FrmLxGuanli::StoreEntry(const TypeEntry &entry)
{
    Adodc1.setValue(QStringLiteral("会员类型"), entry.name);
    Adodc1.setValue(QStringLiteral("每日租金"), entry.rent);
    Adodc1.setValue(QStringLiteral("注册费用"), entry.fee);
    Adodc1.setValue(QStringLiteral("可借数量"), entry.limit);
    Adodc1.update();
}

void FrmLxGuanli::SaveEditedType(const TypeEntry &entry)
{
    // Names stored by an earlier version may carry blanks the unique rule does not see.
    const QVariant number = Adodc1.valueAt(m_editedRow, Adodc1.columnIndex(QStringLiteral("编号")));
    if (NameTakenByAnother(Adodc1, Table, QStringLiteral("会员类型"), entry.name, number)) {
        RefuseDuplicate();
        return;
    }
    Adodc1.setCurrentRow(m_editedRow);
    StoreEntry(entry);
    MessageBox::warning(this, QString(), QStringLiteral("该会员类型已更新！"));
    CmdCancel_Click();
}

void FrmLxGuanli::SaveNewType(const TypeEntry &entry)
{
    OpenRowsNamed(Adodc1, Table, QStringLiteral("会员类型"), entry.name);
    if (Adodc1.count() > 0) {
        MessageBox::warning(this, QString(), QStringLiteral("该会员类型已存在！"));
        LoadMemberTypes();
        return;
    }
    Adodc1.addNew();
    Adodc1.setValue(QStringLiteral("编号"), ui.Text1->text());
    StoreEntry(entry);
    MessageBox::warning(this, QString(), QStringLiteral("会员类型已添加！"));
    LoadMemberTypes();
    CmdCancel_Click();
}

void FrmLxGuanli::RefuseDuplicate()
{
    MessageBox::information(this, QStringLiteral("输入错误"), QStringLiteral("该会员类型已存在！"));
    CmdCancel_Click();
    try {
        LoadMemberTypes();
    } catch (const DbError &error) {
        CloseAfterFailure(error);
    }
}

int FrmLxGuanli::ReadWholeTable()
{
    LoadMemberTypes();
    return Adodc1.count();
}

void FrmLxGuanli::EnterAddMode()
{
    CmdTianJia_Click();
}
