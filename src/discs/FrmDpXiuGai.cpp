/*
 * Edits one title, which comes either from a query window (Query mode) or from a search in this
 * window (Own mode). Adodc1 holds the search result behind the grid, while m_disc holds the single
 * title being edited, read afresh by its number. Saving checks the two number boxes, writes the
 * fields into m_disc, updates it and then has the affected list read again. The first search that
 * finds something moves the window from Query to Own mode, and nothing here moves it back.
 */
#include "FrmDpXiuGai.h"

#include "FrmChaXun.h"
#include "clicks.h"
#include "datagrid.h"
#include "dberror.h"
#include "errorpolicy.h"
#include "forms.h"
#include "mainframe.h"
#include "messagebox.h"
#include "module1.h"
#include "numbers.h"
#include "pinyin.h"
#include "search.h"
#include "windowopener.h"

#include <QIcon>
#include <QScopedValueRollback>
#include <QStyle>

namespace {

const QString Number = QStringLiteral("碟片编号");
const QString Price = QStringLiteral("价格");
const QString Quantity = QStringLiteral("库存数量");

// The title to show or store is gone, or was changed since it was shown.
void WarnRowGone(QWidget *window)
{
    MessageBox::warning(window, QString(), QStringLiteral("记录已被修改或删除，请重新查询"));
}

}

FrmDpXiuGai::FrmDpXiuGai(QWidget *parent, const QString &queryDisc) : Dialog(parent), m_queryDisc(queryDisc)
{
    m_fields.installFilters();
    ui.CmdSouSuo->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    ui.CmdSouSuo->setAccessibleName(QStringLiteral("搜索"));
    ui.CmdSouSuo->setToolTip(QStringLiteral("搜索"));
    MakeFixedDialog(this, 11000, 5400);
    setCancelButton(ui.CmdExit, [this] { return m_fields.edited(); });
    setDefaultButton(ui.CmdSouSuo);

    // A Qt view gets a new selection model when a model is set on it, so the grid is bound before
    // its selection model is connected.
    BindGrid(ui.DataGrid1, &Adodc1);
    // Another cell of the same row refills the fields too.
    connect(ui.DataGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FrmDpXiuGai::DataGrid1_RowColChange);
    connect(ClickOf(ui.TxtKeyWords), &ClickSignal::clicked, this, &FrmDpXiuGai::TxtKeyWords_Click);
    connect(ui.TxtPianming, &QLineEdit::textChanged, this, &FrmDpXiuGai::TxtPianming_Change);
    connect(ui.CmdSouSuo, &QPushButton::clicked, this, &FrmDpXiuGai::CmdSouSuo_Click);
    connect(ui.CmdXiuGai, &QPushButton::clicked, this, &FrmDpXiuGai::CmdXiuGai_Click);
    connect(ui.CmdCancel, &QPushButton::clicked, this, &FrmDpXiuGai::CmdCancel_Click);
    connect(ui.CmdXxCs, &QPushButton::clicked, this, &FrmDpXiuGai::CmdXxCs_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmDpXiuGai::CmdExit_Click);

    Form_Load();
}

void FrmDpXiuGai::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        // A number handed in by the caller decides the mode; without one the window starts in Own
        // mode and waits for a search.
        m_mode = m_queryDisc.isEmpty() ? Mode::Own : Mode::Query;
        // The connections are set first because the lists and the title below are read through
        // them.
        Adodc1.setConnectionString(GetConnectionString());
        Adodc2.setConnectionString(GetConnectionString());
        m_disc.setConnectionString(GetConnectionString());
        CentreOnScreen(this);
        m_fields.fillList(ui.Comboxyuyan, Adodc2, QStringLiteral("语言"), QStringLiteral("语言"));
        m_fields.fillList(ui.Comboxleibie, Adodc2, QStringLiteral("类别"), QStringLiteral("类别"));
        m_fields.fillList(ui.Comboxghs, Adodc2, QStringLiteral("供货商"), QStringLiteral("供货商"));
        if (m_mode == Mode::Query)
            ShowDiscFromQueryWindow();
    });
}

