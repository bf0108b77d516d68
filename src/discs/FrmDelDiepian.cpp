/*
 * Deletes a title in two steps, look-up and confirmed delete. A successful look-up fills the
 * fields and stores the same row's values in m_shown, and the delete hands those values, not the
 * typed number, to DeleteDisc. The mode ties the steps together: the delete button is enabled in
 * Found mode, which only a successful look-up sets and which clearing or a changed title ends.
 */
#include "FrmDelDiepian.h"

#include "catalogue.h"
#include "errorpolicy.h"
#include "forms.h"
#include "messagebox.h"
#include "module1.h"

FrmDelDiepian::FrmDelDiepian(QWidget *parent) : Dialog(parent)
{
    MakeFixedDialog(this, 7200, 4000);
    setCancelButton(ui.CmdExit);
    setDefaultButton(ui.CmdSouSuo);
    m_controls.enable(ui.CmdDel, {Mode::Found});

    connect(ui.CmdSouSuo, &QPushButton::clicked, this, &FrmDelDiepian::CmdSouSuo_Click);
    connect(ui.CmdDel, &QPushButton::clicked, this, &FrmDelDiepian::CmdDel_Click);
    connect(ui.CmdClear, &QPushButton::clicked, this, &FrmDelDiepian::CmdClear_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmDelDiepian::CmdExit_Click);

    Form_Load();
}

void FrmDelDiepian::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        Adodc1.setConnectionString(GetConnectionString());
        m_lookup.preset();
        SetMode(Mode::Empty);
    });
}

void FrmDelDiepian::showEvent(QShowEvent *event)
{
    // The constructor runs before the window is visible, so the focus is placed here, after the
    // base class has handled the event, and again at each later show.
    Dialog::showEvent(event);
    Form_Activate();
}

void FrmDelDiepian::Form_Activate()
{
    m_lookup.focusAtEnd();
}

void FrmDelDiepian::SetMode(Mode mode)
{
    m_mode = mode;
    m_controls.apply(m_mode);
}

void FrmDelDiepian::ShowFoundDisc()
{
    m_fields.show(Adodc1);
    // Taken from the same row as the fields, so that what the clerk confirms is what DeleteDisc
    // receives.
    m_shown = Adodc1.currentValues();
}

void FrmDelDiepian::CmdSouSuo_Click()
{
    // Finding nothing keeps the title shown, and "删除" deletes that one.
    m_lookup.find([this](bool found) {
        if (!found)
            return;
        ShowFoundDisc();
        SetMode(Mode::Found);
    });
}

void FrmDelDiepian::CmdDel_Click()
{
    if (MessageBox::warning(this, QString(), QStringLiteral("你确定要删除此影碟吗"), MessageBox::Buttons::YesNoDefaultNo)
        != MessageBox::Answer::Yes)
        return;
    RunDbAction(this, OnFailure::Stay, [this] {
        // Only Deleted leaves the switch and reaches the success message; the other outcomes
        // return from the action first. Changed leaves the old details on screen but disables the
        // button, so another delete needs a new look-up, while Gone empties the window.
        switch (DeleteDisc(Adodc1.database(), m_shown)) {
        case Deletion::StillOut:
            MessageBox::warning(this, QString(), QStringLiteral("该碟片还有未归还的出租记录，不能删除"));
            return;
        case Deletion::Gone:
            MessageBox::warning(this, QString(), QStringLiteral("该碟片已被删除，请重新查询"));
            CmdClear_Click();
            return;
        case Deletion::Changed:
            MessageBox::warning(this, QString(), QStringLiteral("该碟片的资料已被其他窗口修改，没有删除，请重新查询"));
            SetMode(Mode::Empty);
            return;
        case Deletion::Deleted: break;
        }
        MessageBox::warning(this, QString(), QStringLiteral("碟片删除成功！"));
        CmdClear_Click();
        ui.TxtKeyWords->setFocus();
    });
}

void FrmDelDiepian::CmdClear_Click()
{
    m_lookup.preset();
    m_fields.clearAll();
    // Emptied together with the fields and the mode, so that no values of an earlier title remain
    // behind blank boxes.
    m_shown.clear();
    SetMode(Mode::Empty);
}

void FrmDelDiepian::CmdExit_Click()
{
    close();
}
