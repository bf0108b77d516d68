/*
 * Opens the shop's database and hands it out as scoped, uniquely named Qt connections. A file's
 * connection lives as long as its object; a server's moves through a list of its thread, where the
 * destructor puts an idle one and the next constructor for the same string looks first. The
 * session is checked when a connection is kept, when it is reused and at each database() call, so
 * callers should ask for the handle anew for each action instead of holding a copy.
 */
#include "module1.h"

#include "busywait.h"
#include "datasource.h"
#include "dberror.h"
#include "dialect.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

QString ConnectionStringFor(const QString &databasePath)
{
    if (IsServerDatabase(databasePath))
        return databasePath;
    // mode=rw: SQLite would otherwise create an empty file where the database is missing.
    return QUrl::fromLocalFile(databasePath).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
}

QString GetConnectionString()
{
    return ConnectionStringFor(GetDatabase());
}

namespace {

// How many open server connections a thread keeps for reuse, all servers together.
constexpr int KeptLimit = 4;

struct Kept
{
    QString connectionString;
    QString name;
};

// The inner block ends the local handle before the name is removed: Qt counts a connection as in
// use while a copy of it lives. The false keeps the lookup from opening the connection just to
// close it.
void closeConnection(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The kept connections of one thread, oldest first: a QSqlDatabase serves only the
// thread that opened it. Closed when the thread ends.
struct KeptList
{
    ~KeptList();
    void closeFor(const QString &connectionString);
    QList<Kept> items;
};

thread_local KeptList kept;
// Set once the list is gone, for connections that end after it (statics at exit).
thread_local bool keptGone = false;

KeptList::~KeptList()
{
    for (const Kept &one : std::as_const(items))
        closeConnection(one.name);
    keptGone = true;
}

void KeptList::closeFor(const QString &connectionString)
{
    // Runs backwards because takeAt() moves the later items down by one.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        if (items.at(i).connectionString == connectionString)
            closeConnection(items.takeAt(i).name);
    }
}

}

void CloseKeptConnections()
{
    if (keptGone)
        return;
    while (!kept.items.isEmpty())
        closeConnection(kept.items.takeLast().name);
}

Connection::Connection(const QString &connectionString)
    : m_connectionString(connectionString), m_server(IsServerDatabase(connectionString))
{
    if (m_server && takeKept())
        return;
    static QAtomicInt counter;
    // Qt keeps connection names for the whole process, and adding a name twice replaces the first
    // connection, so the counter is shared by all threads and atomic.
    m_name = QStringLiteral("chengyu-%1").arg(counter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(m_server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_name);
    try {
        if (m_server)
            ConfigureServerConnection(db, connectionString);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the name is removed here,
        // after the handle is let go.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw;
    }
    if (!m_server) {
        // Without this option SQLite would take the whole URI, "?mode=rw" included, for a file
        // name.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(connectionString);
    }
    if (!db.open()) {
        // The error is read before the handle is emptied, as it comes from that handle.
        DbError error = DbError::fromSql(m_server ? ServerOpenError(connectionString, db.lastError()) : db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw error;
    }
    m_busyWait = std::make_unique<BusyWait>(db);
}

bool Connection::takeKept()
{
    if (keptGone)
        return false;
    // Searches from the newest end, so the connection used last is reused first, while the oldest
    // ones reach the limit and are closed.
    for (int i = int(kept.items.size()) - 1; i >= 0; --i) {
        if (kept.items.at(i).connectionString != m_connectionString)
            continue;
        // Taken off the list before the check, so that closeFor() below cannot close the same name
        // again.
        const QString name = kept.items.takeAt(i).name;
        if (ServerSessionOf(QSqlDatabase::database(name, false)) == ServerSession::Idle) {
            m_name = name;
            return true;
        }
        // The server went away while it was kept, and took the others kept for it.
        closeConnection(name);
        kept.closeFor(m_connectionString);
        return false;
    }
    return false;
}

Connection::~Connection()
{
    // The wait was built on this connection and must go before it is closed or kept.
    m_busyWait.reset();
    if (m_server && !keptGone) {
        const ServerSession session = ServerSessionOf(QSqlDatabase::database(m_name, false));
        if (session == ServerSession::Idle) {
            kept.items.append({m_connectionString, m_name});
            // The limit counts all servers together: a fifth connection closes the oldest,
            // whichever server it belongs to.
            if (kept.items.size() > KeptLimit)
                closeConnection(kept.items.takeFirst().name);
            return;
        }
        // Closed, a transaction left open is rolled back by the server.
        if (session == ServerSession::Lost)
            kept.closeFor(m_connectionString);
    }
    closeConnection(m_name);
}

QSqlDatabase Connection::database() const
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!m_server)
        return db;
    switch (ServerSessionOf(db)) {
    case ServerSession::Idle:
        m_lastIdle = true;
        return db;
    case ServerSession::InTransaction:
        m_lastIdle = false;
        return db;
    // Rows still coming tell nothing of a transaction: the last look stands.
    case ServerSession::Reading:
        return db;
    case ServerSession::Lost:
        break;
    }
    if (!m_lastIdle) {
        // Setting this before the throw lets the next call pass on to reconnect().
        m_lastIdle = true;
        throw DbError::fromSql(QSqlError(QStringLiteral("QPSQL: the connection was lost inside a transaction"), {},
                                         QSqlError::ConnectionError));
    }
    reconnect(db);
    return db;
}

void Connection::reconnect(QSqlDatabase &db) const
{
    db.close();
    // A new session has no transaction open, so the mark is cleared even when opening then fails.
    m_inTransaction = false;
    if (!db.open())
        throw DbError::fromSql(ServerOpenError(m_connectionString, db.lastError()));
}

std::unique_ptr<DataSource> RunSql(const QString &statement)
{
    // The text up to the first space decides, in any case: "update 会员 set ..." gives UPDATE.
    const QString verb = statement.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (verb == QLatin1String("INSERT") || verb == QLatin1String("DELETE") || verb == QLatin1String("UPDATE")) {
        // Declared before the query, so that the query is destroyed first and the connection is
        // closed or kept without it.
        Connection connection(GetConnectionString());
        QSqlQuery query(connection.database());
        if (!query.exec(statement))
            throw DbError::fromSql(query.lastError());
        return nullptr;
    }
    auto rows = std::make_unique<DataSource>();
    rows->setConnectionString(GetConnectionString());
    rows->openQuery(statement.trimmed());
    return rows;
}
