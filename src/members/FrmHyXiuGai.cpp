/*
 * Edits a member's name, sex, type, address and telephone. In Query mode the member is the one
 * whose number the constructor got; in Own mode it comes from the window's own search, whose rows
 * are in Adodc1 and the grid. Either way ShowMember() reads that member into Adodc2, the row that
 * StoreMember() writes, and Adodc3 fills the list of types. A search switches to Own mode for
 * good, and after storing, the mode decides whether a signal is sent or the own grid is read
 * again.
 */
#include "FrmHyXiuGai.h"

#include "FrmHyChaXun.h"
#include "clicks.h"
#include "datagrid.h"
#include "dberror.h"
#include "errorpolicy.h"
#include "forms.h"
#include "keyfilters.h"
#include "mainframe.h"
#include "messagebox.h"
#include "module1.h"
#include "search.h"
#include "windowopener.h"

#include <QStyle>

namespace {

const QString Table = QStringLiteral("会员");
// The columns "修改" writes; the number, the balance, the discs out and the date of
// joining keep what is stored.
const QString Name = QStringLiteral("会员姓名");
const QString Sex = QStringLiteral("性别");
const QString Type = QStringLiteral("会员类型");
const QString Address = QStringLiteral("会员住址");
const QString Telephone = QStringLiteral("会员电话");

}

FrmHyXiuGai::FrmHyXiuGai(QWidget *parent, const QString &queryMember) : Dialog(parent), m_queryMember(queryMember)
{
    MakeFixedDialog(this, 10755, 7650);
    setCancelButton(ui.CmdExit, [this] { return m_fields.edited(); });
    setDefaultButton(ui.CmdSouSuo);
    SelectPromptOnFocus(ui.TxtKeyWords, QStringLiteral("关键词"));
    ui.CmdSouSuo->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_fields.setCheckBox(MessageBox::Icon::Warning, QStringLiteral("会员搜索"));
    m_fields.installFilters();

    // Must come before the connection below: a view gets its selection model together with its
    // model, so connecting earlier would miss the one in use.
    BindGrid(ui.DataGrid1, &Adodc1);
    // Another cell of the same row refills the fields too.
    connect(ui.DataGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FrmHyXiuGai::DataGrid1_RowColChange);
    connect(ClickOf(ui.TxtKeyWords), &ClickSignal::clicked, this, &FrmHyXiuGai::TxtKeyWords_Click);
    connect(ui.CmdSouSuo, &QPushButton::clicked, this, &FrmHyXiuGai::CmdSouSuo_Click);
    connect(ui.CmdXiuGai, &QPushButton::clicked, this, &FrmHyXiuGai::CmdXiuGai_Click);
    connect(ui.CmdCancel, &QPushButton::clicked, this, &FrmHyXiuGai::CmdCancel_Click);
    connect(ui.CmdXxCs, &QPushButton::clicked, this, &FrmHyXiuGai::CmdXxCs_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmHyXiuGai::CmdExit_Click);

    ui.TxtKeyWords->setFocus();
    Form_Load();
}

void FrmHyXiuGai::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        // An empty number means that the window was opened without a member to edit.
        m_mode = m_queryMember.isEmpty() ? Mode::Own : Mode::Query;
        Adodc1.setConnectionString(GetConnectionString());
        Adodc2.setConnectionString(GetConnectionString());
        Adodc3.setConnectionString(GetConnectionString());
        // Loaded before a member is shown, so that the list already holds the types when the
        // member's own type is to appear in it.
        LoadMemberTypes();
        CentreOnScreen(this);
        ui.TxtKeyWords->setText(QStringLiteral("关键词"));
        if (m_mode == Mode::Query)
            ShowMemberFromQueryWindow();
    });
}

void FrmHyXiuGai::LoadMemberTypes()
{
    m_fields.fillList(ui.ComboxLeiXing, Adodc3, Type, Type);
}

void FrmHyXiuGai::ShowMember(const QString &number)
{
    // Reads the member afresh by number instead of using the grid's row, so the fields start from
    // what is stored now.
    Adodc2.open(Table, QStringLiteral("会员编号 = ?"), {number});
    if (Adodc2.eof()) {
        // Adodc2 has no row at this point, so CmdXiuGai_Click() will refuse to store until another
        // member is shown.
        m_fields.clear({ui.TxtBianhao, ui.TxtName, ui.ComboxLeiXing, ui.TxtZhuzhi, ui.TxtTel, ui.TxtHuiFei});
        MessageBox::warning(this, QStringLiteral("系统提示"), QStringLiteral("该会员已被删除，请重新查询"));
        return;
    }
    m_fields.show(Adodc2);
    const QString sex = Adodc2.text(Sex);
    if (sex == QStringLiteral("男"))
        ui.Option1->setChecked(true);
    else if (sex == QStringLiteral("女"))
        ui.Option2->setChecked(true);
}

void FrmHyXiuGai::ShowMemberFromResult()
{
    ShowMember(Adodc1.text(QStringLiteral("会员编号")));
}

void FrmHyXiuGai::ShowMemberFromQueryWindow()
{
    ShowMember(m_queryMember);
}

void FrmHyXiuGai::LayOutGrid()
{
    // The nine columns of "select *" are divided between the two loops: 0 to 3 and 7 stay visible,
    // 4, 5, 6 and 8 are hidden. A column added to the table needs a place in one of them.
    for (int column : {0, 1, 2, 3, 7})
        SetColumnWidthTwips(ui.DataGrid1, column, 1000, ColumnFit::HeadingAndValues);
    for (int column : {4, 5, 6, 8})
        HideColumn(ui.DataGrid1, column);
}

