#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// The shop's books: what every sequence of counter actions keeps true, checked on the
// stored rows. A finding is an imbalance when the rows prove that something is wrong,
// and unprovable when the journal cannot tell right from wrong:
// - the balance rests on the registration fee the type had when the member
//   registered; the journal keeps the amount paid, not that fee. A balance that the
//   type's fee of today does not explain, but some fee between 0 and the amount paid
//   would, is unprovable (the fee or the member's type was changed later); a balance
//   no fee can explain is an imbalance;
// - a member without a 注册 row (a cleared journal, a member from elsewhere) has a
//   balance the journal cannot prove;
// - a disc's rental count is proved only when the journal began before the disc's
//   stocking day; a journal that begins later may have been cleared. Rentals dated
//   before the stocking day belong to an earlier title under the same number, and
//   those on the stocking day may.
// The count of discs out is always proved: the return window finds a rental only in
// the journal, so a disc out without its rental row can never come back.
struct BooksFinding
{
    enum class Kind { Imbalance, Unprovable };
    Kind kind = Kind::Imbalance;
    QString table; // "会员", "碟片", "交易"; empty for the file itself and for a summary line
    QString key;   // the row's number
    QString text;  // one Chinese sentence naming the row and what does not balance
};

struct BooksReport
{
    // At most a hundred rows of each rule are listed, followed by a line that counts
    // the rest; the two totals count them all.
    QList<BooksFinding> findings;
    int imbalances = 0;
    int unprovables = 0;
    // The engine's check of the file found no damage; nothing else is checked
    // otherwise. Rows that break a rule of their table are findings of the table.
    bool intact = true;
    // Stopped by the progress callback; nothing else in the report holds.
    bool cancelled = false;
    int members = 0;
    int discs = 0;
    int journalRows = 0;

    bool balanced() const { return imbalances == 0; }
    // The report as the administrator reads it.
    QString text() const;
};

// How much of the file the engine checks before the books: the quick check reads
// every page, its structure and the tables' rules; the full check also matches every
// index against its table, which takes several times as long.
enum class FileCheck { Quick, Full };

// Told now and then how far the check has got (done of total, total 0 while the file
// itself is checked); answering false stops the check.
using BooksProgress = std::function<bool(qint64 done, qint64 total)>;

// Reads everything in one read transaction, so that the rows checked belong
// together: members and discs held, the journal once in stored order. Changes
// nothing. Throws DbError when a table cannot be read.
BooksReport CheckBooks(const QSqlDatabase &db, FileCheck fileCheck = FileCheck::Quick,
                       const BooksProgress &progress = {});
