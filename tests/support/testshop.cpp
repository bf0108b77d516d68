/*
 * Gives a test a throwaway shop, on SQLite or on a PostgreSQL cluster, and SQL access to it. The
 * constructor copies a template made on first use, then points the program's shared settings at
 * the copy; the destructor puts those settings back. An empty m_server means the shop is a file,
 * otherwise it holds the server's connection string. exec() and rows() go through query(), while
 * refuse(), allow(), dropTable() and createTable() build their SQL for the engine and hand it to
 * exec(). As the settings are shared, the shop constructed last is the one they point at.
 */
#include "testshop.h"

#include "datasource.h"
#include "dberror.h"
#include "errorbox.h"
#include "demo.h"
#include "dialect.h"
#include "filedialog.h"
#include "module1.h"
#include "pgcluster.h"
#include "schema.h"
#include "session.h"
#include "today.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The database every shop of this test program starts from, made once: hashing the
// first administrator's password is the slow part of making one.
QString Template(TestShop::Data data)
{
    // Static, so the folder outlives the single shop and later shops can still copy from it.
    static QTemporaryDir folder;
    const QString path = folder.path() + (data == TestShop::Data::Demo ? QStringLiteral("/demo.mdb") : QStringLiteral("/empty.mdb"));
    if (!QFileInfo::exists(path)) {
        CreateDatabaseFile(path, QStringLiteral("admin"), QStringLiteral("secret"));
        if (data == TestShop::Data::Demo)
            AddDemoData(path);
    }
    return path;
}

// The same on the test cluster: a template database made once, each shop a copy.
QString ServerTemplate(TestShop::Data data)
{
    // Remembers which templates this program has made, and under which database name.
    static QHash<int, QString> made;
    const int key = int(data);
    if (!made.contains(key)) {
        const QString name = data == TestShop::Data::Demo ? QStringLiteral("template_demo") : QStringLiteral("template_empty");
        TestCluster().createDatabase(name);
        // createDatabase() takes the bare name, but the schema code needs the connection string
        // that database() builds from it.
        CreateDatabaseFile(TestCluster().database(name), QStringLiteral("admin"), QStringLiteral("secret"));
        if (data == TestShop::Data::Demo)
            AddDemoData(TestCluster().database(name));
        made.insert(key, name);
    }
    return made.value(key);
}

// These are globals of the program, so a login left by one test would otherwise be seen by the
// next.
void ResetLoginValues()
{
    CurrentAccount.clear();
    CurrentRole.clear();
    CurrentPassword.clear();
}

}

// The database is in place before any setting points at it. If making it throws, the destructor
// does not run, and the settings are still as they were.
TestShop::TestShop(Data data)
{
    m_folder = m_dir.path() + QStringLiteral("/店 程序");
    // Makes the shop folder and Data in one go; QFile::copy() creates no folders, so this comes
    // first.
    QDir().mkpath(m_folder + QStringLiteral("/Data"));
    if (TestingOnServer()) {
        // Counts over the whole program, so names do not repeat even after a drop: shop_1, shop_2
        // and so on.
        static int shops = 0;
        const QString name = QStringLiteral("shop_%1").arg(++shops);
        TestCluster().createDatabase(name, ServerTemplate(data));
        m_server = TestCluster().database(name);
    } else if (!QFile::copy(Template(data), databasePath())) {
        throw DbError(QStringLiteral("无法复制数据库模板：") + databasePath(), DbCode::CantOpen);
    }
    SetDataFolder(m_folder);
    SetDatabase(m_server);
    // The handler holds this, so the destructor has to take it away before the counter is gone.
    SetEndProgramHandler([this] { ++programEnds; });
    FileDialog::resetForTesting();
    ResetLoginValues();
    SetToday(QDate());
}

TestShop::~TestShop()
{
    SetEndProgramHandler(nullptr);
    SetDataFolder(QString());
    SetDatabase(QString());
    // A database that removeDatabase() has already dropped must not be dropped again.
    if (!m_server.isEmpty() && !m_serverDropped) {
        try {
            // Takes what follows "dbname=", so the name has to be the last field: "host=/tmp/x
            // dbname=shop_3" gives "shop_3".
            TestCluster().dropDatabase(m_server.section(QStringLiteral("dbname="), 1));
        } catch (const DbError &error) {
            // An exception leaving a destructor would terminate the whole test program, so a
            // failed drop is just reported.
            qWarning("%s", qPrintable(error.description()));
        }
    }
    // The constructor does not touch this setting; a test may have.
    SetPortableForTesting(std::nullopt);
    FileDialog::resetForTesting();
    ResetLoginValues();
    SetToday(QDate());
}

