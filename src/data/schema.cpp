/*
 * Creates the shop's database and judges whether an existing one can be used. The bundled SQLite
 * script is the measure for files: creation runs it, and ProgramSchema runs it once in memory to
 * get the reference that admit compares a file with. Definitions are compared as tokens, so layout
 * and quoting do not count. New files are built beside their final path and renamed after the
 * commit, while a server database is filled in one transaction. The admission functions return a
 * refusal for the clerk, or an empty text when the file is accepted.
 */
#include "schema.h"

#include "besidefile.h"
#include "datasource.h"
#include "dberror.h"
#include "dialect.h"
#include "module1.h"
#include "passwords.h"
#include "reasons.h"
#include "session.h"
#include "sqlutil.h"
#include "upgrade.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <sqlite3.h>

namespace {

// The length is given because the signature has 16 bytes including its closing zero byte, which a
// plain C string would drop.
const QByteArray Magic("SQLite format 3", 16);

QByteArray schemaScript(const QString &name = QStringLiteral(":/schema.sql"))
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("程序缺少数据库结构文件"), DbCode::Error);
    return file.readAll();
}

// Folds a to z and nothing else, as SQLite does when it compares names; Chinese and accented
// letters stay as they are.
QString upperAscii(QString text)
{
    for (QChar &c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return text;
}

bool isWordCharacter(QChar c)
{
    // SQLite takes any character beyond ASCII as part of a name, so Chinese names need no quotes
    // and come out as one word.
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() > 127;
}

// The statement as the engine reads it: spaces, comments, letter case and the
// quoting of names do not count; a quoted name stays apart from a key word of the
// same spelling ("LEFT" is a name, LEFT a join), and a string from a name.
QStringList sqlTokens(const QString &sql)
{
    QStringList tokens;
    const qsizetype size = sql.size();
    qsizetype i = 0;
    // One spelling for names however they were quoted: disc, [Disc], `disc` and "DISC" all become
    // "DISC" in double quotes.
    const auto name = [](const QString &text) -> QString { return QLatin1Char('"') + upperAscii(text) + QLatin1Char('"'); };
    while (i < size) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = sql.indexOf(u'\n', i);
            // A comment that is never closed runs to the end of the text, here and in the block
            // form below.
            i = end < 0 ? size : end + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? size : end + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            QString text;
            qsizetype j = i + 1;
            while (j < size) {
                if (sql.at(j) == close) {
                    // A doubled quote stands for one quote inside the text, so "a""b" is the name
                    // a"b and does not end in the middle. Square brackets have no such escape.
                    if (close != u']' && j + 1 < size && sql.at(j + 1) == close) {
                        text += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += sql.at(j++);
            }
            // A string keeps its quotes and letter case, since 'a' and 'A' are different values;
            // the other three forms of quoting yield names.
            tokens.append(c == u'\'' ? sql.mid(i, j + 1 - i) : name(text));
            i = j + 1;
        } else if (isWordCharacter(c)) {
            qsizetype j = i;
            while (j < size && isWordCharacter(sql.at(j)))
                ++j;
            const QString word = upperAscii(sql.mid(i, j - i));
            const QByteArray utf8 = word.toUtf8();
            // Numbers and key words stay bare and other words become quoted names: in "create
            // table t", CREATE and TABLE stay bare and t becomes "T". The check takes a length in
            // bytes, hence the UTF-8 copy.
            const bool literal = c.isDigit() || sqlite3_keyword_check(utf8.constData(), int(utf8.size()));
            tokens.append(literal ? word : name(word));
            i = j;
        } else {
            tokens.append(QString(c));
            ++i;
        }
    }
    return tokens;
}

// Runs the schema script statement by statement on one connection, so that it can
// be part of the caller's transaction.
void runSchemaScript(const QSqlDatabase &db)
{
    QByteArray statement;
    for (const QByteArray &line : schemaScript().split('\n')) {
        statement += line + '\n';
        // Lines are collected until SQLite sees a complete statement, so the semicolons inside a
        // trigger body do not cut it short. Text is tested at line ends only, so a statement in
        // the script has to end its line; two on one line would go to a single exec.
        if (!sqlite3_complete(statement.constData()))
            continue;
        QSqlQuery query(db);
        if (!query.exec(QString::fromUtf8(statement)))
            throw DbError::fromSql(query.lastError());
        statement.clear();
    }
    // Comments and blank lines after the last statement yield no tokens. Anything else left over
    // is a statement that was never finished.
    if (!sqlTokens(QString::fromUtf8(statement)).isEmpty())
        throw DbError(QStringLiteral("数据库结构文件不完整"), DbCode::Error);
}

// The objects a schema is made of, as sqlite_master holds them in the order they were
// made. The engine's own (sqlite_sequence, the indexes of UNIQUE columns) follow from
// the tables.
QVector<SchemaObject> readSchema(const QSqlDatabase &db)
{
    QVector<SchemaObject> objects;
    QSqlQuery query = RunPrepared(db,
        QStringLiteral("select type, name, tbl_name, sql from sqlite_master "
                       "where sql is not null and name not like 'sqlite!_%' escape '!' "
                       "order by rowid"));
    while (query.next())
        objects.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                        query.value(3).toString()});
    // next() returns false at the end of the rows and on an error alike; without this check a read
    // that broke off would pass for a shorter schema.
    if (query.lastError().isValid())
        throw DbError::fromSql(query.lastError());
    return objects;
}

