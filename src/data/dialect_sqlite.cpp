/*
 * Gives the SQLite wording of the SQL that differs between engines, through one shared object
 * without state. Most methods only return text, whose ? marks the caller must bind in order. The
 * insert and begin methods run at once on the given connection, and ending a begun transaction is
 * left to the caller.
 */
#include "dialect.h"

#include "dberror.h"
#include "sqlutil.h"

#include <QSqlQuery>

namespace {

class SQLite final : public Dialect
{
public:
    Engine engine() const override { return Engine::SQLite; }
    // Unlike sum(), total() gives 0.0 rather than null when there are no rows.
    QString sum(const QString &expression) const override { return QStringLiteral("total(") + expression + QLatin1Char(')'); }
    QString greater(const QString &a, const QString &b) const override
    {
        // With two arguments max() is a scalar, and null if either one is null.
        return QStringLiteral("max(") + a + QStringLiteral(", ") + b + QLatin1Char(')');
    }
    // A bound null matches null rows here, which "=" would never do.
    QString holds(const QString &column) const override { return column + QStringLiteral(" is ?"); }
    QString contains(const QString &column) const override { return column + QStringLiteral(" like ?"); }
    QString indexed(const QString &column) const override { return column + QStringLiteral(" collate nocase"); }
    // The range is the one the engine draws from the pattern itself for its index.
    QString inPeriod(const QString &column) const override
    {
        // Binds three values in order: the pattern, the lower bound, and the upper bound, itself
        // excluded.
        return contains(column) + QStringLiteral(" and ") + indexed(column) + QStringLiteral(" >= ? and ") + indexed(column)
            + QStringLiteral(" < ?");
    }
    QString daysBetween(const QString &from, const QString &to) const override
    {
        return QStringLiteral("cast(julianday(") + to + QStringLiteral(") - julianday(") + from + QStringLiteral(") as integer)");
    }
    QString isDate(const QString &column) const override
    {
        // The modifier makes SQLite normalise the day: 2023-02-30 becomes 2023-03-02, differs from
        // the column and fails. Null passes.
        return QStringLiteral("date(") + column + QStringLiteral(", '+0 days') is ") + column;
    }
    QString pageCheck(bool full) const override
    {
        return full ? QStringLiteral("pragma integrity_check(100)") : QStringLiteral("pragma quick_check(100)");
    }

    QString objectType() const override
    {
        return QStringLiteral("select type from sqlite_master where type in ('table', 'view') and name = ?");
    }
    QString columnNames() const override { return QStringLiteral("select name from pragma_table_info(?) order by cid"); }
    bool isRowKey(const QString &) const override { return false; }

    QVariant insert(const QSqlDatabase &db, const QString &statement, const QVariantList &values) const override
    {
        return RunPrepared(db, statement, values).lastInsertId();
    }
    void beginWrite(const QSqlDatabase &db) const override
    {
        // Takes the write lock now, not at the first write.
        RunPrepared(db, QStringLiteral("begin immediate"));
    }
    void takeTurn(const QSqlDatabase &) const override {}
    // A reader's lock holds every writer off until it ends.
    void beginRead(const QSqlDatabase &db) const override { RunPrepared(db, QStringLiteral("begin")); }
};

}

const Dialect &SQLiteDialect()
{
    static const SQLite dialect;
    return dialect;
}
