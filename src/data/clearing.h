#pragma once

#include <QSqlDatabase>
#include <QString>

// The administrator's emptying of whole tables of the shop.

// The shop as it is now, kept in `folder` before tables are emptied: a dated copy of its
// file ("Data20240315-142501清空前.mdb"), or for a shop on a server a dated dump of its
// database ("Data20240315-142501清空前.dump"); a name taken gets "-2", "-3". Gives the
// path. Throws DbError.
QString KeepShopBeforeClearing(const QString &folder);

// Deletes every row of the table in the shop's turn, as every writer takes it: a writer
// at work finishes first, and what it stored goes too. The name comes from the program's
// own list. Throws DbError.
void EmptyTable(const QSqlDatabase &db, const QString &table);
