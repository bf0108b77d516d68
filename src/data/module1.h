#pragma once

#include "places.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

class BusyWait;
class DataSource;

// What opens the shop's database: for a file an SQLite URI that never creates it,
// for a server its libpq parameters as they are.
QString GetConnectionString();
QString ConnectionStringFor(const QString &database);

// One named connection. A file's is closed and removed when it goes. A server's, when
// it goes idle and sound, is kept open for the next Connection to the same server in
// the same thread, as connecting costs a server round trips and a new session each
// time; one lost or left inside a transaction is closed instead.
class Connection
{
public:
    explicit Connection(const QString &connectionString); // throws DbError
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // On a server whose connection was lost between two actions, connects again
    // first, and throws DbError when that fails. Lost inside a transaction, it throws
    // DbError once instead, so that the rest of that transaction fails rather than
    // run outside it; the call after that connects again.
    QSqlDatabase database() const;
    bool inTransaction() const { return m_inTransaction; }
    void setInTransaction(bool on) { m_inTransaction = on; }

private:
    bool takeKept();
    void reconnect(QSqlDatabase &db) const;

    QString m_name;
    QString m_connectionString;
    bool m_server = false;
    mutable bool m_inTransaction = false;
    // The session as the last statement left it: a loss found outside a transaction
    // may be mended by connecting again.
    mutable bool m_lastIdle = true;
    std::unique_ptr<BusyWait> m_busyWait;
};

// Closes the server connections this thread keeps for reuse: a server will not copy,
// rename or drop a database while any session is connected to it.
void CloseKeptConnections();

// Runs one statement on a connection of its own. INSERT, DELETE and UPDATE run as a
// command and give nothing; anything else gives its rows. A failure throws DbError:
// the callers report it instead of taking a failed statement for done.
std::unique_ptr<DataSource> RunSql(const QString &statement);
