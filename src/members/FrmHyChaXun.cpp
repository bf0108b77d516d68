/*
 * Lists members in a grid and starts further work on them: changing, exporting and printing cards.
 * Both the keyword search and the full list fill Adodc1, which is bound to the grid, so the other
 * actions work on whatever was read last. Changing uses the current row, while printing cards uses
 * the selected rows. When the modify window has stored a member, MemberStored() reads the result
 * again.
 */
#include "FrmHyChaXun.h"

#include "FrmHyXiuGai.h"
#include "clicks.h"
#include "datagrid.h"
#include "errorpolicy.h"
#include "exportlist.h"
#include "forms.h"
#include "gridlabels.h"
#include "keyfilters.h"
#include "mainframe.h"
#include "messagebox.h"
#include "modifyfromquery.h"
#include "module1.h"
#include "printjobs.h"
#include "search.h"


namespace {

// The columns a search can look in, in the order the list offers them. The clerk's
// choice picks one by its place in the list; the text is never put into a statement.
const QStringList SearchColumns{QStringLiteral("会员编号"), QStringLiteral("会员姓名"), QStringLiteral("性别"),
                                QStringLiteral("会员住址"), QStringLiteral("会员电话"), QStringLiteral("会员类型")};

const QString Title = QStringLiteral("会员搜索");

}

FrmHyChaXun::FrmHyChaXun(QWidget *parent) : QWidget(parent)
{
    m_fields.setCheckBox(MessageBox::Icon::Warning, Title);
    m_fields.installFilters();
    m_controls.enable(ui.CmdXiuGai, {Mode::Searched});
    SetDefaultButton(this, ui.CmdSearch);
    CloseOnEscape(this);
    SelectPromptOnFocus(ui.TxtKeyWords, QStringLiteral("关键词"));
    ReserveCountWidth(ui.LabResult);

    connect(ClickOf(ui.TxtKeyWords), &ClickSignal::clicked, this, &FrmHyChaXun::TxtKeyWords_Click);
    connect(ui.CmdSearch, &QPushButton::clicked, this, &FrmHyChaXun::CmdSearch_Click);
    connect(ui.CmdALl, &QPushButton::clicked, this, &FrmHyChaXun::CmdALl_Click);
    connect(ui.CmdXiuGai, &QPushButton::clicked, this, &FrmHyChaXun::CmdXiuGai_Click);
    connect(ui.CmdDaoChu, &QPushButton::clicked, this, &FrmHyChaXun::CmdDaoChu_Click);
    OfferExportInMenu(ui.DataGrid1, ui.CmdDaoChu);
    connect(ui.CmdDaYin, &QPushButton::clicked, this, &FrmHyChaXun::CmdDaYin_Click);

    Form_Load();
}

void FrmHyChaXun::Form_Load()
{
    // A database failure here is handled with EndProgram, while the later actions use Stay and
    // leave the window open.
    RunDbAction(this, OnFailure::EndProgram, [this] {
        Adodc1.setConnectionString(GetConnectionString());
        BindGrid(ui.DataGrid1, &Adodc1);
        AllowSelectingRows(ui.DataGrid1);
        SetMode(Mode::Opened);
        ui.ComboLeiBie->clear();
        ui.ComboLeiBie->setPlaceholderText(QStringLiteral("选择分类别"));
        ui.ComboLeiBie->addItems(SearchColumns);
        // No column is chosen at first, so the placeholder shows and CmdSearch_Click() has to ask
        // for a choice.
        ui.ComboLeiBie->setCurrentIndex(-1);
        ui.TxtKeyWords->setText(QStringLiteral("关键词"));
        WriteStatusPanel(2, Title);
    });
}

void FrmHyChaXun::SetMode(Mode mode)
{
    m_mode = mode;
    m_controls.apply(m_mode);
}

void FrmHyChaXun::SizeColumns()
{
    // Covers columns 0 to 8 of the "select *" result. The methods that read the result call this
    // again after each read.
    for (int column = 0; column < 9; ++column)
        SetColumnWidthTwips(ui.DataGrid1, column, 1000, ColumnFit::HeadingAndValues);
}

void FrmHyChaXun::TxtKeyWords_Click()
{
    ui.TxtKeyWords->clear();
}

void FrmHyChaXun::CmdSearch_Click()
{
    // The keyword is checked before the column, so one message appears at a time. A refused
    // keyword is cleared, which also removes the prompt word.
    if (!m_fields.check({{ui.TxtKeyWords, QStringLiteral("请输入搜索的关键词！")}})) {
        ui.TxtKeyWords->clear();
        return;
    }
    if (!m_fields.check({{ui.ComboLeiBie, QStringLiteral("请输入搜索的依据！")}}))
        return;
    // The index relies on the check above, since -1 for no choice would be out of range. Entry 4,
    // for instance, searches 会员电话. The keyword is kept out of the query and goes to Search()
    // separately as a pattern.
    const SearchQuery query{QStringLiteral("select * from 会员"), {SearchColumns.at(ui.ComboLeiBie->currentIndex())},
                            {}, {}, QStringLiteral("rowid")};
    RunDbAction(this, OnFailure::Stay, [&] {
        SearchReport report{Title};
        report.countLabel = ui.LabResult;
        // Asks for the count in LabResult also when nothing is found, so no number from an earlier
        // search stays there.
        report.countOnNoHit = true;
        Search(this, Adodc1, query, ContainsPattern(ui.TxtKeyWords->text()), report);
        SizeColumns();
        SetMode(Mode::Searched);
    });
}

void FrmHyChaXun::CmdALl_Click()
{
    RunDbAction(this, OnFailure::Stay, [this] {
        // Counted on the table itself, without reading its rows.
        Adodc1.open(BoundStatement{QStringLiteral("select * from 会员 order by rowid")},
                    BoundStatement{QStringLiteral("select count(*) from 会员")});
        SizeColumns();
    });
}

void FrmHyChaXun::CmdXiuGai_Click()
{
    // The guard matters beyond the message: without a row CurrentMember() is empty, and
    // FrmHyXiuGai takes an empty number as a start without a given member.
    if (Adodc1.currentRow() < 0) {
        MessageBox::plain(this, QString(), QStringLiteral("没有要修改的内容"));
        return;
    }
    OpenModifyFromQuery<FrmHyXiuGai>(this, CurrentMember(), &FrmHyChaXun::MemberStored);
}

void FrmHyChaXun::CmdDaoChu_Click()
{
    ExportList(this, QStringLiteral("会员"), ui.DataGrid1, Adodc1);
}

// Member cards of the selected rows: the number as a barcode, the name under it.
void FrmHyChaXun::CmdDaYin_Click()
{
    // Uses the rows selected in the grid; a current row that is not selected gives no card.
    const QList<Label> cards =
        SelectedLabels(ui.DataGrid1, Adodc1, QStringLiteral("会员编号"), QStringLiteral("会员姓名"));
    if (cards.isEmpty()) {
        MessageBox::plain(this, QString(), QStringLiteral("请先选择要打印会员卡的会员"));
        return;
    }
    RunDbAction(this, OnFailure::Stay,
                [&] { PrintLabels(this, Adodc1.database(), QStringLiteral("会员卡"), cards); });
}

QString FrmHyChaXun::CurrentMember() const
{
    return Adodc1.currentRow() < 0 ? QString() : Adodc1.text(QStringLiteral("会员编号"));
}

void FrmHyChaXun::MemberStored()
{
    // The member number identifies the row again after the reading, as its position may have
    // changed.
    Adodc1.refreshKeepingRow(QStringLiteral("会员编号"));
    SizeColumns();
}
