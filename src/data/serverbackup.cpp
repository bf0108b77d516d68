#include "serverbackup.h"

#include "besidefile.h"
#include "dberror.h"
#include "dbfile.h"
#include "dialect.h"
#include "module1.h"
#include "savetarget.h"
#include "schema.h"
#include "session.h"
#include "sqlutil.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <libpq-fe.h>
#include <memory>

void BackupServerDatabase(const QString &database, const QString &to)
{
    if (QFileInfo::exists(to) && !QFileInfo(to).isFile())
        throw DbError(QStringLiteral("备份位置不是普通文件：") + to, DbCode::CantOpen);
    const QString refusal = SaveTargetRefusal(to);
    if (!refusal.isEmpty())
        throw DbError(QStringLiteral("不能备份到这里：") + refusal, DbCode::CantOpen);
    const QString connection = ServerConnectionInfo(database);
    FileBeside copy(to);
    QProcess dump;
    dump.setProcessChannelMode(QProcess::SeparateChannels);
    // --no-password: a missing ~/.pgpass entry fails at once instead of waiting on a prompt.
    dump.start(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                                           QStringLiteral("--file=") + copy.path(),
                                           QStringLiteral("--dbname=") + connection});
    if (!dump.waitForStarted())
        throw DbError(QStringLiteral("备份失败：无法运行 pg_dump"), DbCode::CantOpen, dump.errorString());
    dump.waitForFinished(-1);
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0)
        throw DbError(QStringLiteral("备份失败：pg_dump 没有完成"), DbCode::IoError,
                      QString::fromLocal8Bit(dump.readAllStandardError()).trimmed());
    copy.renameOver(to);
}

namespace {

// The schemas a restore works in. Each lives only inside the restore's transaction.
const QString FreshSchema = QStringLiteral("chengyu_restored");
const QString ReplacedSchema = QStringLiteral("chengyu_replaced");

// A statement that takes no values: QPSQL prepares only what can be prepared, and a
// definition cannot.
void runDefinition(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw DbError::fromSql(query.lastError());
}

// Why a dump may not replace the shop, for the clerk. Thrown inside the restore so
// that everything begun (a copy of rows, the transaction) is ended on the way out.
struct Refusal
{
    QString text;
};

struct ToolRun
{
    bool ok = false;
    QByteArray output;
    QString errors;
};

ToolRun runRestoreTool(const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    tool.start(QStringLiteral("pg_restore"), arguments);
    if (!tool.waitForStarted())
        throw DbError(QStringLiteral("还原失败：无法运行 pg_restore（需要安装 postgresql-client）"), DbCode::CantOpen,
                      tool.errorString());
    tool.waitForFinished(-1);
    ToolRun run;
    run.ok = tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    run.output = tool.readAllStandardOutput();
    run.errors = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    return run;
}

// The entries of the dump's table of contents as pg_restore --list writes them, each
// "kind schema name owner", without the numbers before them.
QStringList tableOfContents(const QString &dump)
{
    const ToolRun list = runRestoreTool({QStringLiteral("--list"), dump});
    if (!list.ok) {
        if (list.errors.contains(QLatin1String("unsupported version")))
            throw Refusal{QStringLiteral("所选备份来自较新版本的 PostgreSQL，本机的 pg_restore 读不了")};
        throw Refusal{QStringLiteral("所选文件不是数据库备份")};
    }
    static const QRegularExpression numbered(QStringLiteral("^\\d+; \\d+ \\d+ (.+)$"));
    QStringList entries;
    for (const QByteArray &line : list.output.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.isEmpty() || text.startsWith(u';'))
            continue;
        const QRegularExpressionMatch match = numbered.match(text);
        entries.append(match.hasMatch() ? match.captured(1) : text);
    }
    return entries;
}