void FrmDpXiuGai::ShowDisc(const QString &number)
{
    // m_disc stays on this row for later checks and for the update. When the number finds nothing,
    // m_disc is left at its end, which CmdXiuGai_Click tests before it stores.
    m_disc.open(QStringLiteral("碟片"), QStringLiteral("碟片编号 = ?"), {number});
    if (!m_disc.eof()) {
        m_fields.show(m_disc);
        return;
    }
    m_fields.clearAll();
    WarnRowGone(this);
}

void FrmDpXiuGai::ShowDiscFromResult()
{
    ShowDisc(Adodc1.text(Number));
}

void FrmDpXiuGai::ShowDiscFromQueryWindow()
{
    ShowDisc(m_queryDisc);
}

void FrmDpXiuGai::LayOutGrid()
{
    for (int column : {0, 1, 3, 4, 5})
        SetColumnWidthTwips(ui.DataGrid1, column, 1000, ColumnFit::HeadingAndValues);
    for (int column : {2, 6, 7, 8, 9, 10})
        HideColumn(ui.DataGrid1, column);
}

void FrmDpXiuGai::TxtKeyWords_Click()
{
    ui.TxtKeyWords->clear();
}

void FrmDpXiuGai::TxtPianming_Change()
{
    // No length limit here: one letter per character of the title.
    ui.TxtPyjm->setText(BuildPinyinCode(ui.TxtPianming->text()));
}

void FrmDpXiuGai::CmdSouSuo_Click()
{
    const QString keyword = ui.TxtKeyWords->text();
    if (keyword.isEmpty()) {
        MessageBox::warning(this, QStringLiteral("碟片搜索"), QStringLiteral("请输入搜索的关键词！"));
        return;
    }
    const SearchQuery query{QStringLiteral("select * from 碟片"), {Number, QStringLiteral("拼音简码"), QStringLiteral("片名")},
                            {}, {}, QStringLiteral("rowid")};
    RunDbAction(this, OnFailure::Stay, [&] {
        // In own mode the fields follow the grid to the first row found.
        const int rows = Search(this, Adodc1, query, ContainsPattern(keyword),
                                {QStringLiteral("碟片检索"), QStringLiteral("没有找到你要的相关记录"), ui.LabResult});
        LayOutGrid();
        // In Query mode DataGrid1_RowColChange ignores the rows the search brings, so the first
        // hit is shown by hand after the switch. With 0 rows the mode stays, and so does the title
        // from the query window.
        if (rows == 0 || m_mode == Mode::Own)
            return;
        m_mode = Mode::Own;
        ShowDiscFromResult();
    });
}

void FrmDpXiuGai::DataGrid1_RowColChange(const QModelIndex &current)
{
    // Skips three cases: the fields still belong to the query window's title, the grid is being
    // read again after a store, or the grid has no current cell because its result is empty.
    if (m_mode != Mode::Own || m_keepFields || !current.isValid())
        return;
    // The grid tells of the new cell before it moves the result to its row.
    Adodc1.setCurrentRow(current.row());
    RunDbAction(this, OnFailure::Stay, [this] { ShowDiscFromResult(); });
}

bool FrmDpXiuGai::NumbersChecked()
{
    for (QLineEdit *box : {ui.TxtJiage, ui.TxtShuliang}) {
        const QString column = box == ui.TxtJiage ? Price : Quantity;
        // An untouched box is not parsed, so a stored value that ParseNumber would refuse does not
        // block a change to another field.
        if (box->text() == m_disc.text(column))
            continue;
        const ParsedNumber parsed =
            ParseNumber(column, box->text(), box == ui.TxtJiage ? NumberKind::Money : NumberKind::Count);
        if (!parsed.ok) {
            MessageBox::warning(this, QStringLiteral("系统提示"), parsed.message);
            box->setFocus();
            box->selectAll();
            return false;
        }
    }
    return true;
}

void FrmDpXiuGai::WriteFields()
{
    // A number box that still shows the value as read gives that value back, as
    // stored: neither cut to the box nor rounded.
    QVariantMap unchanged;
    // The values must be collected before m_fields.write() replaces them in m_disc, and put back
    // after it. With price 5 left alone and quantity changed from 3 to 4, only the price enters
    // the map and is restored; the quantity keeps what the field map wrote.
    for (const QString &column : {Price, Quantity}) {
        const QVariant read = m_disc.valueAt(m_disc.currentRow(), m_disc.columnIndex(column));
        if (m_fields.text(column) == RowSource::displayText(read))
            unchanged.insert(column, read);
    }
    m_fields.write(m_disc);
    for (auto it = unchanged.cbegin(); it != unchanged.cend(); ++it)
        m_disc.setValue(it.key(), it.value());
}

