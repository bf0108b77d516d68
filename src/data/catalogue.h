#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// The catalogue's own actions. Each takes the calling window's connection and runs
// in one transaction of its own. A failure of the database throws DbError, with
// nothing changed.

enum class DiscDeletion {
    Deleted,
    CopiesOut, // copies of the title are still out on rent: nothing is deleted
    Gone,      // no such title (deleted meanwhile)
    Changed,   // the number now holds other details than were read: nothing is deleted
};

// Deletes the title as it was read (its columns by name, the number among them), and
// only that 碟片 row; the journal keeps its rows. The row must still hold the details
// read, all but the stock, which rentals change: a number read before a restore or a
// clearing can belong to another title by now. A title with open rentals stays: they
// could never be returned, and a title that later took the number would inherit them.
DiscDeletion DeleteDisc(const QSqlDatabase &db, const QVariantMap &disc);
