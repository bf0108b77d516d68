#include "FrmChuZu.h"

#include "clicks.h"
#include "datagrid.h"
#include "errorpolicy.h"
#include "forms.h"
#include "keyfilters.h"
#include "messagebox.h"
#include "module1.h"
#include "pictures.h"
#include "printjobs.h"
#include "recordnumber.h"
#include "rental.h"
#include "rentalgrid.h"
#include "search.h"
#include "today.h"

#include <QTimer>

namespace {

const QString KeyPrompt = QStringLiteral("关键词");

// A whole member number is looked up on the key.
SearchQuery MemberQuery(const QString &key)
{
    return NumberLookUp(ViewSearch(QStringLiteral("*"), QStringLiteral("会员查询"), {QStringLiteral("会员编号")}),
                        RecordNumberKind::Member, QStringLiteral("会员编号"), key);
}

// One pattern for all three columns; LIKE ignores the case of Latin letters, so xqdz
// finds XQDZ. A whole disc number, as the scanner gives it, is that disc alone.
SearchQuery DiscQuery(const QString &key)
{
    return NumberLookUp({QStringLiteral("select * from 碟片"),
                         {QStringLiteral("碟片编号"), QStringLiteral("拼音简码"), QStringLiteral("片名")},
                         {},
                         {},
                         QStringLiteral("rowid")},
                        RecordNumberKind::Disc, QStringLiteral("碟片编号"), key);
}

// Runs the last statement again with the current row where it was; the rows found
// stay the same, only their counts move.
void RefreshKeepingRow(QueryResult &result)
{
    if (!result.isOpen())
        return;
    const int row = result.currentRow();
    result.refresh();
    result.setCurrentRow(row);
}

}

FrmChuZu::FrmChuZu(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 10965, 7650);
    setCancelButton(ui.CmdExit);
    ui.CmdHySouSuo->setIcon(MagnifierIcon());
    ui.CmdSouSuo->setIcon(FolderSearchIcon());

    m_memberFields = FieldMap(this, {
        {ui.TxtHyBianHao, QStringLiteral("会员编号")},
        {ui.TxtHyXingMing, QStringLiteral("会员姓名")},
        {ui.TxtHyLeixing, QStringLiteral("会员类型")},
        {ui.TxtHySex, QStringLiteral("性别")},
        {ui.TxtHyJinE, QStringLiteral("帐户余额")},
        {ui.TxtJyShuLiang, QStringLiteral("借阅数量")},
        {ui.TxtZujin, QStringLiteral("每日租金")},
        {ui.TxtKjShuLiang},
    });
    // The rent's checks: a warning with the application title.
    m_memberFields.setCheckBox(MessageBox::Icon::Warning, QString());
    m_discFields = FieldMap(this, {
        {ui.TxtBianhao, QStringLiteral("碟片编号")},
        {ui.TxtPianming, QStringLiteral("片名")},
        {ui.TxtZhuyan, QStringLiteral("主演")},
        {ui.TxtShuLiang, QStringLiteral("库存数量")},
    });

    ui.TxtWords->installEventFilter(this);
    ui.TxtKeyWords->installEventFilter(this);
    // A scan typed while a button or the grid has the focus is a search, never a
    // press of "出租" for the title shown before; in the grid, a search of what it lists.
    SendTypingTo(ui.CmdHySouSuo, ui.TxtWords);
    for (QWidget *other : {static_cast<QWidget *>(ui.CmdSouSuo), static_cast<QWidget *>(ui.CmdChuZu),
                           static_cast<QWidget *>(ui.CmdClear), static_cast<QWidget *>(ui.CmdExit)})
        SendTypingTo(other, ui.TxtKeyWords);
    SendTypingTo(ui.DataGrid1, [this] { return GridShowsMembers ? ui.TxtWords : ui.TxtKeyWords; });
    connect(ClickOf(ui.TxtWords), &ClickSignal::clicked, this, &FrmChuZu::TxtWords_Click);
    connect(ui.TxtWords, &QLineEdit::textEdited, this, &FrmChuZu::TxtWords_Change);
    connect(ClickOf(ui.TxtKeyWords), &ClickSignal::clicked, this, &FrmChuZu::TxtKeyWords_Click);
    connect(ui.CmdHySouSuo, &QPushButton::clicked, this, &FrmChuZu::CmdHySouSuo_Click);
    connect(ui.CmdSouSuo, &QPushButton::clicked, this, &FrmChuZu::CmdSouSuo_Click);
    connect(ui.CmdChuZu, &QPushButton::clicked, this, &FrmChuZu::CmdChuZu_Click);
    connect(ui.CmdClear, &QPushButton::clicked, this, &FrmChuZu::CmdClear_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmChuZu::CmdExit_Click);
    // The grid moves the current row of the result it shows.
    connect(&m_members, &QueryResult::currentRowChanged, this, &FrmChuZu::DataGrid1_RowColChange);
    connect(&m_discs, &QueryResult::currentRowChanged, this, &FrmChuZu::DataGrid1_RowColChange);

    Form_Load();
}

