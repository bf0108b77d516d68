#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The file dialog of the program. Tests queue the names the user would pick (an
// empty name is a cancel) and read what the dialog was asked for.
class FileDialog
{
public:
    struct Request
    {
        QString caption;
        QString folder;
        QString filter;
    };

    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                   const QString &filter);
    // A name without a suffix gets the one of the chosen filter ("*.csv"); a file that
    // exists is replaced only when the user says so, else the dialog comes again. The
    // chosen filter goes to selectedFilter.
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                   const QString &filter, QString *selectedFilter = nullptr);

    static void setNextFileName(const QString &name);
    static Request lastRequest();
    static void resetForTesting();
};