// What an entry of the table of contents is, for the clerk; one as the dump lists it
// ends with its owner.
QString entryName(const QString &entry, bool withOwner)
{
    static const QList<std::pair<QString, QString>> kinds = {
        {QStringLiteral("TABLE DATA "), QStringLiteral("表数据")}, {QStringLiteral("SEQUENCE SET "), QStringLiteral("序列值")},
        {QStringLiteral("FK CONSTRAINT "), QStringLiteral("外键")},  {QStringLiteral("TABLE "), QStringLiteral("表")},
        {QStringLiteral("VIEW "), QStringLiteral("查询")},           {QStringLiteral("SEQUENCE "), QStringLiteral("序列")},
        {QStringLiteral("FUNCTION "), QStringLiteral("函数")},       {QStringLiteral("INDEX "), QStringLiteral("索引")},
        {QStringLiteral("TRIGGER "), QStringLiteral("触发器")},      {QStringLiteral("CONSTRAINT "), QStringLiteral("约束")},
    };
    for (const auto &[kind, name] : kinds) {
        if (entry.startsWith(kind)) {
            // Past the kind and the schema; the owner is the last word.
            QString rest = entry.mid(kind.size()).section(u' ', 1);
            if (withOwner)
                rest = rest.section(u' ', 0, -2);
            return name + QStringLiteral("“") + rest + QStringLiteral("”");
        }
    }
    return QStringLiteral("“") + entry + QStringLiteral("”");
}

// One object the dump must (or may) list, as pg_restore --list writes it without the owner.
struct Expected
{
    QString entry;
    bool required = true;
    bool found = false;
};

// The objects of the fresh schema, as pg_dump lists the same objects of the schema
// `dumped`: the tables, views, sequences, functions, indexes, constraints, triggers and
// comments of our script, each table's rows and each sequence's value.
QList<Expected> expectedEntries(const QSqlDatabase &db, const QString &dumped)
{
    QSqlQuery query = RunPrepared(db, QStringLiteral(
        "with s as (select oid from pg_namespace where nspname = ?), "
        "r as (select c.oid, c.relname::text as name, c.relkind from pg_class c where c.relnamespace = (select oid from s)) "
        "select kind, tag from ("
        " select 1 as o, oid::bigint as n, 'TABLE' as kind, name as tag from r where relkind = 'r'"
        " union all select 2, oid, 'VIEW', name from r where relkind = 'v'"
        " union all select 3, oid, 'SEQUENCE', name from r where relkind = 'S'"
        " union all select 4, p.oid, 'FUNCTION', p.proname || '(' || oidvectortypes(p.proargtypes) || ')'"
        "  from pg_proc p where p.pronamespace = (select oid from s)"
        " union all select 5, oid, 'INDEX', name from r"
        "  where relkind = 'i' and not exists (select from pg_constraint k where k.conindid = r.oid)"
        " union all select 6, k.oid, case k.contype when 'f' then 'FK CONSTRAINT' else 'CONSTRAINT' end,"
        "  t.relname || ' ' || k.conname from pg_constraint k join pg_class t on t.oid = k.conrelid"
        "  where k.connamespace = (select oid from s) and k.contype in ('p', 'u', 'x', 'f')"
        " union all select 7, g.oid, 'TRIGGER', t.name || ' ' || g.tgname from pg_trigger g join r t on t.oid = g.tgrelid"
        "  where not g.tgisinternal"
        " union all select 8, t.oid, 'COMMENT', 'TABLE ' || quote_ident(t.name) from pg_description d join r t"
        "  on t.oid = d.objoid where d.classoid = 'pg_class'::regclass and d.objsubid = 0 and t.relkind = 'r'"
        " union all select 9, oid, 'TABLE DATA', name from r where relkind = 'r'"
        " union all select 10, oid, 'SEQUENCE SET', name from r where relkind = 'S'"
        ") e order by o, n"), {FreshSchema});
    QList<Expected> expected;
    while (query.next())
        expected.append({query.value(0).toString() + u' ' + dumped + u' ' + query.value(1).toString()});
    // What pg_dump adds of the database around the schema; not taken from the dump.
    QSqlQuery extensions = RunPrepared(db, QStringLiteral("select extname from pg_extension where extname <> 'plpgsql'"));
    while (extensions.next()) {
        expected.append({QStringLiteral("EXTENSION - ") + extensions.value(0).toString(), false});
        expected.append({QStringLiteral("COMMENT - EXTENSION ") + extensions.value(0).toString(), false});
    }
    expected.append({QStringLiteral("SCHEMA - ") + dumped, false});
    expected.append({QStringLiteral("COMMENT - SCHEMA ") + dumped, false});
    return expected;
}

