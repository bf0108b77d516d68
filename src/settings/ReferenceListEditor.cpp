#include "ReferenceListEditor.h"

#include "datagrid.h"
#include "dberror.h"
#include "errorbox.h"
#include "forms.h"
#include "listname.h"
#include "listnumber.h"
#include "messagebox.h"
#include "module1.h"
#include "waitingbox.h"

#include <QShowEvent>

ReferenceListEditor::ReferenceListEditor(const ReferenceList &list, QWidget *parent)
    : NonEmptyListEditor(list.atLeastOne, parent), m_list(list)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 4800, 5100);
    // Off while adding or editing: Esc then loses nothing.
    setCancelButton(ui.CmdExit);
    setWindowTitle(m_list.caption);
    ui.Label3->setText(m_list.caption);
    ui.lblFieldLabel_0->setText(m_list.nameLabel);
    for (QWidget *button : {ui.CmdTianJia, ui.CmdBianJi, ui.CmdDel, ui.CmdExit})
        m_controls.enable(button, {Mode::Browse});
    for (QWidget *entry : std::initializer_list<QWidget *>{ui.Text1, ui.Text2, ui.CmdSave, ui.CmdCancel})
        m_controls.enable(entry, {Mode::Add, Mode::Edit});

    connect(ui.CmdTianJia, &QPushButton::clicked, this, &ReferenceListEditor::CmdTianJia_Click);
    connect(ui.CmdBianJi, &QPushButton::clicked, this, &ReferenceListEditor::CmdBianJi_Click);
    connect(ui.CmdDel, &QPushButton::clicked, this, &ReferenceListEditor::CmdDel_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &ReferenceListEditor::CmdExit_Click);
    connect(ui.CmdSave, &QPushButton::clicked, this, &ReferenceListEditor::CmdSave_Click);
    connect(ui.CmdCancel, &QPushButton::clicked, this, &ReferenceListEditor::CmdCancel_Click);
    connect(&Adodc1, &DataSource::currentRowChanged, this, &ReferenceListEditor::DataGrid1_RowColChange);

    Form_Load();
}

void ReferenceListEditor::Form_Load()
{
    try {
        CentreOnScreen(this);
        Adodc1.setConnectionString(GetConnectionString());
        BindGrid(ui.DataGrid1, &Adodc1);
        SetMode(Mode::Browse);
        if (m_list.readAtLoad)
            RefreshList();
    } catch (const DbError &error) {
        FailLoad(error);
    }
}

void ReferenceListEditor::showEvent(QShowEvent *event)
{
    NonEmptyListEditor::showEvent(event);
    if (!event->spontaneous() && !m_list.readAtLoad)
        Form_Activate();
}

void ReferenceListEditor::Form_Activate()
{
    // Reading the list is part of opening these editors: a failure ends the program
    // as a failed load does.
    try {
        RefreshList();
    } catch (const DbError &error) {
        FailLoad(error);
    }
}

void ReferenceListEditor::ReadList()
{
    Adodc1.openTable(m_list.table);
    m_showingMatches = false;
    SetColumnWidthTwips(ui.DataGrid1, 0, 480);
    SetColumnWidthTwips(ui.DataGrid1, 1, 1200);
}

void ReferenceListEditor::RefreshList()
{
    ReadList();
    if (Adodc1.count() == 0) {
        CmdTianJia_Click();
        return;
    }
    ShowCurrentRow();
}

void ReferenceListEditor::ShowCurrentRow()
{
    if (Adodc1.currentRow() < 0)
        return;
    ui.Text1->setText(Adodc1.text(QStringLiteral("编号")));
    ui.Text2->setText(Adodc1.text(m_list.table));
}

void ReferenceListEditor::DataGrid1_RowColChange()
{
    // While adding or editing the boxes hold what is being typed.
    if (m_mode == Mode::Browse)
        ShowCurrentRow();
}

void ReferenceListEditor::CmdTianJia_Click()
{
    SetMode(Mode::Add);
    ui.Text1->clear();
    ui.Text2->clear();
    ui.Text1->setText(NextListNumber(Adodc1));
    ui.Text2->setFocus();
}

