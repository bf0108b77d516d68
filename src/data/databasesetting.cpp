/*
 * Finds out where a shop's database is, tries one out, and reads or replaces the Database= line of
 * a settings file. IsServerDatabase() splits the work: a server's text goes through libpq and a
 * Connection, a file is checked by its path. The tests turn a DbError into an outcome, while
 * PlaceOfDatabase() and StoreDatabaseSetting() let it reach the caller. Reading and storing
 * recognise a Database= line by the same rule, and must go on doing so.
 */
#include "databasesetting.h"

#include "dberror.h"
#include "module1.h"
#include "programconfig.h"
#include "reasons.h"
#include "schema.h"
#include "sqlutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <optional>

namespace {

const QString Key = QStringLiteral("Database");

// The parameters libpq reads from a URI or key=value text; nullopt when it cannot read them.
std::optional<QMap<QString, QString>> serverParameters(const QString &name, QString *why)
{
    // PQconninfoParse() allocates both the message and the list, and libpq has to free them:
    // PQfreemem() the message, PQconninfoFree() the list. The message can be null when memory runs
    // out, hence the test below.
    char *failure = nullptr;
    PQconninfoOption *options = PQconninfoParse(name.toUtf8().constData(), &failure);
    if (!options) {
        *why = failure ? QString::fromUtf8(failure).trimmed() : QString();
        PQfreemem(failure);
        return std::nullopt;
    }
    QMap<QString, QString> parameters;
    for (const PQconninfoOption *option = options; option->keyword; ++option) {
        // The parse fills in no defaults, so a keyword that was not written has a null val and
        // stays out of the map.
        if (option->val)
            parameters.insert(QString::fromUtf8(option->keyword), QString::fromUtf8(option->val));
    }
    PQconninfoFree(options);
    return parameters;
}

// Sees only a password written in the text itself, not one libpq would take from its password file
// or environment. Text libpq cannot parse, such as a plain file path, counts as having none.
bool hasPassword(const QString &database)
{
    QString why;
    const auto parameters = serverParameters(database, &why);
    return parameters && !parameters->value(QStringLiteral("password")).isEmpty();
}

PGconn *serverHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    // The data is read as a pointer to a PGconn pointer, so the type name is checked before the
    // cast; another driver's handle gives null.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

ConnectionTest failedWith(const DbError &error)
{
    return {ConnectionOutcome::Failed, error.detail().isEmpty() ? error.description() : error.detail(),
            error.description()};
}

bool holdsOurTables(const QSqlDatabase &db)
{
    const Dialect &dialect = DialectOf(db);
    for (const QString &table : SchemaTables()) {
        QSqlQuery type = RunPrepared(db, dialect.objectType(), {table});
        if (!type.next() || type.value(0).toString() != QLatin1String("table"))
            return false;
    }
    return true;
}

ConnectionTest testServer(const QString &database)
{
    QString why;
    // Parsed before connecting, so badly written text gets its own outcome. The message may quote
    // the text, so it passes through WithoutPassword() first.
    if (!serverParameters(database, &why))
        return {ConnectionOutcome::BadParameters, WithoutPassword(why, database), {}};
    if (hasPassword(database))
        return {ConnectionOutcome::PasswordWritten, {}, {}};
    try {
        Connection connection(database);
        if (!holdsOurTables(connection.database()))
            return {ConnectionOutcome::NotOurs, {}, {}};
        return {ConnectionOutcome::Connected, {}, {}};
    } catch (const DbError &error) {
        return failedWith(error);
    }
}

ConnectionTest testFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {ConnectionOutcome::FileMissing, path, {}};
    try {
        return {IsOurDatabaseFile(path) ? ConnectionOutcome::Connected : ConnectionOutcome::NotOurs, {}, {}};
    } catch (const DbError &error) {
        return failedWith(error);
    }
}

}

DatabasePlace PlaceOfDatabase(const QString &database)
{
    DatabasePlace place;
    if (!IsServerDatabase(database)) {
        place.file = database;
        return place;
    }
    place.engine = Engine::PostgreSQL;
    Connection connection(database);
    PGconn *pg = serverHandle(connection.database());
    if (!pg)
        throw DbError(QStringLiteral("数据库连接不是 PostgreSQL 的连接"), DbCode::Error);
    // These strings belong to the connection, so they are copied into QStrings while it is still
    // open.
    place.host = QString::fromUtf8(PQhost(pg));
    place.port = QString::fromUtf8(PQport(pg));
    place.name = QString::fromUtf8(PQdb(pg));
    place.user = QString::fromUtf8(PQuser(pg));
    return place;
}

ConnectionTest TestDatabase(const QString &database)
{
    return IsServerDatabase(database) ? testServer(database) : testFile(database);
}

QString DatabaseSettingFile(bool portable, const QString &executableFolder)
{
    if (portable)
        return QDir::cleanPath(executableFolder) + QStringLiteral("/chengyu.conf");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/chengyu.conf");
}

QString WrittenDatabaseSetting(const QString &file)
{
    QFile settings(file);
    if (!settings.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString value;
    while (!settings.atEnd()) {
        const QString line = QString::fromUtf8(settings.readLine()).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The first value that is not empty wins. The line is split at its first equals sign only,
        // so "Database = host=pg dbname=shop" gives "host=pg dbname=shop".
        if (!line.startsWith(QLatin1Char('#')) && equals > 0 && line.left(equals).trimmed() == Key
            && value.isEmpty())
            value = line.mid(equals + 1).trimmed();
    }
    return value;
}

QString DatabaseOfSetting(const QString &file, const QString &value)
{
    return IsServerDatabase(value) ? value : ConfigPath(file, value);
}

void StoreDatabaseSetting(const QString &file, const QString &value)
{
    // chengyu.conf is read by whoever can read the file: the password stays in libpq's files.
    if (hasPassword(value))
        throw DbError(QStringLiteral("数据库连接中不能写密码，请把密码写入 ~/.pgpass 或连接服务文件"), DbCode::CantOpen);
    // A line break would split the entry, and the rest would be read as a line of its own.
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        throw DbError(QStringLiteral("数据库连接不能分成几行"), DbCode::CantOpen);
    QStringList lines;
    QFile old(file);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly | QIODevice::Text))
            throw DbError(QStringLiteral("无法读取设置文件：") + file + QStringLiteral("（")
                              + ChineseSystemReason(old.errorString()) + QStringLiteral("）"),
                          DbCode::CantOpen, old.errorString());
        lines = QString::fromUtf8(old.readAll()).split(QLatin1Char('\n'));
        // Text ending in a newline splits into a last empty piece; kept, it would add a blank line
        // at each save.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    const QString entry = Key + QLatin1Char('=') + value;
    bool written = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1Char('#')) || equals <= 0 || line.left(equals).trimmed() != Key)
            continue;
        if (written) {
            // The first entry is rewritten, later ones go. Stepping back after the removal makes
            // the loop look at the line that moved into this place.
            lines.removeAt(i--);
        } else {
            lines[i] = entry;
            written = true;
        }
    }
    if (!written)
        lines.append(entry);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    const auto fail = [&](const QString &systemWords) {
        throw DbError(QStringLiteral("无法保存设置文件：") + file + QStringLiteral("（") + ChineseSystemReason(systemWords)
                          + QStringLiteral("）"),
                      DbCode::CantOpen, systemWords);
    };
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        fail(out.errorString());
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // QSaveFile writes to a temporary file and replaces the real one only here; an earlier write
    // error makes this fail too, and the old settings stay.
    if (!out.commit())
        fail(out.errorString());
}
