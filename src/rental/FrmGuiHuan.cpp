#include "FrmGuiHuan.h"

#include "clicks.h"
#include "datagrid.h"
#include "errorpolicy.h"
#include "forms.h"
#include "keyfilters.h"
#include "messagebox.h"
#include "module1.h"
#include "numbers.h"
#include "pictures.h"
#include "printjobs.h"
#include "recordnumber.h"
#include "rental.h"
#include "rentalgrid.h"
#include "search.h"
#include "today.h"

#include <QTimer>

namespace {

// A whole member number finds the member's open rentals through the index on the
// member and the kind.
SearchQuery OpenRentalsQuery(const QString &key)
{
    return NumberLookUp(ViewSearch(QStringLiteral("*"), QStringLiteral("出租查询"), {QStringLiteral("会员编号")}),
                        RecordNumberKind::Member, QStringLiteral("会员编号"), key);
}

// The clerk has the disc in hand: its scanned number finds its open rentals, whoever
// has it out.
SearchQuery OpenRentalsOfDisc(const QString &disc)
{
    SearchQuery query = ViewSearch(QStringLiteral("*"), QStringLiteral("出租查询"), {});
    query.condition = QStringLiteral("碟片编号 = ?");
    query.values = {disc};
    return query;
}

}

FrmGuiHuan::FrmGuiHuan(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 10935, 7785);
    setCancelButton(ui.CmdExit);
    setDefaultButton(ui.CmdHySouSuo);
    ui.CmdHySouSuo->setIcon(MagnifierIcon());

    m_fields = FieldMap(this, {
        {ui.TxtHyXingMing, QStringLiteral("会员姓名")},
        {ui.TxtHyLeixing, QStringLiteral("会员类型")},
        {ui.TxtHySex, QStringLiteral("性别")},
        {ui.TxtHyJinE, QStringLiteral("帐户余额")},
        {ui.TxtZujin, QStringLiteral("每日租金")},
        {ui.TxtBianhao, QStringLiteral("碟片编号")},
        {ui.TxtPianming, QStringLiteral("片名")},
        {ui.TxtZhuyan, QStringLiteral("主演")},
        {ui.TxtJyBianHao, QStringLiteral("交易编号")},
        {ui.TxtHyBianHao, QStringLiteral("会员编号")},
        {ui.TxtDate, QStringLiteral("借出日期")},
        {ui.TxtGhDate},
        {ui.TxtTianShu},
        {ui.TxtYfZuJin},
        {ui.TxtYuE},
        {ui.TxtXianJin},
    });
    m_paymentControls.enable(ui.TxtXianJin, {Payment::Cash});

    // Enter there is about the rental picked: no new search moves the pick away.
    for (QWidget *box : {static_cast<QWidget *>(ui.DataGrid1), static_cast<QWidget *>(ui.TxtXianJin),
                         static_cast<QWidget *>(ui.Option1), static_cast<QWidget *>(ui.Option2)})
        box->installEventFilter(this);
    // A scan typed while the focus is elsewhere is the next search.
    for (QWidget *other : {static_cast<QWidget *>(ui.CmdHySouSuo), static_cast<QWidget *>(ui.CmdGuiHuan),
                           static_cast<QWidget *>(ui.CmdClear), static_cast<QWidget *>(ui.CmdExit),
                           static_cast<QWidget *>(ui.Option1), static_cast<QWidget *>(ui.Option2),
                           static_cast<QWidget *>(ui.DataGrid1)})
        SendTypingTo(other, ui.TxtWords);

    connect(ClickOf(ui.TxtWords), &ClickSignal::clicked, this, &FrmGuiHuan::TxtWords_Click);
    connect(ui.CmdHySouSuo, &QPushButton::clicked, this, &FrmGuiHuan::CmdHySouSuo_Click);
    connect(ui.Option1, &QRadioButton::clicked, this, &FrmGuiHuan::Option1_Click);
    connect(ui.Option2, &QRadioButton::clicked, this, &FrmGuiHuan::Option2_Click);
    connect(ui.TxtXianJin, &QLineEdit::textChanged, this, &FrmGuiHuan::TxtXianJin_Change);
    connect(ui.CmdGuiHuan, &QPushButton::clicked, this, &FrmGuiHuan::CmdGuiHuan_Click);
    connect(ui.CmdClear, &QPushButton::clicked, this, &FrmGuiHuan::CmdClear_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmGuiHuan::CmdExit_Click);
    connect(&m_rentals, &QueryResult::currentRowChanged, this, &FrmGuiHuan::DataGrid1_RowColChange);

    Form_Load();
}

