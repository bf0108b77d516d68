/*
 * Lists the rentals kept out longer than a configured number of days. Opening the window and
 * pressing refresh both run ShowOverdue, which reads the setting again before it queries, so a
 * changed number of days takes effect on the next refresh. Export works on the same grid and
 * result.
 */
#include "FrmYuQi.h"

#include "brokensettings.h"
#include "datagrid.h"
#include "errorpolicy.h"
#include "exportlist.h"
#include "forms.h"
#include "module1.h"
#include "overdue.h"
#include "search.h"
#include "settings.h"
#include "today.h"

#include <QDate>

FrmYuQi::FrmYuQi(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 10635, 7200);
    setCancelButton(ui.CmdClose);

    connect(ui.CmdShuaXin, &QPushButton::clicked, this, &FrmYuQi::CmdShuaXin_Click);
    connect(ui.CmdDaoChu, &QPushButton::clicked, this, &FrmYuQi::CmdDaoChu_Click);
    connect(ui.CmdClose, &QPushButton::clicked, this, &FrmYuQi::CmdClose_Click);
    OfferExportInMenu(ui.DataGrid1, ui.CmdDaoChu);

    Form_Load();
}

void FrmYuQi::Form_Load()
{
    // A failure while opening ends the program, whereas a failed refresh leaves the window open.
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        Adodc1.setConnectionString(GetConnectionString());
        BindGrid(ui.DataGrid1, &Adodc1);
        ShowOverdue();
    });
}

void FrmYuQi::ShowOverdue()
{
    BrokenSettings broken;
    const int days = ReadSetting(Adodc1.database(), OverdueDays(), broken);
    WarnBrokenSettings(this, windowTitle(), broken, QStringLiteral("请管理员在“逾期设置”中改正。"));
    OpenOverdueRentals(Adodc1, Today(), days);
    ui.LabTiaoJian->setText(QStringLiteral("借出超过 %1 天仍未归还的碟片，借出最早的在前：").arg(days));
    ui.LabResult->setText(FoundText(Adodc1.count()));
    // In twips and by position, so the order must follow the columns that OpenOverdueRentals puts
    // in the result.
    static const int widths[] = {1200, 1200, 1600, 1200, 2000, 1200, 1000};
    for (int column = 0; column < int(std::size(widths)); ++column)
        SetColumnWidthTwips(ui.DataGrid1, column, widths[column]);
}

void FrmYuQi::CmdShuaXin_Click()
{
    RunDbAction(this, OnFailure::Stay, [this] { ShowOverdue(); });
}

void FrmYuQi::CmdDaoChu_Click()
{
    ExportList(this, windowTitle(), ui.DataGrid1, Adodc1);
}

void FrmYuQi::CmdClose_Click()
{
    close();
}
