/*
 * Serves the rows of a select without holding them all. Each open or refresh ends in run(), which
 * learns the columns, gets the row count and empties the cache; after that a cell is found through
 * its chunk, which is read by limit and offset when it is not held. The connection string must be
 * set before anything is opened. Reading a cell is const yet fills the cache, so the cache and the
 * last failure are mutable.
 */
#include "queryresult.h"

#include "dberror.h"
#include "dialect.h"
#include "module1.h"
#include "searchquery.h"
#include "sqlutil.h"

#include <QSqlError>
#include <QSqlRecord>

namespace {

// Takes only the positions in `shown`, so index i of the row belongs to m_columns[i] even when a
// row key was left out.
QVector<QVariant> CurrentRow(const QSqlQuery &query, const QVector<int> &shown)
{
    QVector<QVariant> row;
    row.reserve(shown.size());
    for (const int i : shown)
        row.append(StoredValue(query, i));
    return row;
}

}

QueryResult::QueryResult(QObject *parent) : RowSource(parent) {}

QueryResult::~QueryResult() = default;

void QueryResult::setConnectionString(const QString &connectionString)
{
    m_connection = std::make_shared<Connection>(connectionString);
}

QSqlDatabase QueryResult::database() const
{
    if (!m_connection)
        throw DbError(QStringLiteral("数据源没有连接到数据库"), DbCode::Error);
    return m_connection->database();
}

void QueryResult::open(const QString &statement, const QVariantList &values)
{
    // The empty count statement tells run() to count over the select itself.
    open({statement, values}, BoundStatement{});
}

void QueryResult::open(const BoundStatement &rows, const BoundStatement &count)
{
    m_statement = rows.statement;
    m_values = rows.values;
    m_countStatement = count;
    run();
}

void QueryResult::open(const BoundStatement &rows, int count)
{
    m_statement = rows.statement;
    m_values = rows.values;
    // The given number holds for this run only; with no count statement kept, a refresh counts
    // over the select.
    m_countStatement = {};
    run({}, count);
}

void QueryResult::refresh()
{
    if (m_statement.isEmpty())
        throw DbError(QStringLiteral("数据源还没有打开"), DbCode::Error);
    run();
}

void QueryResult::refreshKeepingRow(const QString &keyColumn)
{
    if (m_statement.isEmpty())
        throw DbError(QStringLiteral("数据源还没有打开"), DbCode::Error);
    // Row and key must be read before run(), which drops the held chunks and resets the current
    // row.
    const int row = m_current;
    const QVariant key = value(keyColumn);
    const int column = columnIndex(keyColumn);
    // Called once the new rows are in place, so cell() reads the new result. If row 4 held key 17
    // and now holds 18, the answer is -1 and no row is current.
    run([&] { return row >= 0 && cell(row, column) == key ? row : -1; });
}

// Both queries come before any change to the columns, count or cache, so a refresh whose query
// throws leaves the old rows in place.
void QueryResult::run(const std::function<int()> &landOn, int counted)
{
    // Columns first, from a statement that reads no row.
    QSqlQuery shape = RunPrepared(database(), QStringLiteral("select * from (") + m_statement
                                                  + QStringLiteral(") as result limit 0"), m_values);
    const Dialect &dialect = DialectOf(database());
    QStringList columns;
    QVector<int> shown;
    const QSqlRecord record = shape.record();
    for (int i = 0; i < record.count(); ++i) {
        // A select * of a table on a server also gives the engine's row key.
        if (dialect.isRowKey(record.fieldName(i)))
            continue;
        columns.append(record.fieldName(i));
        shown.append(i);
    }
    int rows = counted;
    // Negative means the caller did not know the number.
    if (rows < 0) {
        const BoundStatement count = m_countStatement.statement.isEmpty()
            ? BoundStatement{QStringLiteral("select count(*) from (") + m_statement + QStringLiteral(") as result"),
                             m_values}
            : m_countStatement;
        rows = RunScalar(database(), count.statement, count.values).toInt();
    }

    // Listeners are told before the members change and again after. In between no row is current,
    // so an index into the old rows cannot be applied to the new ones.
    emit aboutToReset();
    m_columns = columns;
    m_shown = shown;
    m_count = rows;
    m_chunks.clear();
    m_chunkOrder.clear();
    m_readFailure.clear();
    m_readFailureCode = 0;
    m_current = -1;
    emit resetDone();
    // landOn may read cells, so it runs only after the new count is set and the old chunks are
    // gone.
    const int row = landOn ? landOn() : 0;
    m_current = row >= 0 && row < m_count ? row : -1;
    // Sent even when the number is the same as before, because the row behind it may hold other
    // values.
    emit currentRowChanged(m_current);
}

