#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QVariantList>

// A search as the windows run it: a fixed select, the real columns the keyword is
// matched against (from the window's own fixed map, never from what was typed), an
// optional fixed condition and order. The keyword's pattern is always bound.
struct SearchQuery
{
    QString select;          // e.g. "select * from 碟片"
    QStringList columns;     // matched with LIKE, any of them
    QString condition = {};  // ANDed, with ? placeholders for `values`
    QVariantList values = {};
    QString orderBy = {};    // e.g. "rowid"
};

// "%" + keyword + "%": a contained text, letter case ignored.
QString ContainsPattern(const QString &keyword);

struct BoundStatement
{
    QString statement;
    QVariantList values;
};
// select … where (c1 like ? or c2 like ?) and (condition) order by …, in the words of
// the engine behind the connection.
BoundStatement BuildSearch(const QSqlDatabase &db, const SearchQuery &query, const QString &pattern);

// total() of each column over every row of the statement, all in one statement: 0 for
// no rows or only empty values. Throws DbError.
QVector<double> Totals(const QSqlDatabase &db, const BoundStatement &rows, const QStringList &columns);