void FrmHyXiuGai::TxtKeyWords_Click()
{
    ui.TxtKeyWords->clear();
}

void FrmHyXiuGai::CmdSouSuo_Click()
{
    if (!m_fields.check({{ui.TxtKeyWords, QStringLiteral("请输入搜索的关键词！")}})) {
        ui.TxtKeyWords->clear();
        return;
    }
    const SearchQuery query{QStringLiteral("select * from 会员"),
                            {QStringLiteral("会员编号"), QStringLiteral("会员姓名")}, {}, {}, QStringLiteral("rowid")};
    // From now on the window works on its own rows; the first one found fills the
    // fields as the grid lands on it. Finding nothing leaves the fields, but no
    // member behind them.
    m_mode = Mode::Own;
    // The mode has to change before the search runs: DataGrid1_RowColChange() ignores the grid in
    // Query mode, and the first row found would not reach the fields.
    SearchReport report{QStringLiteral("会员搜索")};
    report.countLabel = ui.LabResult;
    report.countOnNoHit = true;
    RunDbAction(this, OnFailure::Stay, [&] {
        // With no hit Adodc2 is taken off its row, and its eof() then stops CmdXiuGai_Click() from
        // writing the member still on display.
        if (Search(this, Adodc1, query, ContainsPattern(ui.TxtKeyWords->text()), report) == 0)
            Adodc2.setCurrentRow(-1);
        LayOutGrid();
    });
}

void FrmHyXiuGai::DataGrid1_RowColChange(const QModelIndex &current)
{
    // In Query mode the fields belong to the member handed in, whatever the grid does. An invalid
    // index comes when the grid loses its current cell, for example when its rows are replaced.
    if (m_mode != Mode::Own || !current.isValid())
        return;
    // The grid tells of the new cell before it moves the result to its row.
    Adodc1.setCurrentRow(current.row());
    // Reads through the current row of Adodc1, so the move to that row has to come first.
    RunDbAction(this, OnFailure::Stay, [this] { ShowMemberFromResult(); });
}

void FrmHyXiuGai::CmdXiuGai_Click()
{
    // Nothing shown, or a search found nothing since: no row to write.
    if (Adodc2.eof()) {
        MessageBox::warning(this, QStringLiteral("修改成功"), QStringLiteral("请选择要修改的内容！"));
        ui.TxtBianhao->setFocus();
        return;
    }
    RunDbAction(this, OnFailure::Stay, [this] { StoreMember(); });
}

void FrmHyXiuGai::StoreMember()
{
    const QString number = ui.TxtBianhao->text();
    const QString name = ui.TxtName->text();
    try {
        // These calls prepare the new values; update() below writes them together.
        Adodc2.setValue(Name, name);
        Adodc2.setValue(Sex, ui.Option1->isChecked() ? QStringLiteral("男") : QStringLiteral("女"));
        Adodc2.setValue(Type, ui.ComboxLeiXing->currentText());
        Adodc2.setValue(Address, ui.TxtZhuzhi->text());
        Adodc2.setValue(Telephone, ui.TxtTel->text());
        // Written only while the five columns still hold what was read.
        Adodc2.update();
    } catch (const DbError &error) {
        // Drops the prepared values after any failure, so that they do not linger in Adodc2 and go
        // out with a later attempt.
        Adodc2.cancelUpdate();
        // NotFound means that no stored row matched what was read, because the member is gone or
        // was changed meanwhile. Other errors go on to RunDbAction(), which called this method.
        if (error.code() != DbCode::NotFound)
            throw;
        MessageBox::warning(this, QStringLiteral("系统提示"),
                            QStringLiteral("该会员已被删除或已被其他窗口修改，没有保存。\r\n请按“取消”重新读取后再修改。"));
        return;
    }
    MessageBox::information(this, QStringLiteral("修改成功"),
                            QStringLiteral("会员信息修改成功！\r\n此会员的编号为") + number + QStringLiteral("\r\n姓名为")
                                + name);
    if (m_mode == Mode::Query) {
        // The grid to renew belongs to the window that opened this one, which is told by the
        // signal; Adodc1 here has had no search.
        emit RecordStored();
        return;
    }
    // Reads the list again so that the grid shows the stored values, and finds the row by the
    // member number. The layout is applied anew after the reading.
    Adodc1.refreshKeepingRow(QStringLiteral("会员编号"));
    LayOutGrid();
}

void FrmHyXiuGai::CmdCancel_Click()
{
    // Cancelling reads the member from the database again, which replaces the typed text and also
    // picks up changes made elsewhere. The mode tells which number to read: the one handed in or
    // that of the grid's row.
    if (m_mode == Mode::Query) {
        RunDbAction(this, OnFailure::Stay, [this] { ShowMemberFromQueryWindow(); });
        return;
    }
    if (Adodc1.currentRow() < 0) {
        MessageBox::warning(this, QStringLiteral("修改成功"), QStringLiteral("没有要修改的内容不用取消！"));
        ui.TxtBianhao->setFocus();
        return;
    }
    RunDbAction(this, OnFailure::Stay, [this] { ShowMemberFromResult(); });
}

void FrmHyXiuGai::CmdXxCs_Click()
{
    close();
    // Without a main window there is no area to open the list in, and this window just closes.
    if (MainFrame *main = MainFrame::Current())
        WindowOpener::OpenChild<FrmHyChaXun>(main->ClientArea());
}

void FrmHyXiuGai::CmdExit_Click()
{
    close();
}

QString FrmHyXiuGai::QueryMember() const
{
    // m_queryMember keeps its number after an own search, so the mode has to be asked; from then
    // on the answer is empty.
    return m_mode == Mode::Query ? m_queryMember : QString();
}
