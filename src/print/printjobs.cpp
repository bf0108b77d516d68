#include "printjobs.h"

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
    const ShopHeader shop{ReadSetting(db, ShopNameSetting()), ReadSetting(db, ShopAddressSetting())};
    const SlipPaper paper = ReadSlipPaper(db);
    const SlipPrint print{CurrentAccount, QDateTime::currentDateTime(), reprint};
    return PrintDocument(parent, db, SlipTitle(slip->kind) + slip->transactionNumber,
                         [&](QPagedPaintDevice &device, QString *error) {
                             if (PaintSlip(device, paper, shop, *slip, print))
                                 return true;
                             *error = QStringLiteral("无法在此纸张上打印小票");
                             return false;
                         });
}

void PrintSlipAfterTransaction(QWidget *parent, const QSqlDatabase &db, const QString &transactionNumber)
{
    if (ReadPrintAfterTransaction(db))
        PrintSlip(parent, db, transactionNumber, false);
}

bool PrintLabels(QWidget *parent, const QSqlDatabase &db, const QString &documentName, const QList<Label> &labels)
{
    const LabelGrid grid{ReadSetting(db, LabelColumnsSetting()), ReadSetting(db, LabelRowsSetting())};
    return PrintDocument(parent, db, documentName, [&](QPagedPaintDevice &device, QString *error) {
        return PaintLabelSheet(device, grid, labels, error);
    });
}
