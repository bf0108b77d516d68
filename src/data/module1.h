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

// One named connection, closed and removed when it goes.
class Connection
{
public:
    explicit Connection(const QString &connectionString); // throws DbError
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QSqlDatabase database() const;
    bool inTransaction() const { return m_inTransaction; }
    void setInTransaction(bool on) { m_inTransaction = on; }

private:
    QString m_name;
    bool m_inTransaction = false;
    std::unique_ptr<BusyWait> m_busyWait;
};

// Runs one statement on a connection of its own. INSERT, DELETE and UPDATE run as a
// command and give nothing; anything else gives its rows. A failure throws DbError:
// the callers report it instead of taking a failed statement for done.
std::unique_ptr<DataSource> RunSql(const QString &statement);
