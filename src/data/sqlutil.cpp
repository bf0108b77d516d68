/*
 * Runs SQL for the data code and turns engine failures into DbError. RunPrepared hands back an
 * executed query, and RunScalar takes the first value of one. RowReader and StatementWatch ask
 * EngineHandle for SQLite's own handle: with one they use the C interface directly; without one
 * the reader falls back to RunPrepared and the watch does nothing. WriteTransaction begins a write
 * in its constructor and rolls it back in its destructor unless commit() succeeded.
 */
#include "sqlutil.h"

#include "dberror.h"
#include "dialect.h"

#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

QString QuoteIdentifier(const QString &name)
{
    QString escaped = name;
    // The name a"b becomes "a""b"; a single quote mark inside would end the identifier early.
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString TrimmedEquals(const QString &column)
{
    // The caller binds two values in this order: the characters to strip, then the text to compare
    // with. The column goes into the SQL as given, so any quoting is the caller's.
    return QStringLiteral("trim(") + column + QStringLiteral(", ?) = ?");
}

QString Blanks()
{
    static const QString characters = [] {
        QString found;
        // The bound leaves out 0xffff: a char16_t wraps to 0 after it, so a loop including it
        // would never end.
        for (char16_t c = 0; c < 0xffff; ++c) {
            if (QChar(c).isSpace())
                found.append(QChar(c));
        }
        return found;
    }();
    return characters;
}

QString HoldsValues(const QSqlDatabase &db, const QStringList &columns)
{
    const Dialect &dialect = DialectOf(db);
    QStringList conditions;
    for (const QString &column : columns)
        conditions.append(dialect.holds(QuoteIdentifier(column)));
    return conditions.join(QStringLiteral(" and "));
}

QSqlQuery RunPrepared(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw DbError::fromSql(query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
    return query;
}

QVariant StoredValue(const QSqlQuery &query, int column)
{
    return query.isNull(column) ? QVariant(QMetaType::fromType<QString>()) : query.value(column);
}

QVariant RunScalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query = RunPrepared(db, statement, values);
    return query.next() ? query.value(0) : QVariant();
}

namespace {

// The engine's own handle of a SQLite connection; none for another engine.
sqlite3 *EngineHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    // The variant holds the pointer itself, so constData() is a pointer to it. The driver keeps
    // ownership of the handle.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.constData());
    return nullptr;
}

DbError EngineError(sqlite3 *handle)
{
    // Call this right after the failure, since the next call on the connection can replace its
    // message and code.
    return DbError::fromSql(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::StatementError,
                                      QString::number(sqlite3_extended_errcode(handle))));
}

}

StatementWatch::StatementWatch(const QSqlDatabase &db, std::function<bool()> keepGoing)
    : m_handle(EngineHandle(db)), m_keepGoing(std::move(keepGoing))
{
    // About every few milliseconds of the engine's work.
    constexpr int Steps = 100000;
    // SQLite keeps one such handler per connection, so only one watch at a time can work on it. It
    // is given this object's address, so the watch must not move while it lives.
    if (m_handle)
        sqlite3_progress_handler(m_handle, Steps, &StatementWatch::ask, this);
}

StatementWatch::~StatementWatch()
{
    if (m_handle)
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
}

int StatementWatch::ask(void *watch)
{
    auto *self = static_cast<StatementWatch *>(watch);
    // Once stopped, it stays stopped and keepGoing is not asked again. A nonzero result makes
    // SQLite interrupt the running statement.
    if (!self->m_stopped && !self->m_keepGoing())
        self->m_stopped = true;
    return self->m_stopped ? 1 : 0;
}

RowReader::RowReader(const QSqlDatabase &db, const QString &statement) : m_handle(EngineHandle(db)), m_query(db)
{
    if (!m_handle) {
        m_query = RunPrepared(db, statement);
        return;
    }
    const QByteArray sql = statement.toUtf8();
    // A failed prepare leaves the statement null, so nothing leaks although the destructor does
    // not run after this throw.
    if (sqlite3_prepare_v2(m_handle, sql.constData(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK)
        throw EngineError(m_handle);
}

RowReader::~RowReader()
{
    sqlite3_finalize(m_statement);
}

bool RowReader::next()
{
    if (!m_handle) {
        if (m_query.next())
            return true;
        if (m_query.lastError().isValid())
            throw DbError::fromSql(m_query.lastError());
        return false;
    }
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    // An interruption by StatementWatch arrives here too, as an error and not as the end of the
    // rows.
    if (rc != SQLITE_DONE)
        throw EngineError(m_handle);
    return false;
}

QVariant RowReader::value(int column) const
{
    if (!m_handle)
        return StoredValue(m_query, column);
    // SQLite types each value, not each column, so the type is asked for every row. Text and blobs
    // are copied, as SQLite's buffers do not outlast the next step.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                 sqlite3_column_bytes(m_statement, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

WriteTransaction::WriteTransaction(const QSqlDatabase &db) : m_db(db)
{
    DialectOf(m_db).beginWrite(m_db);
}

WriteTransaction::~WriteTransaction()
{
    if (!m_open)
        return;
    // Nothing to report from here: the failure that ended the action is being
    // reported, and a failed rollback leaves SQLite's own rollback of the journal.
    QSqlQuery rollback(m_db);
    rollback.exec(QStringLiteral("rollback"));
}

void WriteTransaction::commit()
{
    QSqlQuery commit(m_db);
    if (!commit.exec(QStringLiteral("commit")))
        throw DbError::fromSql(commit.lastError());
    // Reached only after success, so a failed commit is still rolled back by the destructor.
    m_open = false;
}