void FrmGuiHuan::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        m_rentals.setConnectionString(GetConnectionString());
        BindGrid(ui.DataGrid1, &m_rentals);
        m_returnDay = Today();
        ui.TxtGhDate->setText(DateText(m_returnDay));
        ui.Option1->setChecked(true);
        SetPayment(Payment::Account);
    });
}

bool FrmGuiHuan::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ui.DataGrid1 || watched == ui.TxtXianJin || watched == ui.Option1 || watched == ui.Option2)
        && IsEnterKey(event)) {
        DataGrid1_KeyPress();
        return true;
    }
    return Dialog::eventFilter(watched, event);
}

// Enter on the rental picked, in the grid or the payment: asks to return that one.
void FrmGuiHuan::DataGrid1_KeyPress()
{
    if (m_shownRental.number.isEmpty())
        return;
    if (MessageBox::question(this, QStringLiteral("音像归还"),
                             QStringLiteral("归还此碟片吗？\r\n此碟片的编号为") + ui.TxtBianhao->text()
                                 + QStringLiteral("\r\n片名为《") + ui.TxtPianming->text() + QStringLiteral("》\r\n会员编号为")
                                 + ui.TxtHyBianHao->text())
        == MessageBox::Answer::Yes)
        CmdGuiHuan_Click();
}

void FrmGuiHuan::TxtWords_Click()
{
    // After the box has placed its cursor.
    QTimer::singleShot(0, ui.TxtWords, &QLineEdit::selectAll);
}

// Also Enter anywhere outside a button: the search button is the window's default.
void FrmGuiHuan::CmdHySouSuo_Click()
{
    const QString key = ui.TxtWords->text();
    if (key.isEmpty() || key == QStringLiteral("关键词")) {
        MessageBox::warning(this, QStringLiteral("用户搜索"), QStringLiteral("请输入用户编号！"));
        if (auto *focused = qobject_cast<QLineEdit *>(focusWidget()))
            focused->selectAll();
        return;
    }
    RunDbAction(this, OnFailure::Stay, [&] {
        // A member's card number is no disc's: the scan of a card asks for its rentals
        // alone, one look-up less for a counter on a server.
        if (!IsWholeNumber(RecordNumberKind::Member, key)) {
            const SearchQuery disc = OpenRentalsOfDisc(key);
            m_rentals.open(BuildSearch(m_rentals.database(), disc, QString()),
                           BuildCount(m_rentals.database(), disc, QString()));
            if (m_rentals.count() > 0) {
                ShowGrid();
                // The grid picks its first row as it takes the focus.
                ui.DataGrid1->setFocus();
                // Out to several members: the clerk picks whose it is.
                if (m_rentals.count() > 1) {
                    m_rentals.setCurrentRow(-1);
                    CmdClear_Click();
                } else {
                    ShowRentalFromGrid();
                }
                return;
            }
        }
        const int rows = Search(this, m_rentals, OpenRentalsQuery(key), ContainsPattern(key),
                                {QStringLiteral("碟片检索")});
        ShowGrid();
        if (rows > 0) {
            ShowRentalFromGrid();
            ui.DataGrid1->setFocus();
        }
    });
}

void FrmGuiHuan::ShowGrid()
{
    LayOutGrid(ui.DataGrid1, {0, 1, 7, 11, 13}, {2, 3, 4, 5, 6, 8, 9, 10, 12, 14, 15, 16, 17});
}

// A search that finds nothing leaves no row: the fields keep what they showed.
void FrmGuiHuan::DataGrid1_RowColChange(int row)
{
    if (row < 0)
        return;
    RunDbAction(this, OnFailure::Stay, [this] { ShowRentalFromGrid(); });
}

void FrmGuiHuan::ShowRentalFromGrid()
{
    if (m_rentals.eof()) {
        CmdClear_Click();
        return;
    }
    m_fields.show(m_rentals);
    m_shownRental = {m_rentals.text(QStringLiteral("交易编号")), m_rentals.text(QStringLiteral("借出日期")),
                     Money::fromStored(m_rentals.value(QStringLiteral("每日租金"))),
                     Money::fromStored(m_rentals.value(QStringLiteral("帐户余额")))};
    UpdateBalanceForCash();
}

