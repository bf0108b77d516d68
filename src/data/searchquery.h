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
    // Where the rows are counted: the table the select lists one row of each, with
    // the condition that picks them (ViewBase); empty: over the select itself.
    QString countTable = {};
    QString countCondition = {};
};

// The saved queries that list one row of their table each (they join only on unique
// keys): the table and the view's own condition, as the schema defines them. Throws
// std::out_of_range for any other name.
struct ViewBase
{
    QString table;
    QString condition;
};
const ViewBase &BaseOfView(const QString &view);
// "select <columns> from <view>", counted on the view's table.
SearchQuery ViewSearch(const QString &columns, const QString &view, const QStringList &matched,
                       const QString &orderBy = {});

// "%" + keyword + "%": a contained text, letter case ignored.
QString ContainsPattern(const QString &keyword);

struct BoundStatement
{
    QString statement;
    QVariantList values = {};
};
// select … where (c1 like ? or c2 like ?) and (condition) order by …, in the words of
// the engine behind the connection.
BoundStatement BuildSearch(const QSqlDatabase &db, const SearchQuery &query, const QString &pattern);
// select count(*) of the same rows: from the count table under the same matches, its
// condition and the query's, so that its indexes count them; else over the select.
BoundStatement BuildCount(const QSqlDatabase &db, const SearchQuery &query, const QString &pattern);

// total() of each column over every row of the statement, all in one statement: 0 for
// no rows or only empty values. Throws DbError.
QVector<double> Totals(const QSqlDatabase &db, const BoundStatement &rows, const QStringList &columns);
