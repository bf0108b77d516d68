#pragma once

#include "rowsource.h"
#include "searchquery.h"

#include <QHash>
#include <QSqlDatabase>
#include <QVector>
#include <functional>
#include <memory>

class Connection;

// The read-only rows of a select, for lists that can be long (query windows,
// statistics, "show all"). The row count and the sums come from SQL; rows are read
// in chunks when somebody asks for them (a grid scrolling to them), and only a few
// chunks are held at a time. Every failure throws DbError.
class QueryResult : public RowSource
{
    Q_OBJECT

public:
    static constexpr int ChunkRows = 256;
    // Chunks held at once; the rest are read again when scrolled back to.
    static constexpr int HeldChunks = 16;

    explicit QueryResult(QObject *parent = nullptr);
    ~QueryResult() override;

    void setConnectionString(const QString &connectionString);
    QSqlDatabase database() const;

    // Runs a select with bound values. Its order must be fixed (an order by, or the
    // stored order of one table), as chunks are read with limit and offset.
    // The rows are counted by count(*) over the select.
    void open(const QString &statement, const QVariantList &values = {});
    // The same rows counted by `count` (a statement giving their number, e.g. from
    // the view's table through its index: BuildCount), every time they are read again.
    void open(const BoundStatement &rows, const BoundStatement &count);
    // Rows the caller has counted already, in the same read as their sums; a refresh
    // counts them over the select.
    void open(const BoundStatement &rows, int count);
    // Runs the last statement again; the current row goes to the first row.
    void refresh();
    // Runs the last statement again after the current row was written elsewhere: the
    // row stays current when it still holds the same key there, else no row is current
    // (the write moved it out of the result, and no other row takes its place).
    void refreshKeepingRow(const QString &keyColumn);
    bool isOpen() const { return !m_statement.isEmpty(); }

    int count() const override { return m_count; }
    QStringList columns() const override { return m_columns; }
    // Reads the row's chunk when it is not held; a failure gives an invalid value
    // and is kept for readFailure().
    QVariant valueAt(int row, int column) const override;
    int currentRow() const override { return m_current; }
    void setCurrentRow(int row) override;
    // Throws DbError when the row cannot be read or the column does not exist.
    QVariant value(const QString &column) const override;
    bool eof() const { return m_current < 0; }
    void moveFirst() { setCurrentRow(m_count > 0 ? 0 : -1); }

    // total() of a column over every row of the result: 0 for none or only empty ones.
    double total(const QString &column) const;

    using Chunk = QVector<QVector<QVariant>>;
    // Reads every row once, in order, ChunkRows at a time, for a whole-list pass such
    // as an export: one read of the database, so the rows are those of one moment and
    // the pass costs no more than the rows. Each chunk goes to take and is dropped;
    // take returns false to stop. Throws DbError.
    void readInChunks(const std::function<bool(const Chunk &)> &take) const;

    // The last failure of a read on demand, cleared by open and refresh.
    const QString &readFailure() const { return m_readFailure; }
    int readFailureCode() const { return m_readFailureCode; }
    // Rows held in memory now.
    int rowsHeld() const;

signals:
    // A row asked for could not be read (e.g. the database was locked).
    void readFailed(const QString &description, int code, const QString &detail) const;

private:
    // landOn gives the row to make current once the rows are there; none: the first.
    // counted: the number of rows when known already.
    void run(const std::function<int()> &landOn = {}, int counted = -1);
    QVariant cell(int row, int column) const;
    const QVector<QVector<QVariant>> *chunk(int index) const;

    std::shared_ptr<Connection> m_connection;
    QString m_statement;
    QVariantList m_values;
    BoundStatement m_countStatement;
    QStringList m_columns;
    // Where each column sits in the statement's rows.
    QVector<int> m_shown;
    int m_count = 0;
    int m_current = -1;

    mutable QHash<int, QVector<QVector<QVariant>>> m_chunks;
    mutable QVector<int> m_chunkOrder; // least recently used first
    mutable QString m_readFailure;
    mutable int m_readFailureCode = 0;
};