// The schema the dump's tables were in.
QString dumpedSchema(const QStringList &entries)
{
    for (const QString &entry : entries) {
        if (entry.startsWith(QLatin1String("TABLE ")) && !entry.startsWith(QLatin1String("TABLE DATA ")))
            return entry.section(u' ', 1, 1);
    }
    return QStringLiteral("public");
}

// The dump lists exactly the objects of our schema. Grants (ACL) name no object of
// their own and are not restored.
void requireOurObjects(const QStringList &entries, QList<Expected> expected)
{
    QStringList extra;
    for (const QString &entry : entries) {
        if (entry.startsWith(QLatin1String("ACL ")))
            continue;
        Expected *match = nullptr;
        for (Expected &candidate : expected) {
            if (!candidate.found && (entry == candidate.entry || entry.startsWith(candidate.entry + u' '))
                && (!match || candidate.entry.size() > match->entry.size()))
                match = &candidate;
        }
        if (match)
            match->found = true;
        else
            extra.append(entry);
    }
    for (const Expected &wanted : expected) {
        if (wanted.required && !wanted.found)
            throw Refusal{QStringLiteral("所选备份缺少") + entryName(wanted.entry, false)};
    }
    if (!extra.isEmpty())
        throw Refusal{QStringLiteral("所选备份含有本系统没有的") + entryName(extra.first(), true)};
}

PGconn *serverHandle(const QSqlDatabase &db)
{
    // The driver names the type as it is declared, or as the compiler spells it.
    const QVariant handle = db.driver()->handle();
    const bool ours = qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0;
    PGconn *connection = ours ? *static_cast<PGconn *const *>(handle.constData()) : nullptr;
    if (!connection)
        throw DbError(QStringLiteral("还原失败：没有到服务器的连接"), DbCode::ServerGone);
    return connection;
}

DbError copyError(PGconn *connection, const PGresult *result)
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(connection)).trimmed();
    const DbError base = DbError::fromSql(QSqlError(QStringLiteral("QPSQL: Unable to copy"), message,
                                                    QSqlError::StatementError, QString::fromLatin1(state)));
    return DbError(QStringLiteral("还原失败：") + base.description(), base.code(), base.detail());
}

// The rows of one table, in COPY's text form, into the fresh schema. Abandoned unless
// finished, which fails the transaction.
class CopyIn
{
public:
    CopyIn(PGconn *connection, const QString &statement) : m_connection(connection)
    {
        PGresult *result = PQexec(m_connection, statement.toUtf8().constData());
        const bool started = PQresultStatus(result) == PGRES_COPY_IN;
        if (!started) {
            const DbError error = copyError(m_connection, result);
            PQclear(result);
            drain();
            throw error;
        }
        PQclear(result);
    }
    ~CopyIn()
    {
        if (m_open) {
            PQputCopyEnd(m_connection, "restore abandoned");
            drain();
        }
    }
    CopyIn(const CopyIn &) = delete;
    CopyIn &operator=(const CopyIn &) = delete;

