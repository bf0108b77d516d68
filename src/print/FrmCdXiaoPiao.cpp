/*
 * Passes the typed transaction number to PrintSlip and stays open, so that one slip after another
 * can be printed. Form_Load must have set the connection string before the first print asks Adodc1
 * for its database.
 */
#include "FrmCdXiaoPiao.h"

#include "errorpolicy.h"
#include "forms.h"
#include "module1.h"
#include "printjobs.h"

FrmCdXiaoPiao::FrmCdXiaoPiao(QWidget *parent) : Dialog(parent)
{
    setDefaultButton(ui.CmdDaYin);
    setCancelButton(ui.CmdExit);
    MakeFixedDialog(this, 4800, 2100);
    m_fields.setCheckBox(MessageBox::Icon::Warning, QStringLiteral("重打小票"));
    m_fields.installFilters();

    connect(ui.CmdDaYin, &QPushButton::clicked, this, &FrmCdXiaoPiao::CmdDaYin_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmCdXiaoPiao::CmdExit_Click);

    Form_Load();
}

void FrmCdXiaoPiao::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        Adodc1.setConnectionString(GetConnectionString());
    });
}

void FrmCdXiaoPiao::CmdDaYin_Click()
{
    if (!m_fields.check())
        return;
    // The result is not looked at: after a failure too, the number is selected again for
    // correcting or replacing.
    RunDbAction(this, OnFailure::Stay, [this] { PrintSlip(this, Adodc1.database(), ui.TxtJyBianHao->text(), true); });
    // Ready for the next number, typed or scanned over this one.
    ui.TxtJyBianHao->setFocus();
    ui.TxtJyBianHao->selectAll();
}

void FrmCdXiaoPiao::CmdExit_Click()
{
    close();
}
