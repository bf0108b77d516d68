/*
 * Gathers what a slip or a label sheet shows, wraps it in a painter and hands that to
 * PrintDocument, which picks the device. The data and layout settings are read beforehand, so the
 * painters themselves do not touch the database. One BrokenSettings goes through the reads of a
 * job and on to PrintDocument, which tells them together. PrintSlipAfterTransaction puts PrintSlip
 * behind an action already stored and turns a DbError into a warning.
 */
#include "printjobs.h"

#include "brokensettings.h"
#include "dberror.h"
#include "messagebox.h"
#include "printing.h"
#include "printsettings.h"
#include "session.h"
#include "slippage.h"

#include <QDateTime>

bool PrintSlip(QWidget *parent, const QSqlDatabase &db, const QString &transactionNumber, bool reprint)
{
    const std::optional<SlipData> slip = ReadSlip(db, transactionNumber);
    if (!slip) {
        MessageBox::warning(parent, QStringLiteral("重打小票"),
                            QStringLiteral("没有编号为“") + transactionNumber.trimmed() + QStringLiteral("”的交易记录！"));
        return false;
    }
    BrokenSettings broken;
    const ShopHeader shop{ReadSetting(db, ShopNameSetting(), broken), ReadSetting(db, ShopAddressSetting(), broken)};
    const SlipPaper paper = ReadSlipPaper(db, broken);
    // The time is taken once, before a dialog may open, so waiting there does not change it.
    const SlipPrint print{CurrentAccount, QDateTime::currentDateTime(), reprint};
    // The painter captures by reference, so it must run before this function returns and must not
    // be kept.
    return PrintDocument(
        parent, db, SlipTitle(slip->kind) + slip->transactionNumber,
        [&](QPagedPaintDevice &device, QString *error) {
            // PaintSlip returns only true or false, so the reason is supplied here.
            if (PaintSlip(device, paper, shop, *slip, print))
                return true;
            *error = QStringLiteral("无法在此纸张上打印小票");
            return false;
        },
        broken);
}

void PrintSlipAfterTransaction(QWidget *parent, const QSqlDatabase &db, const QString &transactionNumber)
{
    // The action is stored: whatever becomes of the slip is told as the slip's, never
    // as a failure of the action.
    const QString notPrinted = QStringLiteral("小票未打印：");
    try {
        BrokenSettings broken;
        const bool wanted = ReadPrintAfterTransaction(db, broken);
        // A broken setting counts as neither yes nor no: the warning takes the place of the slip.
        if (!broken.isEmpty()) {
            MessageBox::warning(parent, QStringLiteral("打印"),
                                notPrinted + BrokenSettingsText(broken)
                                    + QStringLiteral("\r\n请管理员在“打印设置”中改正。"));
            return;
        }
        // The result is not needed: a missing row or a failed painting has had its box by then.
        if (wanted)
            PrintSlip(parent, db, transactionNumber, false);
    } catch (const DbError &error) {
        MessageBox::warning(parent, QStringLiteral("打印"), notPrinted + error.description(), MessageBox::Buttons::Ok,
                            error.detail());
    }
}

bool PrintLabels(QWidget *parent, const QSqlDatabase &db, const QString &documentName, const QList<Label> &labels)
{
    BrokenSettings broken;
    // Columns, then rows, as LabelGrid declares them. The grid is not checked here;
    // PaintLabelSheet refuses one that is not valid.
    const LabelGrid grid{ReadSetting(db, LabelColumnsSetting(), broken), ReadSetting(db, LabelRowsSetting(), broken)};
    return PrintDocument(
        parent, db, documentName,
        [&](QPagedPaintDevice &device, QString *error) { return PaintLabelSheet(device, grid, labels, error); }, broken);
}
