#include "FrmChaXun.h"

#include "FrmDpXiuGai.h"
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

#include <QMdiArea>

namespace {

// The columns a search can look in, in the order the list offers them. The clerk's
// choice picks one by its place in the list; the text is never put into a statement.
const QStringList SearchColumns{QStringLiteral("碟片编号"), QStringLiteral("片名"),     QStringLiteral("主演"),
                                QStringLiteral("拼音简码"), QStringLiteral("语言"),     QStringLiteral("类别"),
                                QStringLiteral("供货商"),   QStringLiteral("入库日期"), QStringLiteral("价格")};

const QString Catalogue = QStringLiteral("select * from 碟片");
const QString StoredOrder = QStringLiteral("rowid");

}

FrmChaXun::FrmChaXun(QWidget *parent) : QWidget(parent)
{
    Adodc1.setObjectName(QStringLiteral("Adodc1"));
    m_fields.setCheckBox(MessageBox::Icon::Warning, QStringLiteral("碟片检索"));
    m_fields.installFilters();
    m_controls.enable(ui.CmdXiuGai, {Mode::Searched});
    SetDefaultButton(this, ui.CmdSearch);
    CloseOnEscape(this);
    SelectPromptOnFocus(ui.TxtKeyWords, QStringLiteral("关键词"));
    ReserveCountWidth(ui.LabResult);

    connect(ClickOf(ui.TxtKeyWords), &ClickSignal::clicked, this, &FrmChaXun::TxtKeyWords_Click);
    connect(ui.CmdSearch, &QPushButton::clicked, this, &FrmChaXun::CmdSearch_Click);
    connect(ui.CmdAll, &QPushButton::clicked, this, &FrmChaXun::CmdAll_Click);
    connect(ui.CmdXiuGai, &QPushButton::clicked, this, &FrmChaXun::CmdXiuGai_Click);
    connect(ui.CmdDaoChu, &QPushButton::clicked, this, &FrmChaXun::CmdDaoChu_Click);
    OfferExportInMenu(ui.DataGrid1, ui.CmdDaoChu);
    connect(ui.CmdDaYin, &QPushButton::clicked, this, &FrmChaXun::CmdDaYin_Click);

    Form_Load();
}

void FrmChaXun::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        Adodc1.setConnectionString(GetConnectionString());
        BindGrid(ui.DataGrid1, &Adodc1);
        AllowSelectingRows(ui.DataGrid1);
        PlaceGrid();
        SetMode(Mode::Opened);
        ui.ComboLeiBie->clear();
        ui.ComboLeiBie->setPlaceholderText(QStringLiteral("选择分类"));
        ui.ComboLeiBie->addItems(SearchColumns);
        ui.ComboLeiBie->setCurrentIndex(-1);
        ui.TxtKeyWords->setText(QStringLiteral("关键词"));
        WriteStatusPanel(2, QStringLiteral("碟片搜索"));
    });
}

void FrmChaXun::SetMode(Mode mode)
{
    m_mode = mode;
    m_controls.apply(m_mode);
}

// Placed once, from the inner size of the main window's client area; it does not
// follow later changes of that size.
void FrmChaXun::PlaceGrid()
{
    const MainFrame *main = MainFrame::Current();
    const QSize inner = main ? main->ClientArea()->contentsRect().size() : size();
    ui.DataGrid1->setGeometry(TwipsToPixels(this, 100), TwipsToPixels(this, 800),
                              inner.width() - TwipsToPixels(this, 230), inner.height() - TwipsToPixels(this, 850));
    // The row of controls above it, as wide, so that a long count stays whole.
    ui.TopRow->setGeometry(ui.DataGrid1->x(), TwipsToPixels(this, 150), ui.DataGrid1->width(),
                           ui.TopRow->sizeHint().height());
}

void FrmChaXun::SizeColumns()
{
    for (int column = 0; column <= 10; ++column)
        SetColumnWidthTwips(ui.DataGrid1, column, 1000, ColumnFit::HeadingAndValues);
}

void FrmChaXun::TxtKeyWords_Click()
{
    ui.TxtKeyWords->clear();
}

void FrmChaXun::CmdSearch_Click()
{
    if (!m_fields.check({{ui.TxtKeyWords, QStringLiteral("请输入检索的关键词！")}})) {
        ui.TxtKeyWords->clear();
        return;
    }
    if (!m_fields.check({{ui.ComboLeiBie, QStringLiteral("请输入检索的依据！")}}))
        return;
    const SearchQuery query{Catalogue, {SearchColumns.at(ui.ComboLeiBie->currentIndex())}, {}, {}, StoredOrder};
    RunDbAction(this, OnFailure::Stay, [&] {
        // Finding nothing keeps the count and "修改" as they were.
        const int rows = Search(this, Adodc1, query, ContainsPattern(ui.TxtKeyWords->text()),
                                {QStringLiteral("碟片搜索"), QStringLiteral("没有找到你要的相关记录"), ui.LabResult});
        SizeColumns();
        if (rows > 0)
            SetMode(Mode::Searched);
    });
}

void FrmChaXun::CmdAll_Click()
{
    RunDbAction(this, OnFailure::Stay, [this] {
        // Counted on the table itself, without reading its rows.
        Adodc1.open(BoundStatement{Catalogue + QStringLiteral(" order by ") + StoredOrder},
                    BoundStatement{QStringLiteral("select count(*) from 碟片")});
        SizeColumns();
        ui.LabResult->setText(FoundText(Adodc1.count()));
    });
}

void FrmChaXun::CmdXiuGai_Click()
{
    // A search that found nothing leaves no row, and a row gone at the last reading
    // leaves none current: nothing to hand over.
    if (Adodc1.currentRow() < 0) {
        MessageBox::plain(this, QString(), QStringLiteral("没有要修改的内容"));
        return;
    }
    QString disc;
    if (RunDbAction(this, OnFailure::Stay, [&] { disc = CurrentDisc(); }))
        OpenModifyFromQuery<FrmDpXiuGai>(this, disc, &FrmChaXun::DiscStored);
}

void FrmChaXun::CmdDaoChu_Click()
{
    ExportList(this, QStringLiteral("碟片"), ui.DataGrid1, Adodc1);
}

// Labels for the selected titles: the disc number as a barcode, the title under it.
void FrmChaXun::CmdDaYin_Click()
{
    const QList<Label> labels = SelectedLabels(ui.DataGrid1, Adodc1, QStringLiteral("碟片编号"), QStringLiteral("片名"));
    if (labels.isEmpty()) {
        MessageBox::plain(this, QString(), QStringLiteral("请先选择要打印条码的碟片"));
        return;
    }
    RunDbAction(this, OnFailure::Stay,
                [&] { PrintLabels(this, Adodc1.database(), QStringLiteral("碟片条码"), labels); });
}

QString FrmChaXun::CurrentDisc() const
{
    return Adodc1.currentRow() < 0 ? QString() : Adodc1.text(QStringLiteral("碟片编号"));
}

void FrmChaXun::DiscStored()
{
    RunDbAction(this, OnFailure::Stay, [this] {
        Adodc1.refreshKeepingRow(QStringLiteral("碟片编号"));
        SizeColumns();
    });
}
