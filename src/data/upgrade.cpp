#include "upgrade.h"

#include "datasource.h"
#include "dberror.h"
#include "dialect.h"
#include "schema.h"
#include "sqlutil.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

// The rows of a table being rebuilt wait here, in the connection's own temporary
// database, keyed by their old rowid.
const QString Copy = QStringLiteral("temp.升级副本");
const QString OldRowid = QStringLiteral("升级行号");

QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query = RunPrepared(db, QStringLiteral("select name from pragma_table_info(?, 'main')"), {table});
    QStringList columns;
    while (query.next())
        columns.append(query.value(0).toString());
    return columns;
}

QString quotedList(const QStringList &names)
{
    QStringList quotedNames;
    for (const QString &name : names)
        quotedNames.append(QuoteIdentifier(name));
    return quotedNames.join(QStringLiteral(", "));
}

DbError rowRefused(const QString &table, const QString &key, const QVariant &value, const QSqlError &error)
{
    const QString rule = BrokenRule(error);
    const QString broken = rule.isEmpty() ? DbError::fromSql(error).description() : rule;
    return DbError(QStringLiteral("数据库需要升级，但表“") + table + QStringLiteral("”中") + key
                       + QStringLiteral("为“") + DataSource::displayText(value) + QStringLiteral("”的一行不符合规则：")
                       + broken + QStringLiteral("。数据库没有升级，文件未作任何改动。"),
                   error.nativeErrorCode().toInt());
}

// Moves the rows of a table into its new definition. A refused row is found by
// copying the rows one at a time, in stored order, up to the first that fails.
void copyRows(const QSqlDatabase &db, const QString &table, const QStringList &columns)
{
    const QString target = QStringLiteral("insert into main.") + QuoteIdentifier(table) + QStringLiteral(" (rowid, ")
        + quotedList(columns) + QStringLiteral(") select ") + QuoteIdentifier(OldRowid) + QStringLiteral(", ")
        + quotedList(columns) + QStringLiteral(" from ") + Copy;
    QSqlQuery all(db);
    if (all.exec(target + QStringLiteral(" order by rowid")))
        return;
    const DbError failure = DbError::fromSql(all.lastError());
    if ((failure.code() & 0xff) != DbCode::Constraint)
        throw failure;

    QSqlQuery one(db);
    if (!one.prepare(target + QStringLiteral(" where rowid = ?")))
        throw DbError::fromSql(one.lastError());
    QSqlQuery rows = RunPrepared(db,
        QStringLiteral("select rowid, ") + QuoteIdentifier(columns.first()) + QStringLiteral(" from ") + Copy
            + QStringLiteral(" order by rowid"));
    while (rows.next()) {
        one.addBindValue(rows.value(0));
        if (one.exec())
            continue;
        if ((DbError::fromSql(one.lastError()).code() & 0xff) == DbCode::Constraint)
            throw rowRefused(table, columns.first(), rows.value(1), one.lastError());
        throw DbError::fromSql(one.lastError());
    }
    throw failure;
}

void rebuildTable(const QSqlDatabase &db, const SchemaObject &table)
{
    const QStringList oldColumns = columnsOf(db, table.name);
    RunPrepared(db,
        QStringLiteral("create table ") + Copy + QStringLiteral(" as select rowid as ") + QuoteIdentifier(OldRowid)
            + QStringLiteral(", * from main.") + QuoteIdentifier(table.name) + QStringLiteral(" order by rowid"));
    RunPrepared(db, QStringLiteral("drop table main.") + QuoteIdentifier(table.name));
    RunPrepared(db, table.sql);
    QStringList kept;
    for (const QString &column : columnsOf(db, table.name)) {
        if (oldColumns.contains(column))
            kept.append(column);
    }
    if (kept.isEmpty())
        throw DbError(QStringLiteral("表“") + table.name + QStringLiteral("”的结构无法升级，数据库没有升级"),
                      DbCode::Mismatch);
    copyRows(db, table.name, kept);
    RunPrepared(db, QStringLiteral("drop table ") + Copy);
}

QString storedDefinition(const QSqlDatabase &db, const QString &type, const QString &name)
{
    return RunScalar(db, QStringLiteral("select sql from main.sqlite_master where type = ? and name = ?"), {type, name})
        .toString();
}

void upgradeObjects(const QSqlDatabase &db, const SchemaReference &reference)
{
    // Tables first: dropping one takes its indexes and triggers with it, and views
    // read their tables only when used.
    for (const SchemaObject &object : reference.objects) {
        if (object.type != QStringLiteral("table"))
            continue;
        const QString stored = storedDefinition(db, object.type, object.name);
        if (stored.isEmpty())
            RunPrepared(db, object.sql);
        else if (stored != object.sql)
            rebuildTable(db, object);
    }
    for (const SchemaObject &object : reference.objects) {
        if (object.type == QStringLiteral("table"))
            continue;
        const QString stored = storedDefinition(db, object.type, object.name);
        if (stored == object.sql)
            continue;
        if (!stored.isEmpty())
            RunPrepared(db, QStringLiteral("drop ") + object.type + QLatin1Char(' ') + QuoteIdentifier(object.name));
        RunPrepared(db, object.sql);
    }
    // What this version no longer makes goes: an index left from an earlier one
    // would slow every write to its table. A view's triggers go with the view.
    QStringList stale;
    QSqlQuery stored = RunPrepared(db,
        QStringLiteral("select type, name from main.sqlite_master "
                       "where type in ('index', 'view', 'trigger') and sql is not null"));
    while (stored.next()) {
        const QString type = stored.value(0).toString();
        const QString name = stored.value(1).toString();
        const bool made = std::any_of(reference.objects.begin(), reference.objects.end(),
                                      [&](const SchemaObject &object) { return object.type == type && object.name == name; });
        if (!made)
            stale.append(QStringLiteral("drop ") + type + QStringLiteral(" if exists ") + QuoteIdentifier(name));
    }
    stored.finish();
    for (const QString &drop : stale)
        RunPrepared(db, drop);
}

// A rollback that fails itself never hides the failure that caused it.
void rollbackQuietly(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("rollback"));
}

}

int CurrentSchemaVersion()
{
    return ProgramSchema().version;
}

void UpgradeSchema(QSqlDatabase db)
{
    // A server's schema is made in this version by chengyu-newdb or chengyu-copy; the
    // steps below bring up a file of an earlier version.
    if (DialectOf(db).engine() == Engine::PostgreSQL)
        return;
    const SchemaReference &reference = ProgramSchema();
    int applicationId = 0;
    try {
        applicationId = RunScalar(db, QStringLiteral("PRAGMA application_id")).toInt();
    } catch (const DbError &error) {
        // Not a database at all: the login tells the clerk so.
        if ((error.code() & 0xff) == DbCode::NotADatabase)
            return;
        throw;
    }
    if (applicationId != DatabaseApplicationId
        || RunScalar(db, QStringLiteral("PRAGMA user_version")).toInt() >= reference.version)
        return;

    RunPrepared(db, QStringLiteral("begin immediate"));
    try {
        // Another copy of the program may have upgraded the file meanwhile.
        if (RunScalar(db, QStringLiteral("PRAGMA user_version")).toInt() < reference.version) {
            upgradeObjects(db, reference);
            RunPrepared(db, QStringLiteral("PRAGMA user_version = %1").arg(reference.version));
        }
        RunPrepared(db, QStringLiteral("commit"));
    } catch (...) {
        rollbackQuietly(db);
        throw;
    }
}
