#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// A table or column name in double quotes. Names come from the program's own fixed
// maps, never from what a clerk typed.
QString QuoteIdentifier(const QString &name);
// A condition on a text column without the blanks around it, as QString::trimmed()
// removes them (the engine's trim() alone takes only spaces): "trim(column, ?) = ?",
// bound to Blanks() and the name.
QString TrimmedEquals(const QString &column);
QString Blanks();
// "c1" is ? and "c2" is ? …: a row still holds the values read, an empty one as empty.
QString HoldsValues(const QSqlDatabase &db, const QStringList &columns);
// Prepares, binds and runs a statement forward-only; throws DbError.
QSqlQuery RunPrepared(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});
// The value of a column of the query's row. An empty (NULL) one is a null text on
// either engine, as SQLite's driver gives it: a server's driver gives a null of the
// column's type, which a number column would show as 0.
QVariant StoredValue(const QSqlQuery &query, int column);
// The first column of the first row, or an invalid QVariant when there is none.
QVariant RunScalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});

// While it lives, the engine asks `keepGoing` now and then as the connection's
// statements run; once it answers false the running statement stops with
// DbCode::Interrupted. For a long read that gives no progress of its own.
class StatementWatch
{
public:
    StatementWatch(const QSqlDatabase &db, std::function<bool()> keepGoing);
    ~StatementWatch();
    StatementWatch(const StatementWatch &) = delete;
    StatementWatch &operator=(const StatementWatch &) = delete;

    bool stopped() const { return m_stopped; }

private:
    static int ask(void *watch);

    sqlite3 *m_handle = nullptr;
    std::function<bool()> m_keepGoing;
    bool m_stopped = false;
};

// The rows of one select, read forward once: for a read of the whole journal. On
// SQLite through the engine's own interface, each value as QSqlQuery gives it (NULL a
// null text, whole numbers qlonglong, others double, text QString) without the
// driver's copies of every row; on another engine through QSqlQuery.
class RowReader
{
public:
    RowReader(const QSqlDatabase &db, const QString &statement); // throws DbError
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    bool next(); // throws DbError
    QVariant value(int column) const;

private:
    sqlite3 *m_handle = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QSqlQuery m_query;
};

// One action's writes, all or nothing. It begins at once as a writer (BEGIN
// IMMEDIATE on a file, the shop's turn on a server), so that what it reads to decide
// (a next number, a balance) cannot be changed by another connection before it
// stores. Rolled back unless committed.
class WriteTransaction
{
public:
    explicit WriteTransaction(const QSqlDatabase &db); // throws DbError
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    void commit(); // throws DbError

private:
    QSqlDatabase m_db;
    bool m_open = true;
};