void ReferenceListEditor::CmdBianJi_Click()
{
    if (StartEditing(Adodc1, ui.Text2, m_list.chooseFirst))
        ui.Text2->setFocus();
}

void ReferenceListEditor::CmdDel_Click()
{
    const int row = Adodc1.currentRow();
    // The rows after the deleted one have moved up: the next row now stands at row.
    if (DeleteCurrentRow(Adodc1) && m_list.deleteMovesToNext)
        Adodc1.setCurrentRow(row);
}

void ReferenceListEditor::CmdExit_Click()
{
    close();
}

void ReferenceListEditor::CmdSave_Click()
{
    const QString name = StoredName(ui.Text2->text());
    if (name.isEmpty()) {
        MessageBox::warning(this, QString(), m_list.emptyName);
        return;
    }
    try {
        const WaitingForOthers waiting;
        if (!(m_mode == Mode::Edit ? SaveEditedRow(name) : SaveNewRow(name)))
            return;
    } catch (const DbError &error) {
        // One statement per save: a refused save leaves nothing written.
        Adodc1.cancelUpdate();
        if (!error.isDuplicate()) {
            CloseAfterFailure(error);
            return;
        }
        MessageBox::information(this, QStringLiteral("输入错误"), m_list.exists);
    }
    ReturnToList();
}

// Both saves give false when the editor stays in its mode.
bool ReferenceListEditor::SaveEditedRow(const QString &name)
{
    // The database keeps only some of the lists' names unique, and not against the
    // blanks an earlier version stored: a rename is checked as an add is.
    const QVariant number = Adodc1.valueAt(m_editedRow, Adodc1.columnIndex(QStringLiteral("编号")));
    if (NameTakenByAnother(Adodc1, m_list.table, m_list.table, name, number)) {
        if (m_list.keepsEntryAfterDuplicate) {
            MessageBox::warning(this, QString(), m_list.exists);
            return false;
        }
        MessageBox::information(this, QStringLiteral("输入错误"), m_list.exists);
        return true;
    }
    Adodc1.setCurrentRow(m_editedRow);
    Adodc1.setValue(QStringLiteral("编号"), ui.Text1->text());
    Adodc1.setValue(m_list.table, name);
    Adodc1.update();
    MessageBox::warning(this, QString(), m_list.updated);
    return true;
}

bool ReferenceListEditor::SaveNewRow(const QString &name)
{
    OpenRowsNamed(Adodc1, m_list.table, m_list.table, name);
    if (Adodc1.count() > 0) {
        MessageBox::warning(this, QString(), m_list.exists);
        m_showingMatches = true;
        return !m_list.keepsEntryAfterDuplicate;
    }
    Adodc1.addNew();
    Adodc1.setValue(QStringLiteral("编号"), ui.Text1->text());
    Adodc1.setValue(m_list.table, name);
    Adodc1.update();
    MessageBox::warning(this, QString(), m_list.added);
    return true;
}

void ReferenceListEditor::ReturnToList()
{
    SetMode(Mode::Browse);
    try {
        RefreshList();
    } catch (const DbError &error) {
        CloseAfterFailure(error);
    }
}

void ReferenceListEditor::CmdCancel_Click()
{
    SetMode(Mode::Browse);
    if (m_showingMatches) {
        // The next number comes from the last row of the whole list.
        try {
            ReadList();
        } catch (const DbError &error) {
            CloseAfterFailure(error);
            return;
        }
    }
    if (Adodc1.count() == 0) {
        MessageBox::warning(this, QString(), m_list.atLeastOne);
        CmdTianJia_Click();
        return;
    }
    Adodc1.moveFirst();
    // moveFirst announces nothing when the first row is current already.
    ShowCurrentRow();
}

int ReferenceListEditor::ReadWholeTable()
{
    ReadList();
    return Adodc1.count();
}

void ReferenceListEditor::EnterAddMode()
{
    CmdTianJia_Click();
}
