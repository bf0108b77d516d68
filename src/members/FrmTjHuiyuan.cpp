/*
 * Takes a new member's details, checks them and hands them to RegisterMember, which stores them or
 * answers with the rule that refused them. Both add buttons go through AddMember, whose returned
 * number is the sign of success: one handler uses it to prepare the form for another member, the
 * other closes the window. Loading sets the connection string before anything reads through
 * Adodc1, the data source shared by the type list, the number shown and the registration.
 */
#include "FrmTjHuiyuan.h"

#include "errorpolicy.h"
#include "forms.h"
#include "membership.h"
#include "messagebox.h"
#include "module1.h"
#include "money.h"
#include "printjobs.h"
#include "recordnumber.h"
#include "today.h"

FrmTjHuiyuan::FrmTjHuiyuan(QWidget *parent) : Dialog(parent)
{
    setDefaultButton(ui.Command2);
    setCancelButton(ui.Command3);
    MakeFixedDialog(this, 5295, 5040);
    m_fields.setCheckBox(MessageBox::Icon::Warning, QStringLiteral("系统提示"));
    m_fields.installFilters();

    connect(ui.Command1, &QPushButton::clicked, this, &FrmTjHuiyuan::Command1_Click);
    connect(ui.Command2, &QPushButton::clicked, this, &FrmTjHuiyuan::Command2_Click);
    connect(ui.Command3, &QPushButton::clicked, this, &FrmTjHuiyuan::Command3_Click);

    ui.TxtName->setFocus();
    Form_Load();
}

void FrmTjHuiyuan::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        Adodc1.setConnectionString(GetConnectionString());
        LoadMemberTypes();
        ui.ComboHuiFei->clear();
        ui.ComboHuiFei->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                                  QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("100")});
        // Adding items to an empty combo box makes the first one current; without this step the
        // fee would start as 10 instead of blank.
        m_fields.clear({ui.ComboHuiFei});
        // For display only: AddMember does not pass this number on, and the member gets the one
        // RegisterMember returns.
        ui.TxtBianhao->setText(NextRecordNumber(RecordNumberKind::Member, Adodc1));
    });
}

void FrmTjHuiyuan::LoadMemberTypes()
{
    m_fields.fillList(ui.ComboxLeiXing, Adodc1, QStringLiteral("会员类型"), QStringLiteral("会员类型"));
}

void FrmTjHuiyuan::Warn(const QString &text)
{
    MessageBox::warning(this, QStringLiteral("系统提示"), text);
}

QString FrmTjHuiyuan::AddMember(bool writeBorrowCount)
{
    if (!m_fields.check())
        return {};
    std::optional<Money> fee;
    // An empty fee travels on as no value rather than as zero, and RegisterMember can then answer
    // MissingFee. Text that ParseMoney refuses stops the add here.
    if (!m_fields.isEmpty(ui.ComboHuiFei)) {
        const TypedMoney typed = ParseMoney(QStringLiteral("会费"), ui.ComboHuiFei->currentText());
        if (!typed.ok) {
            Warn(typed.message);
            ui.ComboHuiFei->setFocus();
            return {};
        }
        fee = typed.value;
    }
    NewMember member{ui.TxtName->text(),
                     ui.Option1->isChecked() ? QStringLiteral("男") : QStringLiteral("女"),
                     ui.TxtZhuzhi->text(),
                     ui.TxtTel->text(),
                     ui.ComboxLeiXing->currentText(),
                     fee,
                     writeBorrowCount,
                     Today()};
    Registration stored;
    // On failure the outcome is not looked at, since stored may still hold its defaults.
    if (!RunDbAction(this, OnFailure::Stay, [&] { stored = RegisterMember(Adodc1.database(), member); }))
        return {};
    switch (stored.outcome) {
    case Registration::Outcome::UnknownType:
        Warn(QStringLiteral("该会员类型不存在，请重新选择"));
        // The chosen type was not found, so the list on screen is out of date; it is read again
        // before the clerk chooses anew.
        RunDbAction(this, OnFailure::Stay, [this] { LoadMemberTypes(); });
        ui.ComboxLeiXing->setFocus();
        return {};
    case Registration::Outcome::MissingFee:
        Warn(QStringLiteral("加入会员必需交纳会费"));
        return {};
    case Registration::Outcome::FeeTooLow:
        Warn(QStringLiteral("注册为") + member.type + QStringLiteral("必需交纳 ") + stored.registrationFee.text()
             + QStringLiteral("元以上的会费"));
        return {};
    case Registration::Outcome::Stored: break;
    }
    MessageBox::information(this, QStringLiteral("添加成功"),
                            QStringLiteral("会员添加成功！\r\n此会员的编号为") + stored.memberNumber
                                + QStringLiteral("\r\n姓名为") + member.name);
    // The member is already stored here, so the number is returned whatever becomes of the slip.
    PrintSlipAfterTransaction(this, Adodc1.database(), stored.transactionNumber);
    return stored.memberNumber;
}

void FrmTjHuiyuan::Command1_Click()
{
    const QString stored = AddMember(false);
    if (stored.isEmpty())
        return;
    // The next number follows the one just stored; the list of members is not read.
    ui.TxtBianhao->setText(IncrementRecordNumber(RecordNumberKind::Member, stored));
    m_fields.clear({ui.TxtName, ui.TxtZhuzhi, ui.TxtTel, ui.ComboxLeiXing});
    // Empties the typed text but keeps the list of amounts for the next member.
    ui.ComboHuiFei->setEditText(QString());
}

void FrmTjHuiyuan::Command2_Click()
{
    if (!AddMember(true).isEmpty())
        close();
}

void FrmTjHuiyuan::Command3_Click()
{
    close();
}