// The result points into the given vector and holds only as long as that vector is alive and
// unchanged. Type and name must both match, so a view does not stand in for a table of the same
// name.
const SchemaObject *find(const QVector<SchemaObject> &objects, const SchemaObject &wanted)
{
    for (const SchemaObject &object : objects) {
        if (object.type == wanted.type && upperAscii(object.name) == upperAscii(wanted.name))
            return &object;
    }
    return nullptr;
}

QString kindName(const QString &type)
{
    if (type == QLatin1String("table"))
        return QStringLiteral("表");
    if (type == QLatin1String("view"))
        return QStringLiteral("查询");
    if (type == QLatin1String("trigger"))
        return QStringLiteral("触发器");
    if (type == QLatin1String("index"))
        return QStringLiteral("索引");
    return type;
}

QString quotedName(const SchemaObject &object)
{
    return kindName(object.type) + QStringLiteral("“") + object.name + QStringLiteral("”");
}

// The first difference between the file's schema and the reference, or nothing. The
// definitions count as the engine reads them, not as they are spaced or quoted.
QString schemaDifference(const QVector<SchemaObject> &reference, const QVector<SchemaObject> &file)
{
    for (const SchemaObject &wanted : reference) {
        const SchemaObject *found = find(file, wanted);
        if (!found)
            return QStringLiteral("所选数据库缺少") + quotedName(wanted);
        // The owning table is compared as well as the definition, which ties an index or trigger
        // to the table it belongs to.
        if (upperAscii(found->table) != upperAscii(wanted.table) || sqlTokens(found->sql) != sqlTokens(wanted.sql))
            return QStringLiteral("所选数据库中的") + quotedName(wanted) + QStringLiteral("与本系统的定义不同");
    }
    // The first pass finds what is missing or changed but cannot see additions; this one looks
    // from the file's side for objects the reference lacks.
    for (const SchemaObject &extra : file) {
        if (!find(reference, extra))
            return QStringLiteral("所选数据库含有本系统没有的") + quotedName(extra);
    }
    return {};
}

SchemaReference buildReference()
{
    // The database lives only as long as this connection, so the version and the objects are
    // copied into the result before it closes.
    Connection memory(QStringLiteral(":memory:"));
    runSchemaScript(memory.database());
    return {RunScalar(memory.database(), QStringLiteral("PRAGMA user_version")).toInt(), readSchema(memory.database())};
}

QString readOnlyConnectionString(const QString &path)
{
    // Full encoding keeps a space, # or ? in the path from being read as part of the URI's syntax.
    // With mode=ro SQLite neither creates the file nor writes to it.
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro");
}

bool isEngineRefusal(const DbError &error)
{
    // Extended SQLite codes carry the primary code in their low byte, so 267 is judged as 11.
    const int primary = error.code() & 0xff;
    return primary == DbCode::NotADatabase || primary == 11;
}

}