bool FrmDpXiuGai::StoreDisc()
{
    // Returns true when the row was updated and false when it no longer matched, which the clerk
    // has then been told. Other errors go on to the caller's RunDbAction.
    WriteFields();
    try {
        m_disc.update();
        return true;
    } catch (const DbError &error) {
        // Dropped before the error is sorted, so that the written values do not stay pending in
        // m_disc on either way out.
        m_disc.cancelUpdate();
        if (error.code() != DbCode::NotFound)
            throw;
        WarnRowGone(this);
        return false;
    }
}

void FrmDpXiuGai::CmdXiuGai_Click()
{
    // The empty-number check applies to Own mode only; in Query mode a missing title is caught by
    // the eof test below.
    if (m_mode == Mode::Query) {
        setWindowTitle(QStringLiteral("信息修改"));
    } else if (ui.TxtBianhao->text().isEmpty()) {
        MessageBox::warning(this, QStringLiteral("修改成功"), QStringLiteral("请选择要修改的内容！"));
        ui.TxtBianhao->setFocus();
        return;
    }
    // The title shown is gone (the fields were emptied when that was found).
    if (m_disc.eof()) {
        WarnRowGone(this);
        return;
    }
    if (!NumbersChecked())
        return;
    // Two results are kept apart: RunDbAction tells whether the action failed, stored whether the
    // row was written. When the row was gone, the action succeeds with stored false, so there is
    // no success message, but the list is still read again and shows the present state.
    bool stored = false;
    if (!RunDbAction(this, OnFailure::Stay, [this, &stored] { stored = StoreDisc(); }))
        return;
    if (stored)
        MessageBox::information(this, QStringLiteral("修改成功"),
                                QStringLiteral("碟片信息修改成功！\r\n此碟片的编号为") + ui.TxtBianhao->text()
                                    + QStringLiteral("\r\n片名为《") + ui.TxtPianming->text() + QStringLiteral("》"));
    ShowStoredInGrid();
}

void FrmDpXiuGai::ShowStoredInGrid()
{
    if (m_mode == Mode::Query) {
        // The list belongs to the query window, so that window is told to read it again; this grid
        // is left as it is.
        emit RecordStored();
        return;
    }
    // Reading the result again can move the grid's current cell, which would make
    // DataGrid1_RowColChange reload the fields over the clerk's text. The guard restores the flag
    // when the function is left, also by an exception.
    const QScopedValueRollback<bool> keep(m_keepFields, true);
    RunDbAction(this, OnFailure::Stay, [this] {
        Adodc1.refreshKeepingRow(Number);
        LayOutGrid();
    });
}

void FrmDpXiuGai::CmdCancel_Click()
{
    if (m_mode == Mode::Query) {
        // Goes back to the number handed in, so edits are dropped even if the number box is empty.
        RunDbAction(this, OnFailure::Stay, [this] { ShowDiscFromQueryWindow(); });
        return;
    }
    if (ui.TxtBianhao->text().isEmpty()) {
        MessageBox::warning(this, QStringLiteral("修改成功"), QStringLiteral("没有要修改的内容不用取消！"));
        ui.TxtBianhao->setFocus();
        return;
    }
    // The title shown, as stored: also after a search that found nothing, when the
    // grid has no row to read.
    RunDbAction(this, OnFailure::Stay, [this] { ShowDisc(ui.TxtBianhao->text()); });
}

void FrmDpXiuGai::CmdXxCs_Click()
{
    // Nothing after close() uses this window's own members. Without a main frame the dialog just
    // closes.
    close();
    if (MainFrame *main = MainFrame::Current())
        WindowOpener::OpenChild<FrmChaXun>(main->ClientArea());
}

void FrmDpXiuGai::CmdExit_Click()
{
    close();
}

QString FrmDpXiuGai::QueryDisc() const
{
    // Becomes empty once a search has moved the window to Own mode, as the title shown is then no
    // longer the one handed in.
    return m_mode == Mode::Query ? m_queryDisc : QString();
}
