#pragma once

#include <QSqlDatabase>
#include <QString>

// The catalogue's own actions. Each takes the calling window's connection and runs
// in one transaction of its own. A failure of the database throws DbError, with
// nothing changed.

enum class DiscDeletion {
    Deleted,
    CopiesOut, // copies of the title are still out on rent: nothing is deleted
    Gone,      // no such title (deleted meanwhile)
};

// Deletes the title's 碟片 row, and only that; the journal keeps its rows. A title
// with open rentals stays: they could never be returned, and a title that later took
// the number would inherit them.
DiscDeletion DeleteDisc(const QSqlDatabase &db, const QString &discNumber);