const SchemaReference &ProgramSchema()
{
    // Built on the first call and shared from then on. If building throws, the static stays unset
    // and the next call tries again.
    static const SchemaReference reference = buildReference();
    return reference;
}

QStringList SchemaTables()
{
    return {QStringLiteral("管理员"), QStringLiteral("语言"), QStringLiteral("类别"), QStringLiteral("供货商"),
            QStringLiteral("会员类型"), QStringLiteral("碟片"), QStringLiteral("会员"), QStringLiteral("交易")};
}

namespace {

// On a server the database is made by its administrator; the shop's tables go into it
// in one transaction, and a database that holds them already is left alone.
void createOnServer(const QString &name, const std::function<void(DataSource &)> &fill)
{
    DataSource db;
    db.setConnectionString(name);
    if (RunPrepared(db.database(), PostgreSQLDialect().objectType(), {QStringLiteral("管理员")}).next())
        throw DbError(QStringLiteral("数据库中已有本系统的数据，不会覆盖：") + name, DbCode::CantOpen);
    // The tables and the caller's rows share this transaction; an exception from either one leaves
    // the commit unreached.
    db.beginTransaction();
    CreateServerSchema(db.database());
    fill(db);
    db.commit();
}

}

void CreateServerSchema(const QSqlDatabase &db)
{
    QSqlQuery script(db);
    // The whole script goes to the server as one text, without the splitting that runSchemaScript
    // does for SQLite.
    if (!script.exec(QString::fromUtf8(schemaScript(QStringLiteral(":/schema-pg.sql")))))
        throw DbError::fromSql(script.lastError());
}

// fill is called without a test here, so it must hold a function; an empty std::function would
// throw. CreateDatabaseFile wraps an optional one for this reason.
void CreateDatabase(const QString &database, const std::function<void(DataSource &)> &fill)
{
    if (IsServerDatabase(database)) {
        createOnServer(database, fill);
        return;
    }
    if (QFileInfo::exists(database))
        throw DbError(QStringLiteral("文件已存在，不会覆盖：") + database, DbCode::CantOpen);
    FileBeside file(database);
    {
        // The inner block closes the connection before the rename, so the file is not moved while
        // it is still open. If anything throws before that, nothing appears under the final name.
        DataSource db;
        db.setConnectionString(ConnectionStringFor(file.path()));
        db.beginTransaction();
        runSchemaScript(db.database());
        fill(db);
        db.commit();
    }
    file.renameTo(database);
}

void CreateDatabaseFile(const QString &path, const QString &adminName, const QString &adminPassword,
                        const std::function<void(DataSource &)> &fill)
{
    // A path already taken is refused before the password is hashed; CreateDatabase checks again
    // for itself.
    if (!IsServerDatabase(path) && QFileInfo::exists(path))
        throw DbError(QStringLiteral("文件已存在，不会覆盖：") + path, DbCode::CantOpen);
    const QString stored = HashPassword(adminPassword);
    // The administrator is inserted before the caller's rows and in the same transaction, so the
    // finished database has the account that admit later insists on.
    CreateDatabase(path, [&](DataSource &db) {
        RunPrepared(db.database(),
                    QStringLiteral("insert into 管理员 (编号, 管理帐号, 管理密码, 管理权限) values (1, ?, ?, ?)"),
                    {adminName, stored, RoleAdministrator});
        if (fill)
            fill(db);
    });
}

bool IsOurDatabaseFile(const QString &path)
{
    if (IsServerDatabase(path)) {
        Connection db(path);
        // For a table that does not exist to_regclass gives null, the description is then null
        // too, and the empty text fails the prefix test: the answer is no, not an error.
        return RunScalar(db.database(), QStringLiteral("select obj_description(to_regclass('管理员'), 'pg_class')"))
            .toString()
            .startsWith(QLatin1String("chengyu "));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法读取数据库文件：") + path + QStringLiteral("（")
                          + ChineseSystemReason(file.errorString()) + QStringLiteral("）"),
                      DbCode::CantOpen, file.errorString());
    // A file too short to hold the signature reads as fewer bytes and is turned down here as well,
    // before the engine opens it.
    if (file.read(Magic.size()) != Magic)
        return false;
    file.close();
    // Read-write, as every window opens it: a journal left by a crash is rolled back.
    Connection db(ConnectionStringFor(path));
    try {
        return RunScalar(db.database(), QStringLiteral("PRAGMA application_id")).toInt() == DatabaseApplicationId
            && RunPrepared(db.database(),
                QStringLiteral("select 1 from sqlite_master where type = 'table' and name = ?"),
                {QStringLiteral("管理员")})
                   .next();
    } catch (const DbError &error) {
        // A file the engine cannot take for a database is an answer, "not ours". Other failures
        // say nothing about whose file it is, so they go on to the caller.
        if (isEngineRefusal(error))
            return false;
        throw;
    }
}

