/*
 * Tells server names from file paths and picks each connection's dialect by its driver.
 */
#include "dialect.h"

#include <QRegularExpression>

bool IsServerDatabase(const QString &name)
{
    // "service=shop" matches; "/data/a=b.mdb" does not, its slash preceding the letters.
    static const QRegularExpression parameter(QStringLiteral("^\\s*[A-Za-z_]+\\s*="));
    return name.startsWith(QLatin1String("postgresql://")) || name.startsWith(QLatin1String("postgres://"))
        || parameter.match(name).hasMatch();
}

const Dialect &DialectOf(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL") ? PostgreSQLDialect() : SQLiteDialect();
}
