#pragma once

#include "rowsource.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class Connection;

// A window's hidden data control: its own connection, the rows of its last
// statement and a current row. Rows of a table are found again by rowid, rows of a
// view by its first column, so update and delete touch the row that was read and
// nothing else. A write also requires the written columns to still hold what was
// read: a row changed meanwhile by another window is refused, not overwritten.
// Every failure throws DbError.
class DataSource : public RowSource
{
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    // Opens the data source's own connection.
    void setConnectionString(const QString &connectionString);
    // Uses the connection of another data source of the same window, so that one
    // transaction can cover writes through both.
    void shareConnection(const DataSource &other);
    QSqlDatabase database() const;

    // Columns that this data source writes but never reads (password hashes): the
    // tables and views opened afterwards select their other columns only, so no grid
    // or reader ever holds them, and setValue still takes them.
    void setWriteOnlyColumns(const QStringList &columns);

    // The whole table or view, in stored order.
    void openTable(const QString &source);
    // The rows of a table or view that meet a condition written with ? placeholders;
    // the values are bound, never pasted into the text.
    void open(const QString &source, const QString &condition, const QVariantList &values = {});
    // A table opened to add rows to, without reading the rows it holds: the journal
    // can hold millions.
    void openForAppend(const QString &table);
    // Any select, with bound values; its rows cannot be written.
    void openQuery(const QString &statement, const QVariantList &values = {});
    // Runs the last statement again.
    void refresh();

    int count() const override { return int(m_rows.size()); }
    bool eof() const { return m_current < 0 && !m_adding; }
    int currentRow() const override { return m_current; }
    void setCurrentRow(int row) override;
    void moveFirst();
    void moveLast();
    void moveNext();

    QStringList columns() const override { return m_columns; }
    QVariant valueAt(int row, int column) const override;

    // The current row (or the row being added), pending changes included.
    QVariant value(const QString &column) const override;
    void setValue(const QString &column, const QVariant &value);

    void addNew();
    void update();
    void cancelUpdate();
    // Deletes the current row; afterwards there is no current row.
    void deleteCurrent();
    bool hasPendingChanges() const { return m_adding || !m_pending.isEmpty(); }

    void beginTransaction();
    void commit();
    // Throws when the rollback fails, except while a failure is being handled (in a
    // catch block): that failure is the one to report.
    void rollback();

private:
    enum class Kind { None, Table, View, ReadOnly };

    void run();
    void requireWritable() const;
    void requireConnection() const;
    QVector<QVariant> readRow(const QVariant &key);
    QString keyCondition() const;
    QString columnName(int index) const;
    bool isWriteOnly(int index) const { return index >= m_columns.size(); }

    std::shared_ptr<Connection> m_connection;
    Kind m_kind = Kind::None;
    QString m_source;
    QStringList m_writeOnly;
    // What a statement on the source selects: every column, or all but the write-only.
    QString m_selected;
    QString m_statement;
    QVariantList m_values;

    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
    QVector<QVariant> m_keys;
    int m_current = -1;

    bool m_adding = false;
    // By column index; the write-only columns follow the read ones.
    QHash<int, QVariant> m_pending;
};
