#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

// The printers of the computer and the system's print dialog. Tests replace both:
// their printers write PDF files, and the dialog answers from a queue.
namespace PrintSystem {

QStringList PrinterNames();
// The system's print dialog on the printer: the printer chosen (empty when the dialog
// printed to a file), nothing when it was cancelled. A file the program may not write
// (SaveTargetRefusal) is refused with a box saying why, and the dialog comes again;
// the dialog's browse button opens the program's own file dialog.
std::optional<QString> ChoosePrinter(QWidget *parent, QPrinter &printer,
                                     const QString &title = QStringLiteral("打印"));
void UsePrinter(QPrinter &printer, const QString &name);

// Test seam: the printers are these names, each writing "<folder>/<name>.pdf"; the
// dialog takes the next queued name (an empty name or an empty queue is a cancel).
void FakePrinters(const QStringList &names, const QString &folder);
void SetNextChoice(const QString &name);
// The dialog's next answer prints to the file at `path`.
void SetNextFileChoice(const QString &path);
// The dialogs shown since FakePrinters, each by the document it was shown for.
QStringList ShownDialogs();
void ResetForTesting();

}