QString TestShop::folder() const
{
    return m_folder;
}

QString TestShop::databasePath() const
{
    return m_folder + QStringLiteral("/Data/Data.mdb");
}

QString TestShop::connectionString() const
{
    return m_server.isEmpty() ? ConnectionStringFor(databasePath()) : m_server;
}

QString TestShop::database() const
{
    return m_server.isEmpty() ? databasePath() : m_server;
}

namespace {

// Runs one statement through a DataSource of its own and returns the rows as text. A statement
// without a result gives an empty list, which exec() ignores.
QStringList query(const QString &connection, const QString &sql, const QVariantList &values)
{
    DataSource db;
    db.setConnectionString(connection);
    QSqlQuery q(db.database());
    // A server prepares no schema statement (create, drop): one without values runs as it is.
    if (values.isEmpty()) {
        if (!q.exec(sql))
            throw DbError::fromSql(q.lastError());
    } else {
        if (!q.prepare(sql))
            throw DbError::fromSql(q.lastError());
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw DbError::fromSql(q.lastError());
    }
    // A server's tables carry their storing order as a last column, which select *
    // shows and SQLite's hidden rowid does not.
    int columns = q.record().count();
    // For "select *" on a server the trailing row key is cut off. "select 编号, rowid from 语言" asks
    // for it before " from " and keeps it, and a sole column is kept too.
    if (columns > 1 && DialectOf(db.database()).isRowKey(q.record().fieldName(columns - 1))
        && !sql.section(QStringLiteral(" from "), 0, 0).contains(QStringLiteral("rowid")))
        --columns;
    QStringList result;
    while (q.next()) {
        QStringList cells;
        // The word NULL lets a test tell a null from an empty text.
        for (int i = 0; i < columns; ++i)
            cells.append(q.value(i).isNull() ? QStringLiteral("NULL") : DataSource::displayText(q.value(i)));
        result.append(cells.join(QLatin1Char('|')));
    }
    return result;
}

}

void TestShop::exec(const QString &sql, const QVariantList &values) const
{
    query(connectionString(), sql, values);
}

// Reads through openQuery() instead of query(), so the caller gets a QVariant and not display
// text.
QVariant TestShop::scalar(const QString &sql, const QVariantList &values) const
{
    DataSource db;
    db.setConnectionString(connectionString());
    db.openQuery(sql, values);
    return db.count() > 0 ? db.valueAt(0, 0) : QVariant();
}

QStringList TestShop::rows(const QString &sql, const QVariantList &values) const
{
    return query(connectionString(), sql, values);
}


// The names come from the table, so allow() can find them again, and a second refusal of the same
// event needs an allow() first. The message is pasted into a quoted literal: it must hold no
// apostrophe, nor a % on a server, where raise exception reads that as a placeholder.
void TestShop::refuse(const QString &events, const QString &table, const QString &message) const
{
    const QString name = QStringLiteral("拒绝_") + table;
    if (!TestingOnServer()) {
        // A trigger of SQLite answers one event.
        for (const QString &event : events.split(QStringLiteral(" or ")))
            exec(QStringLiteral("create trigger ") + name + QLatin1Char('_') + event + QStringLiteral(" before ") + event
                 + QStringLiteral(" on ") + table + QStringLiteral(" begin select raise(abort, '") + message
                 + QStringLiteral("'); end"));
        return;
    }
    // PostgreSQL triggers call a function, which must exist before the trigger names it.
    exec(QStringLiteral("create function ") + name + QStringLiteral("() returns trigger language plpgsql as $$ begin raise exception '")
         + message + QStringLiteral("'; end $$"));
    exec(QStringLiteral("create trigger ") + name + QStringLiteral(" before ") + events + QStringLiteral(" on ") + table
         + QStringLiteral(" for each row execute function ") + name + QStringLiteral("()"));
}

