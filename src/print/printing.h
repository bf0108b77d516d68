#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

// Lays a document out on a printer or a PDF writer alike; false with the reason when
// it could not.
using PagePainter = std::function<bool(QPagedPaintDevice &device, QString *error)>;

// Prints on the printer chosen before. The first time, or when that printer is gone,
// the system's print dialog chooses one, and the choice is kept. Without any printer
// installed the document is offered as a PDF file instead: nothing waits for a
// printer that is not there. True when the document was printed or written.
bool PrintDocument(QWidget *parent, const QString &documentName, const PagePainter &paint);

// Writes the document as a PDF file under a name chosen in the file dialog.
bool SaveAsPdf(QWidget *parent, const QString &documentName, const PagePainter &paint);

// The printer the print dialog chose last; empty before.
QString RememberedPrinter();
void RememberPrinter(const QString &name);
