/*
 * Lists the printers, asks for one and points a QPrinter at it, either through Qt or through fake
 * printers kept in one shared state. ChoosePrinter repeats AskOnce until the answer is a cancel, a
 * printer or a file that is not refused. The answer has three forms: nothing for a cancel, an
 * empty string for a file, whose path is then the printer's outputFileName, and otherwise the
 * printer's name. A test calls FakePrinters first, as it clears the queue that SetNextChoice and
 * SetNextFileChoice fill.
 */
#include "printsystem.h"

#include "filedialog.h"
#include "messagebox.h"
#include "savetarget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolButton>

namespace {

// A queued answer of the test dialog: a printer, or a file to print to.
struct Choice
{
    // The path when `file` is set; empty is a cancel in either case.
    QString name;
    bool file = false;
};

struct State
{
    bool fake = false;
    QStringList printers;
    QString folder;
    QList<Choice> choices;
    // Gets an entry each time the fake dialog is asked, cancelled or not.
    QStringList shown;
};

State &state()
{
    static State s;
    return s;
}

// The dialog's own browse button would open a file dialog that deletes and renames;
// ours takes its place.
void BrowseThroughOurDialog(QPrintDialog &dialog)
{
    // These are object names inside Qt's own dialog; when one of the three is not found, the
    // dialog is left as it is.
    auto *browse = dialog.findChild<QToolButton *>(QStringLiteral("fileBrowser"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
    if (!browse || !name || !printers)
        return;
    // Drops every receiver of the click, or Qt's file dialog would open as well as ours.
    QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(browse, &QAbstractButton::clicked, &dialog, [&dialog, name, printers] {
        const QString chosen = FileDialog::getSaveFileName(&dialog, QStringLiteral("打印到文件"), name->text(),
                                                           QStringLiteral("PDF文件(*.pdf)"));
        if (chosen.isEmpty())
            return;
        // The last entry is the file; chosen first, as choosing it may propose a name.
        printers->setCurrentIndex(printers->count() - 1);
        name->setText(chosen);
    });
}

std::optional<QString> AskOnce(QWidget *parent, QPrinter &printer, const QString &title)
{
    if (state().fake) {
        state().shown.append(printer.docName());
        const Choice choice = state().choices.isEmpty() ? Choice{} : state().choices.takeFirst();
        if (choice.name.isEmpty())
            return std::nullopt;
        if (choice.file) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(choice.name);
            return QString();
        }
        // The real dialog sets the printer up when accepted; the fake must do it here, as
        // PrintDocument does not call UsePrinter after a choice.
        PrintSystem::UsePrinter(printer, choice.name);
        return choice.name;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    BrowseThroughOurDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // A format other than the native one means the dialog printed to a file.
    return printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
}

}

namespace PrintSystem {

QStringList PrinterNames()
{
    if (state().fake)
        return state().printers;
    return QPrinterInfo::availablePrinterNames();
}

std::optional<QString> ChoosePrinter(QWidget *parent, QPrinter &printer, const QString &title)
{
    // With a refused file and then the printer P1 queued, a test gets one warning, two entries in
    // `shown` and P1 as the answer.
    for (;;) {
        const std::optional<QString> chosen = AskOnce(parent, printer, title);
        if (!chosen || !chosen->isEmpty())
            return chosen;
        const QString refusal = SaveTargetRefusal(printer.outputFileName());
        if (refusal.isEmpty())
            return chosen;
        MessageBox::warning(parent, title,
                            QStringLiteral("不能打印到这个文件：") + refusal + QStringLiteral("。\n请选择其他位置。"));
    }
}

void UsePrinter(QPrinter &printer, const QString &name)
{
    if (state().fake) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folder out and the printer P1 give out/P1.pdf, and a second job on P1 gets the same
        // file name.
        printer.setOutputFileName(state().folder + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        return;
    }
    printer.setPrinterName(name);
}

void FakePrinters(const QStringList &names, const QString &folder)
{
    // The values follow the order of State's fields; the two empty lists drop answers and dialogs
    // left from an earlier test.
    state() = State{true, names, folder, {}, {}};
}

void SetNextChoice(const QString &name)
{
    state().choices.append({name, false});
}

void SetNextFileChoice(const QString &path)
{
    state().choices.append({path, true});
}

QStringList ShownDialogs()
{
    return state().shown;
}

void ResetForTesting()
{
    // `fake` is false again, so later calls go to the real printers and dialog.
    state() = State{};
}

}
