/*
 * Adds a paid amount to the balance of a member found by number, then offers the slip for
 * printing. The search leaves the member in Adodc1, and the recharge takes the number from there.
 * The mode runs from NoMember through MemberFound to Recharged, and CmdChongZhi is enabled in
 * MemberFound alone, so paying in twice takes two searches.
 */
#include "FrmHyChongZhi.h"

#include "errorpolicy.h"
#include "forms.h"
#include "membership.h"
#include "messagebox.h"
#include "module1.h"
#include "money.h"
#include "printjobs.h"
#include "today.h"

FrmHyChongZhi::FrmHyChongZhi(QWidget *parent) : Dialog(parent)
{
    setDefaultButton(ui.CmdSouSuo);
    setCancelButton(ui.CmdExit);
    MakeFixedDialog(this, 5145, 5790);
    m_fields.setCheckBox(MessageBox::Icon::Warning, QStringLiteral("系统提示"));
    m_fields.installFilters();
    m_controls.enable(ui.CmdChongZhi, {Mode::MemberFound});
    // Typing after Tab goes into the amount, never onto a button.
    setTabOrder(ui.TxtKeyWords, ui.TxtJinE);
    // The window sees Enter in this box before the default button, which is the search, can react
    // to it.
    ui.TxtJinE->installEventFilter(this);

    connect(ui.CmdSouSuo, &QPushButton::clicked, this, &FrmHyChongZhi::CmdSouSuo_Click);
    connect(ui.CmdChongZhi, &QPushButton::clicked, this, &FrmHyChongZhi::CmdChongZhi_Click);
    connect(ui.CmdClear, &QPushButton::clicked, this, &FrmHyChongZhi::CmdClear_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmHyChongZhi::CmdExit_Click);

    Form_Load();
}

void FrmHyChongZhi::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        Adodc1.setConnectionString(GetConnectionString());
        CentreOnScreen(this);
        m_lookup.preset();
        SetMode(Mode::NoMember);
    });
}

// Enter in the amount recharges the member found; with no member to recharge it
// searches, as elsewhere in the window.
bool FrmHyChongZhi::eventFilter(QObject *watched, QEvent *event)
{
    // After a recharge the mode is Recharged, so a second Enter falls through to the usual
    // handling and does not book the amount again.
    if (watched == ui.TxtJinE && IsEnterKey(event) && m_mode == Mode::MemberFound) {
        CmdChongZhi_Click();
        // True ends the event here; passed on, the same Enter would also start a search.
        return true;
    }
    return Dialog::eventFilter(watched, event);
}

void FrmHyChongZhi::showEvent(QShowEvent *event)
{
    Dialog::showEvent(event);
    Form_Activate();
}

void FrmHyChongZhi::Form_Activate()
{
    m_lookup.focusAtEnd();
}

void FrmHyChongZhi::SetMode(Mode mode)
{
    m_mode = mode;
    m_controls.apply(m_mode);
}

void FrmHyChongZhi::ShowFoundMember()
{
    m_fields.show(Adodc1);
}

void FrmHyChongZhi::CmdSouSuo_Click()
{
    // Finding nothing leaves the boxes as they were, with nothing behind them to
    // recharge.
    m_lookup.find([this](bool found) {
        if (!found) {
            SetMode(Mode::NoMember);
            return;
        }
        ShowFoundMember();
        SetMode(Mode::MemberFound);
        // The amount paid is what the clerk types next.
        ui.TxtJinE->setFocus();
        // The old amount is selected, so the first digit typed replaces it.
        ui.TxtJinE->selectAll();
    });
}

void FrmHyChongZhi::CmdChongZhi_Click()
{
    if (!m_fields.check({{ui.TxtJinE, QStringLiteral("请输入冲值金额！")}}))
        return;
    const QString amount = ui.TxtJinE->text();
    // The key filter lets digits and points through, which still allows text such as "1.2.3", so
    // the amount has to be parsed before use. The typed text is kept for the message and the
    // parsed value is stored.
    const TypedMoney typed = ParseMoney(QStringLiteral("冲值金额"), amount);
    if (!typed.ok) {
        MessageBox::warning(this, QStringLiteral("系统提示"), typed.message);
        ui.TxtJinE->setFocus();
        return;
    }
    RunDbAction(this, OnFailure::Stay, [&] {
        // Taken from the search result, not from the search box, where another number may have
        // been typed since.
        const QString number = Adodc1.text(QStringLiteral("会员编号"));
        const Recharge stored = RechargeMember(Adodc1.database(), number, typed.value, Today());
        switch (stored.outcome) {
        case Recharge::Outcome::BadAmount:
            // RechargeMember() can refuse an amount that was parsed without error. The mode stays
            // MemberFound, so the clerk can correct it and try again without a new search.
            MessageBox::warning(this, QStringLiteral("系统提示"), stored.message);
            ui.TxtJinE->setFocus();
            return;
        case Recharge::Outcome::MemberGone:
            MessageBox::warning(this, QStringLiteral("系统提示"), QStringLiteral("该会员已被删除，请重新搜索"));
            SetMode(Mode::NoMember);
            return;
        case Recharge::Outcome::Stored: break;
        }
        MessageBox::information(this, QStringLiteral("冲值成功"),
                                QStringLiteral("会员冲值成功！\r\n此会员的编号为") + number + QStringLiteral("\r\n姓名为")
                                    + ui.TxtName->text() + QStringLiteral("\r\n冲值") + amount + QStringLiteral("元"));
        // The new balance is the one returned with the stored recharge, not a sum made from the
        // box, which may show an older balance.
        ui.TxtHuiFei->setText(stored.balance.text());
        // Set before the printing, so that trouble with the printer cannot leave the button
        // enabled for an amount already booked.
        SetMode(Mode::Recharged);
        PrintSlipAfterTransaction(this, Adodc1.database(), stored.transactionNumber);
    });
}

void FrmHyChongZhi::CmdClear_Click()
{
    m_lookup.preset();
    // The amount is emptied too, so it cannot be booked for the next member by mistake.
    m_fields.clear({ui.TxtBianhao, ui.TxtName, ui.TxtSex, ui.TxtLeiXing, ui.TxtZhuzhi, ui.TxtTel, ui.TxtHuiFei,
                    ui.TxtJinE});
    SetMode(Mode::NoMember);
}

void FrmHyChongZhi::CmdExit_Click()
{
    close();
}
