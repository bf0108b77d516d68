/*
 * Replays traced statements on the twin file and times them. Each event carries the address of the
 * window's connection, and a hash maps that address to an engine connection that stays open from
 * one replay to the next until the destructor closes it. Events run in their recorded order, since
 * later statements may depend on earlier writes. Failures surface as exceptions, which end the
 * replay midway.
 */
#include "bare.h"

#include <QElapsedTimer>
#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// The window's connections wait this long for a lock as well.
constexpr int BusyMilliseconds = 5000;

// What was read goes somewhere, so that no read is left out.
volatile qint64 ReadSink = 0;

void run(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error("bare statement not prepared: " + sql.toStdString() + ": " + sqlite3_errmsg(db));
    int rc;
    const int columns = sqlite3_column_count(statement);
    qint64 read = 0;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER:
                read += sqlite3_column_int64(statement, column);
                break;
            case SQLITE_FLOAT:
                read += qint64(sqlite3_column_double(statement, column));
                break;
            case SQLITE_TEXT:
                // Text counts its UTF-8 bytes plus one for a non-null pointer, so "DY" adds 3;
                // nulls and blobs add nothing.
                read += sqlite3_column_bytes(statement, column) + (sqlite3_column_text(statement, column) != nullptr);
                break;
            default:
                break;
            }
        }
    }
    // Finalized before the result is checked, so a failed statement is released too; the engine
    // still holds its message for the exception.
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("bare statement failed: " + sql.toStdString() + ": " + sqlite3_errmsg(db));
    ReadSink = ReadSink + read;
}

}

BareTwin::BareTwin(const QString &path) : m_path(path) {}

BareTwin::~BareTwin()
{
    for (sqlite3 *db : std::as_const(m_connections))
        sqlite3_close(db);
}

sqlite3 *BareTwin::open()
{
    sqlite3 *db = nullptr;
    // Without the create flag a missing twin is an error, not a new empty database. A failed open
    // can still leave a handle, hence the close.
    if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open the twin " + m_path.toStdString());
    }
    sqlite3_busy_timeout(db, BusyMilliseconds);
    return db;
}

double BareTwin::replay(const QVector<StatementTrace::Event> &events)
{
    // Connections kept from an earlier replay are reused, so only addresses not yet known are
    // opened here.
    for (const void *connection : ConnectionsFromBefore(events)) {
        if (!m_connections.contains(connection))
            m_connections.insert(connection, open());
    }
    QElapsedTimer timer;
    timer.start();
    for (const StatementTrace::Event &event : events) {
        // An empty text marks the opening of a connection, not a statement.
        if (event.sql.isEmpty()) {
            // The window's closed connection's address taken by a new one.
            if (sqlite3 *old = m_connections.take(event.connection))
                sqlite3_close(old);
            m_connections.insert(event.connection, open());
        } else {
            run(m_connections.value(event.connection), event.sql.toUtf8());
        }
    }
    return double(timer.nsecsElapsed()) / 1e6;
}
