/*
 * Builds the SQL text and the bound values, kept in matching order, for searching a list, counting
 * its rows and summing its columns. BuildSearch and BuildCount share Conditions, so a page of rows
 * and its count filter alike. ViewSearch prepares a query whose count bypasses the view and reads
 * the table beneath it. Totals wraps a finished statement and passes its values on unchanged.
 */
#include "searchquery.h"

#include "dialect.h"
#include "journalkind.h"
#include "sqlutil.h"

#include <QHash>
#include <stdexcept>

QString ContainsPattern(const QString &keyword)
{
    // An empty keyword gives "%%", which LIKE matches to any text, even an empty one.
    return QLatin1Char('%') + keyword + QLatin1Char('%');
}

namespace {

// where (c1 like ? or c2 like ?) and (condition) and (extra), with its values.
BoundStatement Conditions(const QSqlDatabase &db, const SearchQuery &query, const QString &pattern,
                          const QString &extra = {})
{
    const Dialect &dialect = DialectOf(db);
    BoundStatement bound;
    QStringList matches;
    for (const QString &column : query.columns) {
        matches.append(dialect.contains(QuoteIdentifier(column)));
        // One value per column, so each match the dialect writes must hold exactly one
        // placeholder. Two columns and the condition "c = ?" bind pattern, pattern, then the value
        // of c.
        bound.values.append(pattern);
    }
    QStringList conditions;
    if (!matches.isEmpty())
        conditions.append(QLatin1Char('(') + matches.join(QStringLiteral(" or ")) + QLatin1Char(')'));
    if (!query.condition.isEmpty()) {
        // The parentheses keep an "or" inside the condition from escaping the "and" that joins the
        // parts.
        conditions.append(QLatin1Char('(') + query.condition + QLatin1Char(')'));
        bound.values.append(query.values);
    }
    // `extra` brings no values, so it must contain no placeholder.
    if (!extra.isEmpty())
        conditions.append(QLatin1Char('(') + extra + QLatin1Char(')'));
    if (!conditions.isEmpty())
        bound.statement = QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return bound;
}

}

const ViewBase &BaseOfView(const QString &view)
{
    static const QHash<QString, ViewBase> bases{
        {QStringLiteral("会员查询"), {QStringLiteral("会员"), {}}},
        {QStringLiteral("出租查询"), {QStringLiteral("交易"), QStringLiteral("备注 = ") + SqlLiteral(JournalKind::Rental)}},
        {QStringLiteral("归还查询"), {QStringLiteral("交易"), QStringLiteral("备注 = ") + SqlLiteral(JournalKind::Return)}},
        {QStringLiteral("收入查询"), {QStringLiteral("交易"), QStringLiteral("日期 IS NOT NULL AND 日期 <> ''")}},
    };
    const auto found = bases.constFind(view);
    if (found == bases.constEnd())
        throw std::out_of_range("no table under the view");
    // The reference stays valid after the return because the hash is static and const.
    return found.value();
}

SearchQuery ViewSearch(const QString &columns, const QString &view, const QStringList &matched, const QString &orderBy)
{
    const ViewBase &base = BaseOfView(view);
    SearchQuery query{QStringLiteral("select ") + columns + QStringLiteral(" from ") + QuoteIdentifier(view), matched};
    query.orderBy = orderBy;
    query.countTable = base.table;
    // The view applies this condition itself; a count that skips the view must repeat it, or
    // counting 出租查询 would include the returns in 交易 too.
    query.countCondition = base.condition;
    return query;
}

BoundStatement BuildSearch(const QSqlDatabase &db, const SearchQuery &query, const QString &pattern)
{
    BoundStatement bound = Conditions(db, query, pattern);
    // The select goes before the conditions, so a placeholder in it would shift every bound value.
    bound.statement.prepend(query.select);
    if (!query.orderBy.isEmpty())
        bound.statement += QStringLiteral(" order by ") + query.orderBy;
    return bound;
}

BoundStatement BuildCount(const QSqlDatabase &db, const SearchQuery &query, const QString &pattern)
{
    if (query.countTable.isEmpty()) {
        BoundStatement bound = Conditions(db, query, pattern);
        bound.statement = QStringLiteral("select count(*) from (") + query.select + bound.statement
            + QStringLiteral(") as result");
        return bound;
    }
    // The matched columns and the query's condition are applied to the count table here, so their
    // names must exist there as well as in the select.
    BoundStatement bound = Conditions(db, query, pattern, query.countCondition);
    bound.statement.prepend(QStringLiteral("select count(*) from ") + QuoteIdentifier(query.countTable));
    return bound;
}

QVector<double> Totals(const QSqlDatabase &db, const BoundStatement &rows, const QStringList &columns)
{
    const Dialect &dialect = DialectOf(db);
    QStringList sums;
    for (const QString &column : columns)
        sums.append(dialect.sum(QuoteIdentifier(column)));
    QSqlQuery query = RunPrepared(db, QStringLiteral("select ") + sums.join(QStringLiteral(", "))
                                          + QStringLiteral(" from (") + rows.statement + QStringLiteral(") as result"),
                                  rows.values);
    // Starts at zero and keeps the order of `columns`; a null sum also converts to 0.
    QVector<double> totals(columns.size(), 0.0);
    if (query.next()) {
        for (int i = 0; i < columns.size(); ++i)
            totals[i] = query.value(i).toDouble();
    }
    return totals;
}
