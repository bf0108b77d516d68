#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The file dialog of the program: Qt's own, read-only for the files it shows (no
// delete, rename or new folder). Tests queue the names the user would pick (an
// empty name is a cancel) and read what the dialog was asked for.
class FileDialog
{
public:
    enum class Kind { Open, Save };

    struct Request
    {
        QString caption;
        QString folder;
        QString filter;
        Kind kind = Kind::Open;
    };

    // A file that exists.
    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                   const QString &filter);
    // A new name or a file that exists, taken without a question: the caller decides
    // what becomes of a file already there. A name the program may not write
    // (SaveTargetRefusal) is refused with a box saying why, and the dialog comes
    // again. A name typed without an extension gets the chosen filter's; the chosen filter goes to selectedFilter (for a scripted
    // name, the filter of its extension).
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                   const QString &filter, QString *selectedFilter = nullptr);
    // As getSaveFileName, but a file that exists is replaced only when the user says
    // so in a question box; else the dialog comes again.
    static QString getSaveFileNameAskingToReplace(QWidget *parent, const QString &caption, const QString &folder,
                                                  const QString &filter, QString *selectedFilter = nullptr);

    // Where a document or an export is proposed: the folder the last one was saved in
    // during this run, else the user's documents folder, else the home folder.
    static QString documentsFolder();
    static void rememberDocumentsFolder(const QString &savedFile);

    static void setNextFileName(const QString &name);
    static Request lastRequest();
    static void resetForTesting();
};
