/*
 * Keeps a statement's rows in memory with a current row, and writes changes back one row at a
 * time. The open methods compose a statement and hand it to run(), which refresh() calls again.
 * m_rows and m_keys run parallel, so the key at m_current finds the row again in the database.
 * setValue() and addNew() change only m_pending and m_adding; update() turns them into an insert
 * or an update, and setting the current row drops them. A connection must be set or shared before
 * opening.
 */
#include "datasource.h"

#include "dberror.h"
#include "dialect.h"
#include "module1.h"
#include "sqlutil.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <exception>

namespace {

DbError noCurrentRow()
{
    return DbError(QStringLiteral("没有当前记录"), DbCode::NotFound);
}

}

DataSource::DataSource(QObject *parent) : RowSource(parent) {}

DataSource::~DataSource() = default;

void DataSource::setConnectionString(const QString &connectionString)
{
    m_connection = std::make_shared<Connection>(connectionString);
}

// Both data sources then own the connection together, so it lives until the last lets go. Giving
// either a new connection string later leaves the other on the old one.
void DataSource::shareConnection(const DataSource &other)
{
    other.requireConnection();
    m_connection = other.m_connection;
}

QSqlDatabase DataSource::database() const
{
    requireConnection();
    return m_connection->database();
}

void DataSource::requireConnection() const
{
    if (!m_connection)
        throw DbError(QStringLiteral("数据源没有连接到数据库"), DbCode::Error);
}

void DataSource::setWriteOnlyColumns(const QStringList &columns)
{
    m_writeOnly = columns;
}

void DataSource::openTable(const QString &source)
{
    open(source, QString());
}

// Looks up what the source is, since tables and views differ in their key. m_selected is kept
// because readRow() must read the same columns in the same order.
void DataSource::open(const QString &source, const QString &condition, const QVariantList &values)
{
    requireConnection();
    const Dialect &dialect = DialectOf(database());
    QSqlQuery type = RunPrepared(database(), dialect.objectType(), {source});
    if (!type.next())
        throw DbError(QStringLiteral("数据库中没有表或查询“") + source + QStringLiteral("”"), DbCode::Error);
    m_kind = type.value(0).toString() == QLatin1String("view") ? Kind::View : Kind::Table;
    type.finish();
    m_source = source;
    // Named one by one: the write-only columns and the engine's row key stay out.
    QStringList read;
    QSqlQuery names = RunPrepared(database(), dialect.columnNames(), {source});
    while (names.next()) {
        const QString name = names.value(0).toString();
        if (!m_writeOnly.contains(name))
            read.append(QuoteIdentifier(name));
    }
    m_selected = read.join(QLatin1Char(','));
    // For a table the rowid goes first, where run() expects the key; a view is keyed by its first
    // column instead.
    m_statement = (m_kind == Kind::Table ? QStringLiteral("select rowid, ") : QStringLiteral("select ")) + m_selected
        + QStringLiteral(" from ") + QuoteIdentifier(source);
    if (!condition.isEmpty())
        m_statement += QStringLiteral(" where ") + condition;
    // Stored order, as the numbering of new rows and the first-row rules expect.
    if (m_kind == Kind::Table)
        m_statement += QStringLiteral(" order by rowid");
    m_values = values;
    run();
}

void DataSource::openForAppend(const QString &table)
{
    // The condition is never true, so run() gets the columns but no rows. Whether the source is a
    // table is known only after open() has looked.
    open(table, QStringLiteral("1 = 0"));
    if (m_kind != Kind::Table)
        throw DbError(QStringLiteral("不能通过查询添加记录"), DbCode::Error);
}

void DataSource::openQuery(const QString &statement, const QVariantList &values)
{
    requireConnection();
    m_kind = Kind::ReadOnly;
    m_source.clear();
    m_statement = statement;
    m_values = values;
    run();
}

void DataSource::refresh()
{
    if (m_kind == Kind::None)
        throw DbError(QStringLiteral("数据源还没有打开"), DbCode::Error);
    run();
}

// Reads the rows into locals before touching the members, so a statement that fails throws with
// the old rows and current row still in place.
void DataSource::run()
{
    QSqlQuery query = RunPrepared(database(), m_statement, m_values);
    const Dialect &dialect = DialectOf(database());
    const bool rowidFirst = m_kind == Kind::Table;
    QStringList columns;
    QVector<int> shown;
    const QSqlRecord record = query.record();
    for (int i = rowidFirst ? 1 : 0; i < record.count(); ++i) {
        if (dialect.isRowKey(record.fieldName(i)))
            continue;
        columns.append(record.fieldName(i));
        shown.append(i);
    }

    QVector<QVector<QVariant>> rows;
    QVector<QVariant> keys;
    while (query.next()) {
        QVector<QVariant> row;
        row.reserve(columns.size());
        for (const int i : shown)
            row.append(StoredValue(query, i));
        keys.append(rowidFirst ? query.value(0) : row.value(0));
        rows.append(row);
    }
    // next() gives false at the end and on an error alike, so the error is asked for here;
    // otherwise a broken read would pass for a short table.
    if (query.lastError().isValid())
        throw DbError::fromSql(query.lastError());

    emit aboutToReset();
    m_columns = columns;
    m_rows = rows;
    m_keys = keys;
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_adding = false;
    m_pending.clear();
    emit resetDone();
    emit currentRowChanged(m_current);
}