void TestShop::allow(const QString &table) const
{
    const QString name = QStringLiteral("拒绝_") + table;
    if (TestingOnServer()) {
        // The trigger goes first: PostgreSQL will not drop a function that a trigger still uses.
        exec(QStringLiteral("drop trigger ") + name + QStringLiteral(" on ") + table);
        exec(QStringLiteral("drop function ") + name);
        return;
    }
    // The refused events are not remembered, so all three names are tried and "if exists" passes
    // over those not made.
    for (const char *event : {"insert", "update", "delete"})
        exec(QStringLiteral("drop trigger if exists ") + name + QLatin1Char('_') + QLatin1String(event));
}

void TestShop::removeDatabase()
{
    if (m_server.isEmpty()) {
        if (!QFile::remove(databasePath()))
            throw DbError(QStringLiteral("无法删除数据库文件：") + databasePath(), DbCode::IoError);
        return;
    }
    TestCluster().dropDatabase(m_server.section(QStringLiteral("dbname="), 1));
    // Set after the drop has succeeded; if it throws, the destructor tries again.
    m_serverDropped = true;
}

void TestShop::dropTable(const QString &table) const
{
    // A server keeps no view without its table: the views that read it go with it.
    exec(QStringLiteral("drop table ") + table + (TestingOnServer() ? QStringLiteral(" cascade") : QString()));
}

void TestShop::createTable(const QString &name, const QString &columns) const
{
    // The identity column stands in for SQLite's built-in rowid, so "order by rowid" works on both
    // engines.
    exec(QStringLiteral("create table ") + name + QStringLiteral(" (") + columns
         + (TestingOnServer() ? QStringLiteral(", rowid bigint generated always as identity)") : QStringLiteral(")")));
}

QStringList EveryRowAsShown(const QString &database)
{
    DataSource db;
    db.setConnectionString(ConnectionStringFor(database));
    QStringList lines;
    for (const QString &table : SchemaTables()) {
        db.openQuery(QStringLiteral("select * from ") + table + QStringLiteral(" order by rowid"));
        for (int row = 0; row < db.count(); ++row) {
            QStringList cells{table};
            for (int column = 0; column < db.columns().size(); ++column)
                cells.append(DataSource::displayText(db.valueAt(row, column)));
            lines.append(cells.join(QLatin1Char('|')));
        }
    }
    return lines;
}

// Pads on the left, then keeps the last digits. With "JY", 42 and 8, the padded text is
// "0000000042", ten long, and substr from 10 - 7 = 3 gives "00000042". A longer number loses its
// leading digits. The expression is pasted without parentheses, so a sum must bring its own: in
// SQLite || binds tighter than +.
QString NumberedText(const QString &prefix, const QString &number, int digits)
{
    const QString padded = QStringLiteral("'") + QString(digits, QLatin1Char('0')) + QStringLiteral("' || ") + number;
    return QStringLiteral("'") + prefix + QStringLiteral("' || substr(") + padded + QStringLiteral(", length(") + padded
        + QStringLiteral(") - %1)").arg(digits - 1);
}

// The parentheses keep a compound expression for days whole. The plus sign is fixed on SQLite, so
// days should be zero or more.
QString DaysAfter(const QString &day, const QString &days)
{
    if (TestingOnServer())
        return QStringLiteral("to_char(cast(") + day + QStringLiteral(" as date) + (") + days + QStringLiteral("), 'YYYY-MM-DD')");
    return QStringLiteral("date(") + day + QStringLiteral(", '+' || (") + days + QStringLiteral(") || ' days')");
}

// Null is asked first on a server because pg_typeof() gives the column's declared type even for a
// null, where SQLite's typeof() says "null".
QString StorageKind(const QString &column)
{
    if (!TestingOnServer())
        return QStringLiteral("typeof(") + column + QLatin1Char(')');
    return QStringLiteral("case when ") + column + QStringLiteral(" is null then 'null' when pg_typeof(") + column
        + QStringLiteral(") in ('numeric', 'real', 'double precision') then 'real' when pg_typeof(") + column
        + QStringLiteral(") in ('integer', 'bigint', 'smallint') then 'integer' else 'text' end");
}