void FrmChuZu::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        m_members.setConnectionString(GetConnectionString());
        m_discs.setConnectionString(GetConnectionString());
        m_journal.setConnectionString(GetConnectionString());
        BindGrid(ui.DataGrid1, &m_members);
        ui.TxtDate->setText(DateText(Today()));
        ShowNextTransactionNumber();
        GridShowsMembers = true;
    });
}

bool FrmChuZu::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box && (box == ui.TxtWords || box == ui.TxtKeyWords) && IsEnterKey(event)) {
        if (box == ui.TxtWords)
            TxtWords_KeyPress();
        else
            TxtKeyWords_KeyPress();
        return true;
    }
    return Dialog::eventFilter(watched, event);
}

// Enter, also from a barcode scanner typing a member number: the member search, then
// on to the disc search once a member was found. After a mis-scan the focus stays,
// so the next scan is not taken for a disc of the customer served before.
void FrmChuZu::TxtWords_KeyPress()
{
    if (MemberSearch())
        ui.TxtKeyWords->setFocus();
}

// A member shown is the one the number in the box found: once another number is
// typed, nothing is rented to the member shown before.
void FrmChuZu::TxtWords_Change()
{
    ClearMemberFields();
}

void FrmChuZu::ClearMemberFields()
{
    m_memberFields.clear({ui.TxtHyBianHao, ui.TxtHyXingMing, ui.TxtHyLeixing, ui.TxtHySex, ui.TxtHyJinE,
                          ui.TxtKjShuLiang, ui.TxtJyShuLiang, ui.TxtZujin});
}

// Enter goes on to "出租" only when a title was found: after a search that found
// nothing a second Enter must not rent the title shown before.
void FrmChuZu::TxtKeyWords_KeyPress()
{
    if (DiscSearch())
        ui.CmdChuZu->setFocus();
}

// A click selects the whole key, after the box has placed its cursor.
void FrmChuZu::TxtWords_Click()
{
    QTimer::singleShot(0, ui.TxtWords, &QLineEdit::selectAll);
}

void FrmChuZu::TxtKeyWords_Click()
{
    QTimer::singleShot(0, ui.TxtKeyWords, &QLineEdit::selectAll);
}

void FrmChuZu::CmdHySouSuo_Click()
{
    MemberSearch();
}

void FrmChuZu::CmdSouSuo_Click()
{
    DiscSearch();
}

bool FrmChuZu::KeyGiven(const QLineEdit *box, const QString &title)
{
    if (!box->text().isEmpty() && box->text() != KeyPrompt)
        return true;
    MessageBox::warning(this, title, QStringLiteral("请输入搜索的关键词！"));
    if (auto *focused = qobject_cast<QLineEdit *>(focusWidget()))
        focused->selectAll();
    return false;
}

bool FrmChuZu::MemberSearch()
{
    if (!KeyGiven(ui.TxtWords, QStringLiteral("会员搜索")))
        return false;
    bool found = false;
    RunDbAction(this, OnFailure::Stay, [&] {
        BindGrid(ui.DataGrid1, &m_members);
        if (Search(this, m_members, MemberQuery(ui.TxtWords->text()), ContainsPattern(ui.TxtWords->text()),
                   {QStringLiteral("会员搜索")}) == 0) {
            ClearMemberFields();
            ui.TxtWords->setFocus();
            ui.TxtWords->selectAll();
            return;
        }
        ShowMemberGrid();
        GridShowsMembers = true;
        ShowMemberFromGrid();
        found = true;
    });
    return found;
}