// A row out of range means no current row. Unsaved changes are dropped even when the row stays the
// same, but the signal goes out only when it differs.
void DataSource::setCurrentRow(int row)
{
    const int target = row >= 0 && row < count() ? row : -1;
    m_adding = false;
    m_pending.clear();
    if (target == m_current)
        return;
    m_current = target;
    emit currentRowChanged(m_current);
}

void DataSource::moveFirst()
{
    setCurrentRow(count() > 0 ? 0 : -1);
}

void DataSource::moveLast()
{
    setCurrentRow(count() - 1);
}

// Stepping past the last row ends at -1: with 3 rows and row 2 current, setCurrentRow(3) is out of
// range, and eof() turns true. From -1 it stays there.
void DataSource::moveNext()
{
    setCurrentRow(m_current < 0 ? -1 : m_current + 1);
}

QString DataSource::columnName(int index) const
{
    return isWriteOnly(index) ? m_writeOnly.at(index - m_columns.size()) : m_columns.at(index);
}

QVariant DataSource::valueAt(int row, int column) const
{
    if (row < 0 || row >= count() || column < 0 || column >= m_columns.size())
        return {};
    return m_rows.at(row).at(column);
}

QVariant DataSource::value(const QString &column) const
{
    const int index = columnIndex(column);
    if (index < 0)
        throw DbError(QStringLiteral("找不到字段“") + column + QStringLiteral("”"), DbCode::Error);
    if (m_pending.contains(index))
        return m_pending.value(index);
    // addNew() leaves m_current on the former row, so this test must come before the stored row is
    // read; an unset field of a new row is an invalid QVariant.
    if (m_adding)
        return {};
    if (m_current < 0)
        throw noCurrentRow();
    return m_rows.at(m_current).at(index);
}

void DataSource::setValue(const QString &column, const QVariant &value)
{
    requireWritable();
    int index = columnIndex(column);
    if (index < 0 && m_writeOnly.contains(column))
        index = int(m_columns.size() + m_writeOnly.indexOf(column));
    if (index < 0)
        throw DbError(QStringLiteral("找不到字段“") + column + QStringLiteral("”"), DbCode::Error);
    if (!m_adding && m_current < 0)
        throw noCurrentRow();
    m_pending.insert(index, value);
}

void DataSource::addNew()
{
    requireWritable();
    if (m_kind != Kind::Table)
        throw DbError(QStringLiteral("不能通过查询添加记录"), DbCode::Error);
    m_pending.clear();
    m_adding = true;
}

// m_current was not moved by addNew(), so the former row is current again.
void DataSource::cancelUpdate()
{
    m_adding = false;
    m_pending.clear();
}

QString DataSource::keyCondition() const
{
    return m_kind == Kind::Table ? QStringLiteral("rowid = ?") : QuoteIdentifier(m_columns.value(0)) + QStringLiteral(" = ?");
}

QVector<QVariant> DataSource::readRow(const QVariant &key)
{
    QSqlQuery query = RunPrepared(database(),
                               QStringLiteral("select ") + m_selected + QStringLiteral(" from ") + QuoteIdentifier(m_source)
                                   + QStringLiteral(" where ") + keyCondition(),
                               {key});
    QVector<QVariant> row;
    if (query.next()) {
        for (int i = 0; i < m_columns.size(); ++i)
            row.append(StoredValue(query, i));
    }
    return row;
}