namespace {

// What admit does with a file of an earlier schema version. Upgraded also makes it open the file
// for writing; Refused opens it read-only.
enum class Older { Refused, Upgraded };

QString admit(const QString &path, Older older)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取文件：") + path;
    const QByteArray head = file.read(100);
    file.close();
    // The SQLite header is 100 bytes long, so an empty or cut-off file stops here, before bytes 18
    // and 19 are looked at.
    if (head.size() < 100 || !head.startsWith(Magic))
        return QStringLiteral("所选文件不是数据库文件");
    // Bytes 18 and 19 of the header: 1 for the rollback journal, 2 for WAL. A WAL file
    // copied in would leave the database in WAL for good.
    if (head.at(18) != 1 || head.at(19) != 1)
        return QStringLiteral("所选数据库使用预写日志（WAL）模式，本系统只使用回滚日志模式的数据库");

    try {
        Connection connection(older == Older::Upgraded ? ConnectionStringFor(path) : readOnlyConnectionString(path));
        const QSqlDatabase db = connection.database();
        if (RunScalar(db, QStringLiteral("PRAGMA application_id")).toInt() != DatabaseApplicationId)
            return QStringLiteral("所选文件不是本系统的数据库");
        const SchemaReference &reference = ProgramSchema();
        const int version = RunScalar(db, QStringLiteral("PRAGMA user_version")).toInt();
        // If the program is at version 5, a file at 6 is refused in both modes, one at 4 is
        // refused or upgraded, and one at 5 goes straight on to the comparison.
        if (version > reference.version)
            return QStringLiteral("所选数据库来自本系统的较新版本（版本 %1），本程序只能使用版本 %2 及以前的数据库")
                .arg(version)
                .arg(reference.version);
        if (RunScalar(db, QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
            return QStringLiteral("所选数据库文件已损坏");
        if (version < reference.version) {
            if (older == Older::Refused)
                return QStringLiteral("所选数据库是本系统的旧版本（版本 %1），需要先升级").arg(version);
            // Caught apart from the outer handler, which would present the failed upgrade as a
            // file that cannot be read.
            try {
                UpgradeSchema(db);
            } catch (const DbError &error) {
                // A row the current rules refuse: the message names the table and the row.
                QString why = error.description();
                // The closing full stop goes, so the text ends without one like the fixed refusals
                // here.
                if (why.endsWith(QStringLiteral("。")))
                    why.chop(1);
                return why;
            }
        }
        // What an upgrade leaves in place that is not ours is found here too.
        const QString difference = schemaDifference(reference.objects, readSchema(db));
        if (!difference.isEmpty())
            return difference;
        const QString administrators = QStringLiteral("select count(*) from 管理员 where 管理权限 = ?");
        // A database without an administrator is refused even when its schema matches the
        // reference exactly.
        if (RunScalar(db, administrators, {RoleAdministrator}).toInt() == 0)
            return QStringLiteral("所选数据库中没有权限为“管理员”的帐户");
    } catch (const DbError &error) {
        return QStringLiteral("所选数据库文件无法读取：") + error.description();
    }
    return {};
}

}

QString CheckDatabaseFile(const QString &path)
{
    // Never changes the file: an older version is reported as needing an upgrade.
    return admit(path, Older::Refused);
}

QString AdmitDatabaseFile(const QString &path)
{
    // May change the file: an older version is upgraded in place before the schema comparison.
    return admit(path, Older::Upgraded);
}
