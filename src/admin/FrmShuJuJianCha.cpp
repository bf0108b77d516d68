/*
 * Runs a check of the shop's database and shows the result as a headline with the full report
 * below it. The check runs once while the window is being constructed and again at each press of
 * the check button, both through the same method. CheckBooks does the work on the calling thread
 * and reports back through a callback, which moves the progress box and passes on a cancel.
 */
#include "FrmShuJuJianCha.h"

#include "books.h"
#include "errorpolicy.h"
#include "forms.h"
#include "module1.h"

#include <QCoreApplication>
#include <QProgressDialog>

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
    // A failure during this first check is handled with EndProgram, whereas one started from the
    // button uses Stay.
    RunDbAction(this, OnFailure::EndProgram, [&] { Check(); });
}

void FrmShuJuJianCha::Check()
{
    // Minimum and maximum both 0 make Qt show a busy bar without a percentage, until the first
    // call with a known total.
    QProgressDialog progress(QStringLiteral("正在检查数据库文件……"), QStringLiteral("取消"), 0, 0, this);
    progress.setObjectName(QStringLiteral("CheckProgress"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.show();
    // The file check has no steps to count; the journal's rows have.
    constexpr int Steps = 1000;
    // Scales rows to the bar's 1000 steps: 500 of 2000 rows gives 250. The product is formed in 64
    // bits before the division. Returning false asks CheckBooks to stop.
    const auto step = [&](qint64 done, qint64 total) {
        if (total > 0 && progress.maximum() == 0) {
            progress.setLabelText(QStringLiteral("正在核对帐目……"));
            progress.setMaximum(Steps);
        }
        if (total > 0)
            progress.setValue(int(done * Steps / total));
        // Without this the cancel button would not react, since the check keeps the event loop
        // from running.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    // A connection of its own, read in one transaction: the rows checked belong together.
    Connection connection(GetConnectionString());
    const BooksReport report = CheckBooks(
        connection.database(), ui.ChkWanZheng->isChecked() ? FileCheck::Full : FileCheck::Quick, step);
    progress.close();
    // A cancelled run also clears the report of an earlier one, so that old findings do not stand
    // under the new headline.
    if (report.cancelled) {
        ui.LabResult->setText(QStringLiteral("数据检查已取消，没有检查完。"));
        ui.TxtReport->clear();
        return;
    }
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
