/*
 * Moves a whole shop between two databases table by table and checks the result by counting.
 * CopyShop opens the source and holds one read transaction on it while CreateDatabase runs the
 * copying callback on the target. For each table, copyTable compares the column lists, inserts the
 * rows and then compares the tallies of both sides; a difference throws from inside the callback.
 * The ShopCopy filled on the way gets one table name and one row count per table, so its two lists
 * stay in step.
 */
#include "shopcopy.h"

#include "datasource.h"
#include "dberror.h"
#include "dialect.h"
#include "module1.h"
#include "money.h"
#include "schema.h"
#include "sqlutil.h"

#include <QSqlQuery>

namespace {

QStringList copiedTables()
{
    return SchemaTables() + QStringList{QStringLiteral("设置")};
}

QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    QStringList columns;
    QSqlQuery names = RunPrepared(db, DialectOf(db).columnNames(), {table});
    while (names.next())
        columns.append(names.value(0).toString());
    return columns;
}

// The money and count columns, whose sums must agree to the fen.
bool isNumber(const QString &column)
{
    static const QStringList numbers = {
        QStringLiteral("每日租金"), QStringLiteral("注册费用"), QStringLiteral("价格"),   QStringLiteral("帐户余额"),
        QStringLiteral("交纳租金"), QStringLiteral("注册会费"), QStringLiteral("交纳会费"), QStringLiteral("可借数量"),
        QStringLiteral("库存数量"), QStringLiteral("借出次数"), QStringLiteral("借阅数量")};
    return numbers.contains(column);
}

// The rows of the table and the sum of each number column, as the fen they make.
QList<qint64> tally(const QSqlDatabase &db, const QString &table, const QStringList &columns)
{
    const Dialect &dialect = DialectOf(db);
    // The count comes first, so value 0 is the number of rows and the values from 1 on are the
    // sums in column order. A table with two number columns gives three values.
    QStringList parts{QStringLiteral("count(*)")};
    for (const QString &column : columns) {
        if (isNumber(column))
            parts.append(dialect.sum(QuoteIdentifier(column)));
    }
    QSqlQuery row = RunPrepared(db, QStringLiteral("select ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" from ")
                                        + QuoteIdentifier(table));
    QList<qint64> values;
    if (row.next()) {
        values.append(row.value(0).toLongLong());
        // Each sum becomes whole fen, so the two sides compare as integers whatever number type
        // their engines return.
        for (int i = 1; i < parts.size(); ++i)
            values.append(Money::fromStored(row.value(i)).fen());
    }
    return values;
}

void copyTable(const QSqlDatabase &from, const QSqlDatabase &to, const QString &table, ShopCopy &copy)
{
    const QStringList columns = columnsOf(from, table);
    // The order counts too: the same columns in another order are refused.
    if (columns != columnsOf(to, table))
        throw DbError(QStringLiteral("两个数据库中表“") + table + QStringLiteral("”的列不同，不能复制"), DbCode::Mismatch);
    QStringList quoted, marks;
    for (const QString &column : columns) {
        quoted.append(QuoteIdentifier(column));
        marks.append(QStringLiteral("?"));
    }
    QSqlQuery rows = RunPrepared(from, QStringLiteral("select ") + quoted.join(QLatin1Char(',')) + QStringLiteral(" from ")
                                           + QuoteIdentifier(table) + QStringLiteral(" order by rowid"));
    // One prepared statement serves all rows. The positions match because the select and the
    // insert are built from the same column list.
    QSqlQuery insert(to);
    if (!insert.prepare(QStringLiteral("insert into ") + QuoteIdentifier(table) + QStringLiteral(" (")
                        + quoted.join(QLatin1Char(',')) + QStringLiteral(") values (") + marks.join(QLatin1Char(','))
                        + QLatin1Char(')')))
        throw DbError::fromSql(insert.lastError());
    int count = 0;
    while (rows.next()) {
        for (int i = 0; i < columns.size(); ++i)
            insert.bindValue(i, rows.value(i));
        if (!insert.exec())
            throw DbError::fromSql(insert.lastError());
        ++count;
    }
    // Both sides are counted afresh instead of relying on the loop's own count. A read that breaks
    // off early ends the loop just as the last row does, and shows here as missing rows.
    if (tally(from, table, columns) != tally(to, table, columns))
        throw DbError(QStringLiteral("复制后表“") + table + QStringLiteral("”的行数或金额与原数据库不符"), DbCode::Mismatch);
    copy.tables.append(table);
    copy.rows.append(count);
}

}

QString ShopCopy::text() const
{
    QStringList parts;
    for (int i = 0; i < tables.size(); ++i)
        parts.append(tables.at(i) + QStringLiteral(" %1 行").arg(rows.at(i)));
    return parts.join(QStringLiteral("，"));
}

ShopCopy CopyShop(const QString &from, const QString &to)
{
    if (!IsOurDatabaseFile(from))
        throw DbError(QStringLiteral("不是本系统的数据库：") + from, DbCode::NotADatabase);
    Connection source(ConnectionStringFor(from));
    // One view of the shop throughout, while its counters may go on working.
    DialectOf(source.database()).beginRead(source.database());
    ShopCopy copy;
    CreateDatabase(to, [&](DataSource &target) {
        for (const QString &table : copiedTables())
            copyTable(source.database(), target.database(), table, copy);
    });
    // Nothing was written to the source, so a rollback is enough to end its read transaction.
    QSqlQuery(source.database()).exec(QStringLiteral("rollback"));
    return copy;
}