// Days, rent due and the balance after the return, worked out as the return stores
// them; the cash typed is part of the balance, however the rental came to be shown.
void FrmGuiHuan::UpdateBalanceForCash()
{
    if (m_shownRental.number.isEmpty())
        return;
    const ReturnAmounts amounts =
        WorkOutReturn(m_shownRental.rentedOn, m_shownRental.dailyRent, m_shownRental.balance,
                      Money::fromYuan(LeadingNumber(ui.TxtXianJin->text())), m_returnDay);
    ui.TxtTianShu->setText(QString::number(amounts.days));
    ui.TxtYfZuJin->setText(amounts.rent.text());
    ui.TxtYuE->setText(amounts.balance.text());
}

void FrmGuiHuan::SetPayment(Payment payment)
{
    m_payment = payment;
    m_paymentControls.apply(payment);
    ui.TxtXianJin->setText(QStringLiteral("0"));
    RunDbAction(this, OnFailure::Stay, [this] { UpdateBalanceForCash(); });
}

void FrmGuiHuan::Option1_Click()
{
    SetPayment(Payment::Account);
}

void FrmGuiHuan::Option2_Click()
{
    SetPayment(Payment::Cash);
}

void FrmGuiHuan::TxtXianJin_Change()
{
    RunDbAction(this, OnFailure::Stay, [this] { UpdateBalanceForCash(); });
}

void FrmGuiHuan::CmdGuiHuan_Click()
{
    if (ui.TxtBianhao->text().isEmpty() || ui.TxtHyBianHao->text().isEmpty()) {
        MessageBox::plain(this, QString(), QStringLiteral("没有选择归还的用户或碟片"));
        return;
    }
    Money cash;
    if (m_payment == Payment::Cash) {
        // Stored as typed, so it must be a plain amount: "3元" or "1.2.3" is refused.
        const TypedMoney typed = ParseMoney(QStringLiteral("现金支付"), ui.TxtXianJin->text());
        if (!typed.ok) {
            MessageBox::warning(this, QString(), typed.message);
            ui.TxtXianJin->setFocus();
            ui.TxtXianJin->selectAll();
            return;
        }
        cash = typed.value;
    }
    RunDbAction(this, OnFailure::Stay, [&] { ReturnShown(cash); });
}

void FrmGuiHuan::ReturnShown(Money cash)
{
    // The day of the return is the day it is stored; the boxes follow when it changed.
    const QDate day = Today();
    if (day != m_returnDay) {
        m_returnDay = day;
        ui.TxtGhDate->setText(DateText(day));
        UpdateBalanceForCash();
    }
    const Return result = ReturnDisc(m_rentals.database(), m_shownRental.number, cash, day);
    if (result.outcome == Return::Outcome::BalanceTooLow) {
        MessageBox::warning(this, QString(), QStringLiteral("该用户余额不足，请续费！"));
        ui.Option2->setChecked(true);
        SetPayment(Payment::Cash);
        return;
    }
    MessageBox::warning(this, QStringLiteral("系统提示"), QStringLiteral("碟片归还成功！"));
    // The rental's own row became the return.
    const QString returned = m_shownRental.number;
    m_rentals.refresh();
    ShowGrid();
    // Nothing is chosen until the clerk picks the next rental.
    m_rentals.setCurrentRow(-1);
    CmdClear_Click();
    PrintSlipAfterTransaction(this, m_rentals.database(), returned);
    // The next scan replaces the key.
    ui.TxtWords->setFocus();
    ui.TxtWords->selectAll();
}

void FrmGuiHuan::CmdClear_Click()
{
    m_shownRental = {};
    m_fields.clear({ui.TxtJyBianHao, ui.TxtHyBianHao, ui.TxtHyXingMing, ui.TxtHyLeixing, ui.TxtYuE, ui.TxtHySex,
                    ui.TxtHyJinE, ui.TxtBianhao, ui.TxtPianming, ui.TxtZhuyan, ui.TxtDate, ui.TxtZujin,
                    ui.TxtTianShu, ui.TxtYfZuJin});
    ui.Option1->setChecked(true);
    SetPayment(Payment::Account);
}

void FrmGuiHuan::CmdExit_Click()
{
    close();
}
