/*
 * Keeps a grid of member types and its entry boxes in step: in Browse mode the boxes follow the
 * current row, in Add and Edit mode they hold the typing. One result, Adodc1, serves the grid, the
 * search for a name and the writes, so such a search replaces the list and LoadMemberTypes must
 * bring it back. A successful save writes one row and returns to Browse mode through
 * CmdCancel_Click; CmdSave_Click sorts the database errors into duplicates and real failures.
 */
#include "FrmLxGuanli.h"

#include "datagrid.h"
#include "dberror.h"
#include "forms.h"
#include "listname.h"
#include "listnumber.h"
#include "messagebox.h"
#include "module1.h"
#include "errorpolicy.h"
#include "numbers.h"
#include "waitingbox.h"

namespace {

const QString Table = QStringLiteral("会员类型");

}

FrmLxGuanli::FrmLxGuanli(QWidget *parent)
    : NonEmptyListEditor(QStringLiteral("请至少设置一种类型"), parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 5625, 6570);
    // Off while adding or editing: Esc then loses nothing.
    setCancelButton(ui.CmdExit);
    m_fields = FieldMap(this, {
        {ui.Text1, QStringLiteral("编号")},
        Field{ui.Text2, QStringLiteral("会员类型"), QStringLiteral("请输入会员类型")}.asName(),
        Field{ui.Text3, QStringLiteral("每日租金"), QStringLiteral("请输入每日租金")}.asNumber(NumberKind::Money),
        Field{ui.Text4, QStringLiteral("注册费用"), QStringLiteral("请输入注册费用")}.asNumber(NumberKind::Money),
        Field{ui.Text5, QStringLiteral("可借数量"), QStringLiteral("请输入可借数量")}.asNumber(NumberKind::Count),
    });
    m_fields.setCheckBox(MessageBox::Icon::Warning, QString());
    // Browse buttons and entry controls exclude each other, so Save can be pressed only in Add or
    // Edit mode; CmdSave_Click relies on this when it treats whatever is not Edit as Add.
    for (QWidget *button : {ui.CmdTianJia, ui.CmdBianJi, ui.CmdDel, ui.CmdExit})
        m_controls.enable(button, {Mode::Browse});
    for (QWidget *entry : std::initializer_list<QWidget *>{ui.Text1, ui.Text2, ui.Text3, ui.Text4, ui.Text5,
                                                          ui.CmdSave, ui.CmdCancel})
        m_controls.enable(entry, {Mode::Add, Mode::Edit});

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
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        Adodc1.setConnectionString(GetConnectionString());
        BindGrid(ui.DataGrid1, &Adodc1);
        SetMode(Mode::Browse);
        LoadMemberTypes();
        // With no types yet the window opens straight in Add mode.
        if (Adodc1.count() == 0) {
            ui.Text1->setText(QStringLiteral("1"));
            CmdTianJia_Click();
            return;
        }
        ShowCurrentType();
    });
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
    // The number is worked out from the rows in Adodc1, so the whole list must be loaded, not just
    // the rows of one name.
    ui.Text1->setText(NextListNumber(Adodc1));
}

void FrmLxGuanli::ShowCurrentType()
{
    if (Adodc1.currentRow() >= 0)
        m_fields.show(Adodc1);
}

void FrmLxGuanli::DataGrid1_RowColChange()
{
    // While adding or editing the boxes hold what is being typed.
    if (m_mode == Mode::Browse)
        ShowCurrentType();
}

void FrmLxGuanli::CmdTianJia_Click()
{
    ShowNextTypeNumber();
    SetMode(Mode::Add);
    // Text1 is left out because it holds the number just set.
    m_fields.clear({ui.Text2, ui.Text3, ui.Text4, ui.Text5});
    ui.Text2->setFocus();
}

void FrmLxGuanli::CmdBianJi_Click()
{
    if (StartEditing(Adodc1, ui.Text2, QStringLiteral("请选择你要编辑的类型")))
        ui.Text2->setFocus();
}

void FrmLxGuanli::CmdDel_Click()
{
    // The boxes keep the deleted type and nothing is current, so nothing can be
    // edited by mistake.
    DeleteCurrentRow(Adodc1);
}

void FrmLxGuanli::CmdExit_Click()
{
    // This may not close the window: the base class reads the table again first and refuses while
    // it is empty.
    close();
}

void FrmLxGuanli::CmdCancel_Click()
{
    // Browse mode comes first, since DataGrid1_RowColChange ignores the row change from moveFirst
    // in the other modes.
    SetMode(Mode::Browse);
    Adodc1.moveFirst();
    // moveFirst announces nothing when the first row is current already.
    ShowCurrentType();
}

void FrmLxGuanli::CmdSave_Click()
{
    // A failed check leaves both the mode and the typing as they are.
    if (!m_fields.check() || !m_fields.checkNumbers())
        return;
    try {
        const WaitingForOthers waiting;
        if (m_mode == Mode::Edit)
            SaveEditedType();
        else
            SaveNewType();
    } catch (const DbError &error) {
        // One statement per save: a refused save leaves nothing written.
        Adodc1.cancelUpdate();
        // The unique rule of the database can still refuse a name that passed the check before the
        // write, for example when another clerk stored it in between.
        if (error.isDuplicate())
            RefuseDuplicate();
        else
            CloseAfterFailure(error);
    }
}

void FrmLxGuanli::SaveEditedType()
{
    const QString name = m_fields.value(QStringLiteral("会员类型")).toString();
    // Names stored by an earlier version may carry blanks the unique rule does not see.
    const QVariant number = Adodc1.valueAt(m_editedRow, Adodc1.columnIndex(QStringLiteral("编号")));
    // The number identifies the edited row itself, so saving it with its name unchanged is no
    // duplicate.
    if (NameTakenByAnother(Adodc1, Table, QStringLiteral("会员类型"), name, number)) {
        RefuseDuplicate();
        return;
    }
    // The grid may have moved since editing began. The mode is still Edit here, so this jump does
    // not refill the boxes before write takes the typed values from them.
    Adodc1.setCurrentRow(m_editedRow);
    m_fields.write(Adodc1);
    Adodc1.update();
    MessageBox::warning(this, QString(), QStringLiteral("该会员类型已更新！"));
    CmdCancel_Click();
}

void FrmLxGuanli::SaveNewType()
{
    // From here Adodc1 holds only the rows with this name, and the grid shows just those until the
    // list is loaded again.
    OpenRowsNamed(Adodc1, Table, QStringLiteral("会员类型"), m_fields.value(QStringLiteral("会员类型")).toString());
    if (Adodc1.count() > 0) {
        MessageBox::warning(this, QString(), QStringLiteral("该会员类型已存在！"));
        // The mode stays Add and the typing stays in the boxes, so only the name needs changing
        // before the next try.
        LoadMemberTypes();
        return;
    }
    Adodc1.addNew();
    m_fields.write(Adodc1);
    Adodc1.update();
    MessageBox::warning(this, QString(), QStringLiteral("会员类型已添加！"));
    // Loaded before CmdCancel_Click, so that its moveFirst lands on the first row of the whole
    // list and not on a search result.
    LoadMemberTypes();
    CmdCancel_Click();
}

void FrmLxGuanli::RefuseDuplicate()
{
    MessageBox::information(this, QStringLiteral("输入错误"), QStringLiteral("该会员类型已存在！"));
    CmdCancel_Click();
    try {
        // Needs its own try: when called from the catch block of CmdSave_Click, an error thrown
        // here would not reach that function's handler.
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