bool FrmChuZu::DiscSearch()
{
    if (!KeyGiven(ui.TxtKeyWords, QStringLiteral("碟片搜索")))
        return false;
    bool found = false;
    RunDbAction(this, OnFailure::Stay, [&] {
        BindGrid(ui.DataGrid1, &m_discs);
        const int rows = Search(this, m_discs, DiscQuery(ui.TxtKeyWords->text()), ContainsPattern(ui.TxtKeyWords->text()),
                                {QStringLiteral("碟片搜索")});
        ShowDiscGrid();
        GridShowsMembers = false;
        if (rows == 0) {
            ui.TxtKeyWords->setFocus();
            return;
        }
        ShowDiscFromGrid();
        found = true;
    });
    return found;
}

void FrmChuZu::ShowMemberGrid()
{
    LayOutGrid(ui.DataGrid1, {0, 1, 2, 3, 4}, {5, 6, 7});
}

void FrmChuZu::ShowDiscGrid()
{
    LayOutGrid(ui.DataGrid1, {0, 1, 3, 4, 5}, {2, 6, 7, 8, 9, 10});
}

void FrmChuZu::DataGrid1_RowColChange()
{
    RunDbAction(this, OnFailure::Stay, [this] {
        if (GridShowsMembers)
            ShowMemberFromGrid();
        else
            ShowDiscFromGrid();
    });
}

void FrmChuZu::ShowMemberFromGrid()
{
    if (m_members.eof())
        return;
    m_memberFields.show(m_members);
    const int allowance = m_members.value(QStringLiteral("可借数量")).toInt()
        - m_members.value(QStringLiteral("借阅数量")).toInt();
    ui.TxtKjShuLiang->setText(QString::number(allowance));
}

void FrmChuZu::ShowDiscFromGrid()
{
    if (m_discs.eof())
        return;
    m_discFields.show(m_discs);
}

void FrmChuZu::ShowNextTransactionNumber()
{
    ui.TxtJyBianHao->setText(NextRecordNumber(RecordNumberKind::Transaction, m_journal));
}

void FrmChuZu::CmdChuZu_Click()
{
    if (!m_memberFields.check({{ui.TxtHyBianHao, QStringLiteral("请输入会员编号"), ui.TxtWords},
                               {ui.TxtBianhao, QStringLiteral("请输入碟片编号"), ui.TxtKeyWords}}))
        return;
    RunDbAction(this, OnFailure::Stay, [this] { Rent(); });
}

void FrmChuZu::Rent()
{
    // The day the rental is stored, not the day the window opened.
    const QDate day = Today();
    const Rental rental = RentDisc(m_journal.database(), ui.TxtHyBianHao->text(), ui.TxtBianhao->text(), day);
    switch (rental.outcome) {
    case Rental::Outcome::NoAllowance:
        MessageBox::warning(this, QString(), QStringLiteral("此会员已经不能租用碟片，请该用户及时归还租用的碟片！"));
        return;
    case Rental::Outcome::OutOfStock:
        MessageBox::warning(this, QString(), QStringLiteral("此碟片已经全部租出，请等待其他用户归还！"));
        return;
    case Rental::Outcome::Rented: break;
    }
    ui.TxtDate->setText(DateText(day));
    MessageBox::information(this, QStringLiteral("出租成功"),
                            QStringLiteral("碟片出租成功！\r\n此碟片的编号为") + ui.TxtBianhao->text()
                                + QStringLiteral("\r\n片名为《") + ui.TxtPianming->text() + QStringLiteral("》"));

    // The grid and the fields show the saved counts; the frames keep their choice.
    RefreshKeepingRow(m_members);
    RefreshKeepingRow(m_discs);
    ui.TxtJyShuLiang->setText(QString::number(rental.borrowed));
    ui.TxtKjShuLiang->setText(QString::number(rental.allowance));
    ui.TxtShuLiang->setText(QString::number(rental.stock));
    ShowNextTransactionNumber();
    PrintSlipAfterTransaction(this, m_journal.database(), rental.transactionNumber);
    // The next scan replaces the title's key; Enter on "出租" would rent this title again.
    ui.TxtKeyWords->setFocus();
    ui.TxtKeyWords->selectAll();
}

void FrmChuZu::CmdClear_Click()
{
    ClearMemberFields();
    m_discFields.clear({ui.TxtBianhao, ui.TxtPianming, ui.TxtZhuyan, ui.TxtShuLiang});
    RunDbAction(this, OnFailure::Stay, [this] { ShowNextTransactionNumber(); });
}

void FrmChuZu::CmdExit_Click()
{
    close();
}
