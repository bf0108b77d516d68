#include "printsystem.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

struct State
{
    bool fake = false;
    QStringList printers;
    QString folder;
    QStringList choices;
    QStringList shown;
};

State &state()
{
    static State s;
    return s;
}

}

namespace PrintSystem {

QStringList PrinterNames()
{
    if (state().fake)
        return state().printers;
    return QPrinterInfo::availablePrinterNames();
}

std::optional<QString> ChoosePrinter(QWidget *parent, QPrinter &printer)
{
    if (state().fake) {
        state().shown.append(printer.docName());
        const QString name = state().choices.isEmpty() ? QString() : state().choices.takeFirst();
        if (name.isEmpty())
            return std::nullopt;
        UsePrinter(printer, name);
        return name;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
}

void UsePrinter(QPrinter &printer, const QString &name)
{
    if (state().fake) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(state().folder + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        return;
    }
    printer.setPrinterName(name);
}

void FakePrinters(const QStringList &names, const QString &folder)
{
    state() = State{true, names, folder, {}, {}};
}

void SetNextChoice(const QString &name)
{
    state().choices.append(name);
}

QStringList ShownDialogs()
{
    return state().shown;
}

void ResetForTesting()
{
    state() = State{};
}

}