// If the insert or update throws, the pending values stay, so the caller can correct them and call
// again, or cancel.
void DataSource::update()
{
    requireWritable();
    if (m_adding) {
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            names.append(QuoteIdentifier(columnName(it.key())));
            marks.append(QStringLiteral("?"));
            values.append(it.value());
        }
        QString statement = QStringLiteral("insert into ") + QuoteIdentifier(m_source);
        // Only columns that were set are named, the others get the table's defaults; with none set
        // the insert needs this form.
        if (names.isEmpty())
            statement += QStringLiteral(" default values");
        else
            statement += QStringLiteral(" (") + names.join(QLatin1Char(',')) + QStringLiteral(") values (")
                + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        const QVariant rowid = DialectOf(database()).insert(database(), statement, values);
        // Read back, so that defaults and anything triggers filled in are shown too.
        const QVector<QVariant> row = readRow(rowid);
        m_adding = false;
        m_pending.clear();
        const int at = count();
        emit rowAboutToBeAppended(at);
        m_rows.append(row);
        m_keys.append(rowid);
        emit rowAppended(at);
        m_current = at;
        emit currentRowChanged(m_current);
        return;
    }
    if (m_current < 0)
        throw noCurrentRow();
    if (m_pending.isEmpty())
        return;

    QStringList assignments;
    QStringList unchanged;
    QVariantList values;
    QVariantList originals;
    // The lists grow side by side in one pass, so the order in which the hash gives its entries
    // does not matter. Setting a price from 5 to 6 in the table row with rowid 12 binds 6, then
    // 12, then 5: new value, key, value read.
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        const QString name = QuoteIdentifier(columnName(it.key()));
        assignments.append(name + QStringLiteral(" = ?"));
        values.append(it.value());
        // A column never read has nothing to compare with.
        if (isWriteOnly(it.key()))
            continue;
        unchanged.append(DialectOf(database()).holds(name));
        originals.append(m_rows.at(m_current).at(it.key()));
    }
    const QVariant key = m_keys.at(m_current);
    const QString where = unchanged.isEmpty() ? keyCondition()
                                              : keyCondition() + QStringLiteral(" and ") + unchanged.join(QStringLiteral(" and "));
    // A view's rows are written by its triggers, which the engine does not count as
    // changes; so the row is looked for first, in the same transaction as the write.
    const bool ownTransaction = !m_connection->inTransaction();
    // In a transaction begun by the caller, only the caller commits or rolls back.
    if (ownTransaction)
        beginTransaction();
    try {
        QSqlQuery found = RunPrepared(database(), QStringLiteral("select count(*) from ") + QuoteIdentifier(m_source)
                                                   + QStringLiteral(" where ") + where,
                                   QVariantList{key} + originals);
        // If another window made that price 7 meanwhile, the condition on 5 finds no row, the
        // count is 0 and nothing is written. A condition that matches several rows is refused as
        // well.
        if (!found.next() || found.value(0).toInt() != 1)
            throw DbError(QStringLiteral("该记录已被删除或已被其他窗口修改，请重新查询后再保存"), DbCode::NotFound);
        found.finish();
        RunPrepared(database(),
                 QStringLiteral("update ") + QuoteIdentifier(m_source) + QStringLiteral(" set ")
                     + assignments.join(QLatin1Char(',')) + QStringLiteral(" where ") + where,
                 values + QVariantList{key} + originals);
        if (ownTransaction)
            commit();
    } catch (...) {
        if (ownTransaction)
            rollback();
        throw;
    }
    // A view's row is looked for by its old first value. If the write changed that from 5 to 8 and
    // nothing is found under 5, the row takes the 8 from m_pending below, and its key follows.
    QVector<QVariant> row = readRow(m_kind == Kind::Table ? key : m_rows.at(m_current).at(0));
    if (m_kind == Kind::View && row.isEmpty()) {
        // The write moved the row out of the view (a return leaves the open rentals);
        // the row keeps what was written.
        row = m_rows.at(m_current);
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            if (!isWriteOnly(it.key()))
                row[it.key()] = it.value();
        }
    }
    if (m_kind == Kind::View)
        m_keys[m_current] = row.value(0);
    m_rows[m_current] = row;
    m_pending.clear();
    emit rowChanged(m_current);
}

// Goes by the key alone: unlike update(), it does not ask whether the values read still stand.
void DataSource::deleteCurrent()
{
    requireWritable();
    if (m_current < 0)
        throw noCurrentRow();
    QSqlQuery query = RunPrepared(database(),
                               QStringLiteral("delete from ") + QuoteIdentifier(m_source) + QStringLiteral(" where ") + keyCondition(),
                               {m_keys.at(m_current)});
    if (query.numRowsAffected() < 1)
        throw DbError(QStringLiteral("该记录已被删除"), DbCode::NotFound);
    const int at = m_current;
    m_pending.clear();
    // Cleared before the signals, so that no listener finds a current row that is being removed.
    m_current = -1;
    emit rowAboutToBeRemoved(at);
    m_rows.remove(at);
    m_keys.remove(at);
    emit rowRemoved(at);
    emit currentRowChanged(m_current);
}

void DataSource::requireWritable() const
{
    if (m_kind != Kind::Table && m_kind != Kind::View)
        throw DbError(QStringLiteral("这些记录只能查看，不能修改"), DbCode::Error);
}

void DataSource::beginTransaction()
{
    if (!database().transaction())
        throw DbError::fromSql(database().lastError());
    // The flag sits in the Connection, so a data source sharing it sees the open transaction, and
    // its update() joins in instead of beginning another.
    m_connection->setInTransaction(true);
    DialectOf(database()).takeTurn(database());
}

void DataSource::commit()
{
    // On failure the flag stays set, and the caller still has to roll back.
    if (!database().commit())
        throw DbError::fromSql(database().lastError());
    m_connection->setInTransaction(false);
}

void DataSource::rollback()
{
    // Cleared whatever the engine answers; left set, a later update() would take the transaction
    // for the caller's and not commit its write.
    m_connection->setInTransaction(false);
    // Called while a failure is handled, the engine may have ended the transaction
    // itself (a full disk): "no transaction is active" would then hide what went
    // wrong, so the failure being handled stays the one reported.
    if (!database().rollback() && !std::current_exception())
        throw DbError::fromSql(database().lastError());
}
