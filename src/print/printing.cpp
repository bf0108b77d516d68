#include "printing.h"

#include "brokensettings.h"
#include "filedialog.h"
#include "messagebox.h"
#include "module1.h"
#include "printsettings.h"
#include "printsystem.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>

namespace {

const QString Title = QStringLiteral("打印");

bool Paint(QWidget *parent, QPagedPaintDevice &device, const PagePainter &paint, const QString &failure)
{
    QString error;
    if (paint(device, &error))
        return true;
    MessageBox::critical(parent, Title, failure + error);
    return false;
}

}

bool PrintDocument(QWidget *parent, const QSqlDatabase &db, const QString &documentName, const PagePainter &paint,
                   BrokenSettings broken)
{
    const QString remembered = ReadSetting(db, PrinterSetting(), broken);
    WarnBrokenSettings(parent, Title, broken, QStringLiteral("请管理员在“打印设置”中改正。"));
    const QStringList printers = PrintSystem::PrinterNames();
    if (printers.isEmpty()) {
        if (MessageBox::question(parent, Title, QStringLiteral("没有安装打印机，是否保存为PDF文件？"))
            != MessageBox::Answer::Yes)
            return false;
        return SaveAsPdf(parent, documentName, paint);
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    if (printers.contains(remembered)) {
        PrintSystem::UsePrinter(printer, remembered);
    } else {
        const std::optional<QString> chosen = PrintSystem::ChoosePrinter(parent, printer);
        if (!chosen)
            return false;
        // A file the dialog printed to is not a printer to remember.
        if (!chosen->isEmpty())
            WriteSetting(db, PrinterSetting(), *chosen);
    }
    return Paint(parent, printer, paint, QStringLiteral("打印失败："));
}

bool SaveAsPdf(QWidget *parent, const QString &documentName, const PagePainter &paint)
{
    const QString path = FileDialog::getSaveFileName(parent, QStringLiteral("保存为PDF文件"), DataFolder(),
                                                     QStringLiteral("PDF文件(*.pdf)"));
    if (path.isEmpty())
        return false;
    // The dialog takes a file that is there without asking.
    if (QFileInfo::exists(path)
        && MessageBox::question(parent, Title, QStringLiteral("文件已存在，是否替换？\r\n") + path) != MessageBox::Answer::Yes)
        return false;
    {
        QPdfWriter writer(path);
        writer.setTitle(documentName);
        if (!Paint(parent, writer, paint, QStringLiteral("无法写入文件：") + path + QStringLiteral("\r\n")))
            return false;
    }
    MessageBox::information(parent, Title, QStringLiteral("已保存为PDF文件：") + path);
    return true;
}
