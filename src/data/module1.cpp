#include "module1.h"

#include "busywait.h"
#include "datasource.h"
#include "dberror.h"
#include "dialect.h"

#include <QAtomicInt>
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

Connection::Connection(const QString &connectionString)
{
    static QAtomicInt counter;
    m_name = QStringLiteral("chengyu-%1").arg(counter.fetchAndAddRelaxed(1));
    const bool server = IsServerDatabase(connectionString);
    QSqlDatabase db = QSqlDatabase::addDatabase(server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_name);
    try {
        if (server)
            ConfigureServerConnection(db, connectionString);
    } catch (...) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw;
    }
    if (!server) {
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(connectionString);
    }
    if (!db.open()) {
        DbError error = DbError::fromSql(server ? ServerOpenError(connectionString, db.lastError()) : db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw error;
    }
    m_busyWait = std::make_unique<BusyWait>(db);
}

Connection::~Connection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

std::unique_ptr<DataSource> RunSql(const QString &statement)
{
    const QString verb = statement.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (verb == QLatin1String("INSERT") || verb == QLatin1String("DELETE") || verb == QLatin1String("UPDATE")) {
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
