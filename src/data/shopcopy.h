#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a copy moved: each table with its rows.
struct ShopCopy
{
    QStringList tables;
    QList<int> rows;

    // "管理员 1 行，语言 3 行，…"
    QString text() const;
};

// Copies a whole shop from one database to another, a file or a server's database
// either way: every row of every table in its storing order, so the record numbers,
// the amounts and the next numbers stay as they were. `to` must be new: a file that
// does not exist, or a server's database without our tables. It is written in one
// transaction (a file takes its name only at the end) and compared with `from` before
// it commits: the rows of each table and the sum of each of its number columns, to
// the fen. Any failure leaves `to` as it was. Throws DbError.
ShopCopy CopyShop(const QString &from, const QString &to);