    void put(const QByteArray &rows)
    {
        if (!rows.isEmpty() && PQputCopyData(m_connection, rows.constData(), int(rows.size())) != 1)
            throw copyError(m_connection, nullptr);
    }
    void finish()
    {
        m_open = false;
        if (PQputCopyEnd(m_connection, nullptr) != 1)
            throw copyError(m_connection, nullptr);
        PGresult *result = PQgetResult(m_connection);
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            const DbError error = copyError(m_connection, result);
            PQclear(result);
            drain();
            throw error;
        }
        PQclear(result);
        drain();
    }

private:
    void drain()
    {
        while (PGresult *rest = PQgetResult(m_connection))
            PQclear(rest);
    }

    PGconn *m_connection;
    bool m_open = true;
};

// One table of the fresh schema: the header pg_restore writes before its rows, and
// the statement that takes them.
struct TableCopy
{
    QString name;
    QString header;
    QString statement;
    bool loaded = false;
};

// The rows and counters of the dump's data as pg_restore writes them in `script`,
// into the fresh schema. Only the COPY blocks of our tables, with our columns in our
// order, and the values of our sequences are taken; nothing of the script is run.
void loadRows(const QSqlDatabase &db, const QString &script, const QString &dumped)
{
    QList<TableCopy> tables;
    QSqlQuery columns = RunPrepared(db, QStringLiteral(
        "select c.relname, quote_ident(?) || '.' || quote_ident(c.relname), "
        " string_agg(quote_ident(a.attname), ', ' order by a.attnum) "
        "from pg_class c join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped "
        " and a.attgenerated = '' "
        "where c.relnamespace = (select oid from pg_namespace where nspname = ?) and c.relkind = 'r' "
        "group by c.oid, c.relname order by c.oid"), {dumped, FreshSchema});
    while (columns.next()) {
        const QString list = QStringLiteral(" (") + columns.value(2).toString() + QStringLiteral(") FROM stdin;");
        tables.append({columns.value(0).toString(), QStringLiteral("COPY ") + columns.value(1).toString() + list,
                       QStringLiteral("COPY ") + QuoteIdentifier(FreshSchema) + u'.' + QuoteIdentifier(columns.value(0).toString())
                           + list});
    }
    QMap<QString, QString> sequences; // the name pg_dump gives, quoted as in its setval, → ours
    QSqlQuery names = RunPrepared(db, QStringLiteral(
        "select replace(quote_ident(?) || '.' || quote_ident(relname), '''', ''''''), quote_ident(?) || '.' || quote_ident(relname) "
        "from pg_class where relnamespace = (select oid from pg_namespace where nspname = ?) and relkind = 'S'"),
        {dumped, FreshSchema, FreshSchema});
    while (names.next())
        sequences.insert(names.value(0).toString(), names.value(1).toString());

    QFile file(script);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("还原失败：无法读取备份的数据"), DbCode::IoError, file.errorString());
    PGconn *connection = serverHandle(db);
    static const QRegularExpression setval(QStringLiteral("^SELECT pg_catalog\\.setval\\('(.*)', (-?\\d+), (true|false)\\);$"));
    static const QStringList passed = {QStringLiteral("--"), QStringLiteral("SET "), QStringLiteral("SELECT pg_catalog.set_config("),
                                       QStringLiteral("\\restrict "), QStringLiteral("\\unrestrict ")};
    std::unique_ptr<CopyIn> copy;
    QByteArray rows;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        const QByteArray bare = line.endsWith('\n') ? line.chopped(1) : line;
        if (copy) {
            if (bare == "\\.") {
                copy->put(rows);
                rows.clear();
                copy->finish();
                copy.reset();
            } else {
                rows += line;
                if (rows.size() >= 65536) {
                    copy->put(rows);
                    rows.clear();
                }
            }
            continue;
        }
        const QString text = QString::fromUtf8(bare);
        if (text.isEmpty() || std::any_of(passed.begin(), passed.end(), [&](const QString &start) { return text.startsWith(start); }))
            continue;
        if (text.startsWith(QLatin1String("COPY "))) {
            const auto table = std::find_if(tables.begin(), tables.end(), [&](const TableCopy &t) { return t.header == text; });
            if (table == tables.end() || table->loaded)
                throw Refusal{QStringLiteral("所选备份中的数据与本系统的表不符：") + text.section(u' ', 1, 1)};
            table->loaded = true;
            copy = std::make_unique<CopyIn>(connection, table->statement);
            continue;
        }
        const QRegularExpressionMatch value = setval.match(text);
        if (value.hasMatch() && sequences.contains(value.captured(1))) {
            RunPrepared(db, QStringLiteral("select setval(cast(? as regclass), ?, ?)"),
                        {sequences.value(value.captured(1)), value.captured(2).toLongLong(),
                         value.captured(3) == QLatin1String("true")});
            continue;
        }
        throw Refusal{QStringLiteral("所选备份含有本系统不认识的语句：") + text.left(60)};
    }
    if (copy)
        throw Refusal{QStringLiteral("所选备份不完整")};
    for (const TableCopy &table : tables) {
        if (!table.loaded)
            throw Refusal{QStringLiteral("所选备份缺少表“") + table.name + QStringLiteral("”的数据")};
    }
}

