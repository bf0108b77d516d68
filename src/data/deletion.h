#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// How the delete of a record as it was read came out.
enum class Deletion {
    Deleted,
    StillOut, // discs of it are still out on rent: nothing is deleted
    Gone,     // no such record (deleted meanwhile)
    Changed,  // the number now holds other details than were read: nothing is deleted
};

// What a table's delete checks before it deletes.
struct DeletionRule
{
    QString table;
    QString key;          // the number column, also the journal's column naming the record
    QStringList compared; // must still hold what was read: a number read before a
                          // restore or a clearing can belong to another record by now
    QString alsoOut;      // a further condition on the row meaning discs are out; may be empty
};

// Deletes the record as it was read (its columns by name, the number among them), and
// only that row, in one transaction; the journal keeps its rows. A record with open
// rentals in the journal (or meeting `alsoOut`) stays. Throws DbError.
Deletion DeleteAsRead(const QSqlDatabase &db, const DeletionRule &rule, const QVariantMap &read);
