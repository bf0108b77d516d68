#pragma once

#include "settings.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

// Lays a document out on a printer or a PDF writer alike; false with the reason when
// it could not.
using PagePainter = std::function<bool(QPagedPaintDevice &device, QString *error)>;

// Prints on the printer of the settings. The first time, or when that printer is
// gone, the system's print dialog chooses one, and the choice is stored in the
// settings. Without any printer installed the document is offered as a PDF file
// instead: nothing waits for a printer that is not there. True when the document was
// printed or written; a failure to paint shows its box. The settings the caller read
// that broke their rule (`broken`), and the printer's, are told before printing with
// their defaults. Throws DbError when the setting cannot be read or stored.
bool PrintDocument(QWidget *parent, const QSqlDatabase &db, const QString &documentName, const PagePainter &paint,
                   BrokenSettings broken);

// Writes the document as a PDF file under a name chosen in the file dialog, which
// proposes the document's name in the folder of the last document saved (else the
// documents folder); a file already there is replaced only when the clerk says so.
bool SaveAsPdf(QWidget *parent, const QString &documentName, const PagePainter &paint);

// The document as a PDF file at `path`, written beside it and renamed over it when
// whole: the file is its owner's only (0600, less what the umask takes away). A path
// the program may not write (SaveTargetRefusal) is refused before anything is
// written. False with the reason when it could not.
bool WritePdfFile(const QString &path, const QString &documentName, const PagePainter &paint, QString *error);
