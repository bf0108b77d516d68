#include "testshop.h"

#include "datasource.h"
#include "dberror.h"
#include "errorbox.h"
#include "demo.h"
#include "filedialog.h"
#include "module1.h"
#include "schema.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

TestShop::TestShop(Data data)
{
    m_folder = m_dir.path() + QStringLiteral("/店 程序");
    QDir().mkpath(m_folder + QStringLiteral("/Data"));
    CreateDatabaseFile(databasePath(), QStringLiteral("admin"), QStringLiteral("secret"));
    if (data == Data::Demo)
        AddDemoData(databasePath());
    SetProgramFolder(m_folder);
    SetEndProgramHandler([this] { ++programEnds; });
    FileDialog::resetForTesting();
}

TestShop::~TestShop()
{
    SetEndProgramHandler(nullptr);
    SetProgramFolder(QString());
    FileDialog::resetForTesting();
}

QString TestShop::folder() const
{
    return m_folder;
}

QString TestShop::databasePath() const
{
    return m_folder + QStringLiteral("/Data/Data.mdb");
}

namespace {

QStringList query(const QString &path, const QString &sql, const QVariantList &values)
{
    DataSource db;
    db.setConnectionString(ConnectionStringFor(path));
    QSqlQuery q(db.database());
    if (!q.prepare(sql))
        throw DbError::fromSql(q.lastError());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError::fromSql(q.lastError());
    QStringList result;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells.append(q.value(i).isNull() ? QStringLiteral("NULL") : DataSource::displayText(q.value(i)));
        result.append(cells.join(QLatin1Char('|')));
    }
    return result;
}

}

void TestShop::exec(const QString &sql, const QVariantList &values) const
{
    query(databasePath(), sql, values);
}

QVariant TestShop::scalar(const QString &sql, const QVariantList &values) const
{
    DataSource db;
    db.setConnectionString(ConnectionStringFor(databasePath()));
    db.openQuery(sql, values);
    return db.count() > 0 ? db.valueAt(0, 0) : QVariant();
}

QStringList TestShop::rows(const QString &sql, const QVariantList &values) const
{
    return query(databasePath(), sql, values);
}

