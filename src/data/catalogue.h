#pragma once

#include "deletion.h"

#include <QSqlDatabase>
#include <QVariantMap>

// The catalogue's own actions. Each takes the calling window's connection and runs
// in one transaction of its own. A failure of the database throws DbError, with
// nothing changed.

// Deletes the title as it was read (deletion.h), and only that 碟片 row. The row must
// still hold the details read, all but the stock, which rentals change. A title with
// copies out stays (StillOut): they could never be returned, and a title that later
// took the number would inherit them.
Deletion DeleteDisc(const QSqlDatabase &db, const QVariantMap &disc);