// The fresh schema's indexes that no constraint needs, taken away until the rows are
// in: each is then built once over all rows instead of row by row. Gives the
// statements that make them again, as the server writes them.
QStringList setIndexesAside(const QSqlDatabase &db)
{
    QSqlQuery indexes = RunPrepared(db, QStringLiteral(
        "select quote_ident(?) || '.' || quote_ident(c.relname), pg_get_indexdef(c.oid) from pg_class c "
        "where c.relnamespace = (select oid from pg_namespace where nspname = ?) and c.relkind = 'i' "
        "and not exists (select from pg_constraint k where k.conindid = c.oid) order by c.oid"),
        {FreshSchema, FreshSchema});
    QStringList names;
    QStringList definitions;
    while (indexes.next()) {
        names.append(indexes.value(0).toString());
        definitions.append(indexes.value(1).toString());
    }
    for (const QString &name : names)
        runDefinition(db, QStringLiteral("drop index ") + name);
    return definitions;
}

// The accounts of the shop replace those of the dump, so that no dump brought in can
// add an account or change a role; the account numbers go on past both.
void keepAccounts(const QSqlDatabase &db, const QString &live)
{
    const QString fresh = QuoteIdentifier(FreshSchema);
    const QString shop = QuoteIdentifier(live);
    RunPrepared(db, QStringLiteral("delete from ") + fresh + QStringLiteral(".管理员"));
    RunPrepared(db, QStringLiteral("insert into ") + fresh + QStringLiteral(".管理员 (编号, 管理帐号, 管理密码, 管理权限) "
                                                                        "select 编号, 管理帐号, 管理密码, 管理权限 from ")
                        + shop + QStringLiteral(".管理员 order by 编号"));
    const QString last = QStringLiteral("coalesce((select last_value from %1.管理员_编号 where is_called), 0)");
    RunPrepared(db, QStringLiteral("select setval(cast(? as regclass), n) from (select greatest(") + last.arg(fresh)
                        + QStringLiteral(", ") + last.arg(shop) + QStringLiteral(") as n) as highest where n > 0"),
                {QVariant(fresh + QStringLiteral(".管理员_编号"))});
}

// A dump of the shop in `folder`, named after the moment and the occasion
// ("Data20240315-142501还原前.dump"); a name taken gets "-2", "-3".
QString keepDatedDump(const QString &database, const QString &folder)
{
    const QString stem = folder + QStringLiteral("/Data") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
        + QStringLiteral("还原前");
    QString name = stem + QStringLiteral(".dump");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QStringLiteral("-%1.dump").arg(n);
    BackupServerDatabase(database, name);
    return name;
}

