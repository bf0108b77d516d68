/*
 * Records SQL through SQLite's own hooks: an auto extension runs for each newly opened connection
 * and installs a trace callback on it. Both hooks stay in place for the life of the process and
 * write to whichever trace the shared active pointer names, or nowhere when it is null. The
 * recorded events can then be sorted by connection, and a statement's plan read over a separate
 * read-only connection.
 */
#include "statementtrace.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <sqlite3.h>
#include <stdexcept>

struct StatementTraceAccess
{
    static StatementTrace *active;

    static int onStatement(unsigned type, void *, void *statement, void *text)
    {
        // Trigger programs announce themselves as comments.
        if (type != SQLITE_TRACE_STMT || !active || qstrncmp(static_cast<const char *>(text), "--", 2) == 0)
            return 0;
        auto *prepared = static_cast<sqlite3_stmt *>(statement);
        // The expanded text can be null, for instance when memory runs out; the SQL with its
        // placeholders is then recorded instead.
        char *expanded = sqlite3_expanded_sql(prepared);
        active->m_events.append({sqlite3_db_handle(prepared),
                                 QString::fromUtf8(expanded ? expanded : static_cast<const char *>(text))});
        sqlite3_free(expanded);
        return 0;
    }

    // The callback is installed even with no trace alive, so a connection opened between two
    // traces is followed by the second. The empty sql marks the opening.
    static int onOpen(sqlite3 *db, const char **, const void *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, nullptr);
        if (active)
            active->m_events.append({db, QString()});
        return SQLITE_OK;
    }
};

StatementTrace *StatementTraceAccess::active = nullptr;

StatementTrace::StatementTrace()
{
    if (StatementTraceAccess::active)
        throw std::logic_error("one statement trace at a time");
    // Registered once; every connection opened from now on reports to the active trace.
    static const int registered = sqlite3_auto_extension(reinterpret_cast<void (*)()>(StatementTraceAccess::onOpen));
    if (registered != SQLITE_OK)
        throw std::runtime_error("cannot follow the statements");
    // Set last, so a constructor that throws leaves no dangling pointer behind.
    StatementTraceAccess::active = this;
}

StatementTrace::~StatementTrace()
{
    StatementTraceAccess::active = nullptr;
}

QStringList StatementTrace::statements() const
{
    QStringList sql;
    for (const Event &event : m_events) {
        if (!event.sql.isEmpty())
            sql.append(event.sql);
    }
    return sql;
}

// A connection's first event decides: an opening means it began during the trace, a statement that
// it was there before. Opening A, then statements on B and A, gives only B.
QList<const void *> ConnectionsFromBefore(const QVector<StatementTrace::Event> &events)
{
    QSet<const void *> seen;
    QList<const void *> before;
    for (const StatementTrace::Event &event : events) {
        if (seen.contains(event.connection))
            continue;
        seen.insert(event.connection);
        if (!event.sql.isEmpty())
            before.append(event.connection);
    }
    return before;
}

QStringList QueryPlan(const QString &databasePath, const QString &statement)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed too.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + databasePath.toStdString());
    }
    sqlite3_stmt *plan = nullptr;
    const QByteArray sql = QByteArrayLiteral("explain query plan ") + statement.toUtf8();
    QStringList lines;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &plan, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(plan)) == SQLITE_ROW)
            lines.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3))));
    }
    // The message belongs to the connection, so it is copied before closing. Failures of prepare
    // and step both reach the check below, after the clean-up.
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(plan);
    sqlite3_close(db);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("no plan for " + statement.toStdString() + ": " + error.toStdString());
    return lines;
}
