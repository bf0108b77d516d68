/*
 * Carries a painted document to a printer or into a PDF file. PrintDocument picks the way: the
 * remembered printer, one chosen in the dialog, a file named in that dialog, or SaveAsPdf when no
 * printer is installed. The painter does not learn which way was taken; it gets a QPrinter or a
 * QPdfWriter and gives its reason when it returns false. Both file routes paint into a FileBeside
 * and rename it as the last step, so a failed painting leaves the chosen file as it was.
 */
#include "printing.h"

#include "besidefile.h"
#include "brokensettings.h"
#include "dberror.h"
#include "filedialog.h"
#include "messagebox.h"
#include "printsettings.h"
#include "printsystem.h"
#include "savetarget.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>

namespace {

const QString Title = QStringLiteral("打印");

// Shows the painter's reason behind `failure`, so a caller passes the result on without a box of
// its own.
bool Paint(QWidget *parent, QPagedPaintDevice &device, const PagePainter &paint, const QString &failure)
{
    QString error;
    if (paint(device, &error))
        return true;
    MessageBox::critical(parent, Title, failure + error);
    return false;
}

// Beside the chosen file and renamed over it when whole, as every file the program
// writes: its owner's only.
bool PrintToFile(QWidget *parent, QPrinter &printer, const PagePainter &paint)
{
    const QString path = printer.outputFileName();
    const QString failure = QStringLiteral("无法写入文件：") + path + QStringLiteral("\r\n");
    try {
        FileBeside file(path);
        // `path` was read before this, as the call replaces the name it came from.
        printer.setOutputFileName(file.path());
        const bool painted = Paint(parent, printer, paint, failure);
        printer.setOutputFileName(path);
        // Paint has shown its box already; leaving here skips the rename.
        if (!painted)
            return false;
        file.renameOver(path);
    } catch (const DbError &error) {
        MessageBox::critical(parent, Title, failure + error.description());
        return false;
    }
    return true;
}

}

bool PrintDocument(QWidget *parent, const QSqlDatabase &db, const QString &documentName, const PagePainter &paint,
                   BrokenSettings broken)
{
    const QString remembered = ReadSetting(db, PrinterSetting(), broken);
    // One warning covers both the settings the caller read and the printer's, as they share
    // `broken`.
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
    // A remembered printer that is no longer installed fails this test, and the dialog asks for
    // another.
    if (printers.contains(remembered)) {
        PrintSystem::UsePrinter(printer, remembered);
    } else {
        const std::optional<QString> chosen = PrintSystem::ChoosePrinter(parent, printer);
        if (!chosen)
            return false;
        // A file the dialog printed to is not a printer to remember.
        if (chosen->isEmpty())
            return PrintToFile(parent, printer, paint);
        // Stored before the painting, so the choice stays even when the painting fails.
        WriteSetting(db, PrinterSetting(), *chosen);
    }
    return Paint(parent, printer, paint, QStringLiteral("打印失败："));
}

bool SaveAsPdf(QWidget *parent, const QString &documentName, const PagePainter &paint)
{
    // A slip's or a sheet's name is no path: a separator in it would name a folder.
    QString proposed = documentName;
    // A name such as A/1\2 is proposed as A_1_2.
    proposed.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    const QString path = FileDialog::getSaveFileName(parent, QStringLiteral("保存为PDF文件"),
                                                     FileDialog::documentsFolder() + QLatin1Char('/') + proposed
                                                         + QStringLiteral(".pdf"),
                                                     QStringLiteral("PDF文件(*.pdf)"));
    if (path.isEmpty())
        return false;
    // The dialog takes a file that is there without asking.
    if (QFileInfo::exists(path)
        && MessageBox::question(parent, Title, QStringLiteral("文件已存在，是否替换？\r\n") + path,
                                MessageBox::Buttons::YesNoDefaultNo)
               != MessageBox::Answer::Yes)
        return false;
    QString error;
    if (!WritePdfFile(path, documentName, paint, &error)) {
        MessageBox::critical(parent, Title, QStringLiteral("无法写入文件：") + path + QStringLiteral("\r\n") + error);
        return false;
    }
    // Reached only after a successful write, so a failed save does not change the folder proposed
    // next time.
    FileDialog::rememberDocumentsFolder(path);
    MessageBox::information(parent, Title, QStringLiteral("已保存为PDF文件：") + path);
    return true;
}

bool WritePdfFile(const QString &path, const QString &documentName, const PagePainter &paint, QString *error)
{
    // Checked here rather than in SaveAsPdf, so a direct caller is held to it too. `error` is
    // written without a null check and must point to a string.
    const QString refusal = SaveTargetRefusal(path);
    if (!refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    try {
        FileBeside file(path);
        {
            // The inner scope destroys the writer before the rename, so the PDF is finished and
            // closed when it takes its final name.
            QPdfWriter writer(file.path());
            writer.setTitle(documentName);
            if (!paint(writer, error))
                return false;
        }
        file.renameOver(path);
    } catch (const DbError &failure) {
        *error = failure.description();
        return false;
    }
    return true;
}