// The fresh schema takes the shop's name; the shop's schema goes, and the extensions
// kept in it (the trigram indexes' operators) move to the fresh one first.
void swapIn(const QSqlDatabase &db, const QString &live)
{
    QSqlQuery extensions = RunPrepared(db, QStringLiteral(
        "select extname from pg_extension where extnamespace = (select oid from pg_namespace where nspname = ?)"), {live});
    QStringList moved;
    while (extensions.next())
        moved.append(extensions.value(0).toString());
    for (const QString &extension : moved)
        runDefinition(db, QStringLiteral("alter extension ") + QuoteIdentifier(extension) + QStringLiteral(" set schema ")
                            + QuoteIdentifier(FreshSchema));
    runDefinition(db, QStringLiteral("alter schema ") + QuoteIdentifier(live) + QStringLiteral(" rename to ")
                        + QuoteIdentifier(ReplacedSchema));
    runDefinition(db, QStringLiteral("alter schema ") + QuoteIdentifier(FreshSchema) + QStringLiteral(" rename to ")
                        + QuoteIdentifier(live));
    runDefinition(db, QStringLiteral("drop schema ") + QuoteIdentifier(ReplacedSchema) + QStringLiteral(" cascade"));
}

RestoreOutcome restore(const QString &from, const QString &database, const QString &keepFolder)
{
    // What is read is one private copy: the chosen file may change meanwhile.
    FileBeside chosen(keepFolder + QStringLiteral("/restore.dump"));
    CopyBytes(from, chosen.path());
    const QStringList entries = tableOfContents(chosen.path());
    if (!IsOurDatabaseFile(database))
        throw Refusal{QStringLiteral("当前数据库不是本系统的数据库")};

    Connection connection(database);
    const QSqlDatabase db = connection.database();
    // The shop's writer turn from the first statement to the commit: no counter stores
    // into the shop while it is kept and replaced.
    WriteTransaction transaction(db);
    const QString live = RunScalar(db, QStringLiteral("select current_schema()")).toString();
    runDefinition(db, QStringLiteral("create schema ") + QuoteIdentifier(FreshSchema));
    RunPrepared(db, QStringLiteral("select set_config('search_path', quote_ident(?) || ', ' || current_setting('search_path'), true)"),
                {FreshSchema});
    CreateServerSchema(db);
    const QString dumped = dumpedSchema(entries);
    requireOurObjects(entries, expectedEntries(db, dumped));

    FileBeside rows(keepFolder + QStringLiteral("/restore.sql"));
    const ToolRun extract = runRestoreTool({QStringLiteral("--data-only"), QStringLiteral("--file=") + rows.path(), chosen.path()});
    if (!extract.ok)
        throw DbError(QStringLiteral("还原失败：所选备份已损坏或不完整"), DbCode::Corrupt, extract.errors);
    const QStringList indexes = setIndexesAside(db);
    loadRows(db, rows.path(), dumped);
    for (const QString &index : indexes)
        runDefinition(db, index);
    const QString administrators = QStringLiteral("select count(*) from ") + QuoteIdentifier(FreshSchema)
        + QStringLiteral(".管理员 where 管理权限 = ?");
    if (RunScalar(db, administrators, {RoleAdministrator}).toInt() == 0)
        throw Refusal{QStringLiteral("所选备份中没有权限为“管理员”的帐户")};
    keepAccounts(db, live);

    RestoreOutcome outcome;
    outcome.keptCopy = keepDatedDump(database, keepFolder);
    swapIn(db, live);
    transaction.commit();
    return outcome;
}

}

RestoreOutcome RestoreServerDatabase(const QString &from, const QString &database, const QString &keepFolder)
{
    try {
        return restore(from, database, keepFolder);
    } catch (const Refusal &refusal) {
        RestoreOutcome outcome;
        outcome.refusal = refusal.text;
        return outcome;
    } catch (const DbError &error) {
        const QString failed = QStringLiteral("还原失败：");
        if (error.description().startsWith(failed))
            throw;
        throw DbError(failed + error.description(), error.code(), error.detail());
    }
}
