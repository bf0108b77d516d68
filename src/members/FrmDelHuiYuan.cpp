/*
 * Finds a member by number, shows the record and deletes it after a question. A search leaves its
 * row in Adodc1, from which both the display and the deletion read, while the mode decides whether
 * CmdDel can be used. A finished deletion goes back to NoMember, so the next one needs a new
 * search that finds somebody.
 */
#include "FrmDelHuiYuan.h"

#include "errorpolicy.h"
#include "forms.h"
#include "membership.h"
#include "messagebox.h"
#include "module1.h"

FrmDelHuiYuan::FrmDelHuiYuan(QWidget *parent) : Dialog(parent)
{
    setDefaultButton(ui.CmdSouSuo);
    setCancelButton(ui.CmdExit);
    MakeFixedDialog(this, 4875, 4950);
    m_controls.enable(ui.CmdDel, {Mode::MemberFound});

    connect(ui.CmdSouSuo, &QPushButton::clicked, this, &FrmDelHuiYuan::CmdSouSuo_Click);
    connect(ui.CmdDel, &QPushButton::clicked, this, &FrmDelHuiYuan::CmdDel_Click);
    connect(ui.CmdClear, &QPushButton::clicked, this, &FrmDelHuiYuan::CmdClear_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmDelHuiYuan::CmdExit_Click);

    Form_Load();
}

void FrmDelHuiYuan::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        Adodc1.setConnectionString(GetConnectionString());
        CentreOnScreen(this);
        SetMode(Mode::NoMember);
        m_lookup.preset();
    });
}

void FrmDelHuiYuan::showEvent(QShowEvent *event)
{
    // Show events also come after the first one, for example when a minimised window is restored,
    // so the focus is set again each time.
    Dialog::showEvent(event);
    Form_Activate();
}

void FrmDelHuiYuan::Form_Activate()
{
    m_lookup.focusAtEnd();
}

void FrmDelHuiYuan::SetMode(Mode mode)
{
    m_mode = mode;
    m_controls.apply(m_mode);
}

void FrmDelHuiYuan::ShowFoundMember()
{
    m_fields.show(Adodc1);
}

void FrmDelHuiYuan::CmdSouSuo_Click()
{
    // Finding nothing keeps the boxes showing the member found before, but nothing is
    // there to delete.
    m_lookup.find([this](bool found) {
        if (found)
            ShowFoundMember();
        SetMode(found ? Mode::MemberFound : Mode::NoMember);
    });
}

void FrmDelHuiYuan::CmdDel_Click()
{
    if (MessageBox::warning(this, QString(), QStringLiteral("你确定要删除此会员吗？"), MessageBox::Buttons::YesNoDefaultNo)
        != MessageBox::Answer::Yes)
        return;
    RunDbAction(this, OnFailure::Stay, [this] {
        // The whole row as the search read it goes along, not just the number, so a member changed
        // since then can be told from one that is gone.
        switch (DeleteMember(Adodc1.database(), Adodc1.currentValues())) {
        case Deletion::StillOut:
            // The mode stays MemberFound: the same member can be tried again once the discs are
            // back.
            MessageBox::warning(this, QString(), QStringLiteral("该会员还有未归还的碟片，不能删除"));
            return;
        case Deletion::Gone:
            MessageBox::warning(this, QString(), QStringLiteral("该会员已被删除，请重新搜索"));
            CmdClear_Click();
            return;
        case Deletion::Changed:
            MessageBox::warning(this, QString(), QStringLiteral("该会员的资料已被其他窗口修改，没有删除，请重新搜索"));
            // The boxes keep the outdated values for reading, but deleting is blocked until a new
            // search.
            SetMode(Mode::NoMember);
            return;
        case Deletion::Deleted: break;
        }
        MessageBox::warning(this, QString(), QStringLiteral("会员删除成功！"));
        CmdClear_Click();
        ui.TxtKeyWords->setFocus();
    });
}

void FrmDelHuiYuan::CmdClear_Click()
{
    m_lookup.preset();
    // This empties the boxes, not Adodc1, which still has its row; the change to NoMember is what
    // keeps that row from being deleted.
    m_fields.clear({ui.TxtBianhao, ui.TxtName, ui.TxtSex, ui.TxtLeiXing, ui.TxtZhuzhi, ui.TxtTel, ui.TxtHuiFei});
    SetMode(Mode::NoMember);
}

void FrmDelHuiYuan::CmdExit_Click()
{
    close();
}
