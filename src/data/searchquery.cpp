#include "searchquery.h"

#include "dialect.h"
#include "sqlutil.h"

QString ContainsPattern(const QString &keyword)
{
    return QLatin1Char('%') + keyword + QLatin1Char('%');
}

BoundStatement BuildSearch(const QSqlDatabase &db, const SearchQuery &query, const QString &pattern)
{
    const Dialect &dialect = DialectOf(db);
    BoundStatement bound;
    QStringList matches;
    for (const QString &column : query.columns) {
        matches.append(dialect.contains(QuoteIdentifier(column)));
        bound.values.append(pattern);
    }
    QStringList conditions;
    if (!matches.isEmpty())
        conditions.append(QLatin1Char('(') + matches.join(QStringLiteral(" or ")) + QLatin1Char(')'));
    if (!query.condition.isEmpty()) {
        conditions.append(QLatin1Char('(') + query.condition + QLatin1Char(')'));
        bound.values.append(query.values);
    }
    bound.statement = query.select;
    if (!conditions.isEmpty())
        bound.statement += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    if (!query.orderBy.isEmpty())
        bound.statement += QStringLiteral(" order by ") + query.orderBy;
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
    QVector<double> totals(columns.size(), 0.0);
    if (query.next()) {
        for (int i = 0; i < columns.size(); ++i)
            totals[i] = query.value(i).toDouble();
    }
    return totals;
}