// Gives a chunk from the cache or the database, keeping at most 16 chunks, 4096 rows. The pointer
// is good only until the next call, which may drop or move chunks.
const QVector<QVector<QVariant>> *QueryResult::chunk(int index) const
{
    if (auto found = m_chunks.constFind(index); found != m_chunks.constEnd()) {
        // Moves the chunk to the end of the order, so that the front stays the one to drop next.
        m_chunkOrder.removeOne(index);
        m_chunkOrder.append(index);
        return &found.value();
    }
    QVariantList values = m_values;
    // These two follow the statement's own values, as their placeholders stand last. The offset is
    // multiplied in 64 bits.
    values << ChunkRows << qlonglong(index) * ChunkRows;
    QSqlQuery query = RunPrepared(database(), QStringLiteral("select * from (") + m_statement
                                                  + QStringLiteral(") as result limit ? offset ?"), values);
    QVector<QVector<QVariant>> rows;
    rows.reserve(ChunkRows);
    while (query.next()) {
        rows.append(CurrentRow(query, m_shown));
    }
    // Dropped only after the new chunk was read, so a query that throws costs no held chunk.
    if (m_chunkOrder.size() >= HeldChunks)
        m_chunks.remove(m_chunkOrder.takeFirst());
    m_chunkOrder.append(index);
    return &m_chunks.insert(index, rows).value();
}

QVariant QueryResult::cell(int row, int column) const
{
    if (row < 0 || row >= m_count || column < 0 || column >= m_columns.size())
        return {};
    // Row 600 is in chunk 2, read from offset 512, at position 88.
    const auto *rows = chunk(row / ChunkRows);
    const int at = row % ChunkRows;
    // Rows deleted since the count was taken leave the tail of the last chunk short.
    return at < rows->size() ? rows->at(at).value(column) : QVariant();
}

QVariant QueryResult::valueAt(int row, int column) const
{
    // Here a failed read becomes an empty cell and a signal; value() lets the same error through
    // to its caller.
    try {
        return cell(row, column);
    } catch (const DbError &error) {
        m_readFailure = error.description();
        m_readFailureCode = error.code();
        emit readFailed(m_readFailure, m_readFailureCode, error.detail());
        return {};
    }
}

void QueryResult::setCurrentRow(int row)
{
    const int next = row >= 0 && row < m_count ? row : -1;
    // No signal when the row stays the same, unlike in run().
    if (next == m_current)
        return;
    m_current = next;
    emit currentRowChanged(m_current);
}

QVariant QueryResult::value(const QString &column) const
{
    // Without a current row the column name is not checked, so even an unknown one gives an
    // invalid value here.
    if (m_current < 0)
        return {};
    const int index = columnIndex(column);
    if (index < 0)
        throw DbError(QStringLiteral("找不到字段“") + column + QStringLiteral("”"), DbCode::Error);
    return cell(m_current, index);
}

double QueryResult::total(const QString &column) const
{
    // Summed by a query of its own over the whole select; no chunk is read for it.
    return Totals(database(), {m_statement, m_values}, {column}).first();
}

void QueryResult::readInChunks(const std::function<bool(const Chunk &)> &take) const
{
    if (m_statement.isEmpty())
        throw DbError(QStringLiteral("数据源还没有打开"), DbCode::Error);
    // A query separate from the chunks, so the pass leaves the cache and the current row alone.
    QSqlQuery query = RunPrepared(database(), QStringLiteral("select * from (") + m_statement + QStringLiteral(") as result"),
                                  m_values);
    Chunk rows;
    rows.reserve(ChunkRows);
    while (query.next()) {
        rows.append(CurrentRow(query, m_shown));
        // 600 rows arrive as 256, 256 and 88. The vector is reused, so take must copy what it
        // wants to keep.
        if (rows.size() == ChunkRows) {
            if (!take(rows))
                return;
            rows.clear();
        }
    }
    // next() gives false at the end and on a failure alike. The check comes before the last rows
    // are handed over, so that a broken read is not taken for a complete list.
    if (query.lastError().isValid())
        throw DbError::fromSql(query.lastError());
    if (!rows.isEmpty())
        take(rows);
}

int QueryResult::rowsHeld() const
{
    int rows = 0;
    // Adds the real sizes, as the last chunk is usually shorter than ChunkRows.
    for (const auto &held : m_chunks)
        rows += int(held.size());
    return rows;
}
