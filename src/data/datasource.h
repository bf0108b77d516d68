#pragma once

#include <QHash>
#include <QObject>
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
class DataSource : public QObject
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

    int count() const { return int(m_rows.size()); }
    bool eof() const { return m_current < 0 && !m_adding; }
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    void moveFirst();
    void moveLast();
    void moveNext();

    QStringList columns() const { return m_columns; }
    int columnIndex(const QString &column) const;
    QVariant valueAt(int row, int column) const;

    // The current row (or the row being added), pending changes included.
    QVariant value(const QString &column) const;
    // The value as a box shows it: numbers without trailing zeros or exponent.
    QString text(const QString &column) const;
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

    // How numbers read from the database are written as text.
    static QString displayText(const QVariant &value);

signals:
    void currentRowChanged(int row);
    void aboutToReset();
    void resetDone();
    void rowAboutToBeAppended(int row);
    void rowAppended(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);

private:
    enum class Kind { None, Table, View, ReadOnly };

    void run();
    void requireWritable() const;
    void requireConnection() const;
    QVector<QVariant> readRow(const QVariant &key);
    QString keyCondition() const;

    std::shared_ptr<Connection> m_connection;
    Kind m_kind = Kind::None;
    QString m_source;
    QString m_statement;
    QVariantList m_values;

    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
    QVector<QVariant> m_keys;
    int m_current = -1;

    bool m_adding = false;
    QHash<int, QVariant> m_pending;
};
