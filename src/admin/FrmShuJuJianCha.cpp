#include "FrmShuJuJianCha.h"

#include "books.h"
#include "errorpolicy.h"
#include "forms.h"
#include "module1.h"

FrmShuJuJianCha::FrmShuJuJianCha(QWidget *parent) : Dialog(parent)
{
    setDefaultButton(ui.CmdExit);
    setCancelButton(ui.CmdExit);
    connect(ui.CmdJianCha, &QPushButton::clicked, this, &FrmShuJuJianCha::CmdJianCha_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmShuJuJianCha::CmdExit_Click);
    Form_Load();
}

void FrmShuJuJianCha::Form_Load()
{
    ResizeTwips(this, 9000, 6000);
    CentreOnScreen(this);
    RunDbAction(this, OnFailure::EndProgram, [&] { Check(); });
}

void FrmShuJuJianCha::Check()
{
    // A connection of its own, read in one transaction: the rows checked belong together.
    Connection connection(GetConnectionString());
    const BooksReport report = CheckBooks(connection.database());
    const QString text = report.text();
    ui.LabResult->setText(text.section(QLatin1Char('\n'), 0, 0));
    ui.TxtReport->setPlainText(text);
}

void FrmShuJuJianCha::CmdJianCha_Click()
{
    RunDbAction(this, OnFailure::Stay, [&] { Check(); });
}

void FrmShuJuJianCha::CmdExit_Click()
{
    close();
}
