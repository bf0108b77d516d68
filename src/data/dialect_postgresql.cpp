#include "dialect.h"

#include "busywait.h"
#include "dberror.h"
#include "schema.h"
#include "sqlutil.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>
#include <libpq-fe.h>
#include <poll.h>

namespace {

std::atomic<bool> &writersTakeTurns()
{
    static std::atomic<bool> on{true};
    return on;
}

void runPlain(const QSqlDatabase &db, const QString &statement)
{
    // QPSQL cannot prepare transaction control: BEGIN and COMMIT run as they are.
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw DbError::fromSql(query.lastError());
}

// Run as written, not prepared: one round trip each time the turn is asked for.
bool tookTurn(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement) || !query.next())
        throw DbError::fromSql(query.lastError());
    return query.value(0).toBool();
}

class PostgreSQL final : public Dialect
{
public:
    Engine engine() const override { return Engine::PostgreSQL; }
    QString sum(const QString &expression) const override
    {
        return QStringLiteral("coalesce(sum(") + expression + QStringLiteral("), 0)");
    }
    QString greater(const QString &a, const QString &b) const override
    {
        return QStringLiteral("greatest(") + a + QStringLiteral(", ") + b + QLatin1Char(')');
    }
    QString holds(const QString &column) const override { return column + QStringLiteral(" is not distinct from ?"); }
    // No escape character, as SQLite's LIKE has none: a typed backslash is a backslash.
    // A number column is searched in its written form, as SQLite's LIKE does; the cast of
    // a text column is no cast at all and keeps its index.
    QString contains(const QString &column) const override
    {
        return QStringLiteral("cast(") + column + QStringLiteral(" as text) ilike ? escape ''");
    }
    QString indexed(const QString &column) const override { return column + QStringLiteral(" collate \"C\""); }
    // The range, in the database's collation, lets the two-column date indexes be read
    // from the period's first day in the list's order. The server would take the
    // pattern and the range for independent filters and expect a hundredth of the
    // period's rows, and so join and sort them all before the first chunk; behind
    // coalesce, which changes no row, it counts the pattern as keeping half.
    QString inPeriod(const QString &column) const override
    {
        return QStringLiteral("coalesce(") + contains(column) + QStringLiteral(", false) and ") + column
            + QStringLiteral(" >= ? and ") + column + QStringLiteral(" < ?");
    }
    QString daysBetween(const QString &from, const QString &to) const override
    {
        return QStringLiteral("(cast(") + to + QStringLiteral(" as date) - cast(") + from + QStringLiteral(" as date))");
    }
    QString isDate(const QString &column) const override { return QStringLiteral("是日期(") + column + QLatin1Char(')'); }
    QString pageCheck(bool) const override { return {}; }

    QString objectType() const override
    {
        return QStringLiteral("select case table_type when 'VIEW' then 'view' else 'table' end "
                              "from information_schema.tables where table_schema = current_schema() "
                              "and table_name = ?");
    }
    QString columnNames() const override
    {
        return QStringLiteral("select column_name from information_schema.columns "
                              "where table_schema = current_schema() and table_name = ? and column_name <> 'rowid' "
                              "order by ordinal_position");
    }
    // Every table carries "rowid" as its last column: the order rows were stored in,
    // which SQLite keeps by itself.
    bool isRowKey(const QString &column) const override { return column == QLatin1String("rowid"); }

    QVariant insert(const QSqlDatabase &db, const QString &statement, const QVariantList &values) const override
    {
        QSqlQuery query = RunPrepared(db, statement + QStringLiteral(" returning rowid"), values);
        return query.next() ? query.value(0) : QVariant();
    }
    void beginWrite(const QSqlDatabase &db) const override
    {
        runPlain(db, QStringLiteral("begin"));
        try {
            takeTurn(db);
        } catch (...) {
            QSqlQuery rollback(db);
            rollback.exec(QStringLiteral("rollback"));
            throw;
        }
    }
    void beginRead(const QSqlDatabase &db) const override
    {
        runPlain(db, QStringLiteral("begin transaction isolation level repeatable read read only"));
    }
    // One key for the shop: every writer waits for the one before it to commit or
    // roll back, as SQLite's writers do, and as long: a counter stuck inside its
    // transaction (a lost network holds it for as long as the server keeps the
    // session) makes the others say they are busy instead of hanging.
    void takeTurn(const QSqlDatabase &db) const override
    {
        if (!writersTakeTurns())
            return;
        const QString take = QStringLiteral("select pg_try_advisory_xact_lock(%1)").arg(DatabaseApplicationId);
        QElapsedTimer waited;
        waited.start();
        while (!tookTurn(db, take)) {
            if (!WaitOnce(int(waited.elapsed()), 1))
                // In the server's own words for a lock not had in time.
                throw DbError::fromSql(QSqlError(QStringLiteral("QPSQL: Unable to take the shop's turn"),
                                                 QStringLiteral("another counter holds the shop's turn"),
                                                 QSqlError::TransactionError, QStringLiteral("55P03")));
        }
    }
};

QString firstLine(const QString &text)
{
    QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (line.startsWith(QLatin1String("ERROR:")))
        line = line.mid(6).trimmed();
    return line;
}

}

const Dialect &PostgreSQLDialect()
{
    static const PostgreSQL dialect;
    return dialect;
}

void SetWritersTakeTurns(bool on)
{
    writersTakeTurns() = on;
}

namespace {

bool fromServer(const QSqlError &error)
{
    return error.driverText().startsWith(QLatin1String("QPSQL"));
}

// A connection that failed or broke carries no SQLSTATE: libpq's text tells it.
bool connectionLost(const QString &text)
{
    static const QStringList signs = {QStringLiteral("server closed the connection"), QStringLiteral("no connection to the server"),
                                      QStringLiteral("could not connect"), QStringLiteral("connection to server"),
                                      QStringLiteral("terminating connection"), QStringLiteral("could not send data"),
                                      QStringLiteral("could not receive data"), QStringLiteral("Connection refused")};
    for (const QString &sign : signs) {
        if (text.contains(sign, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}

int EngineCode(const QSqlError &error)
{
    const QString native = error.nativeErrorCode();
    if (!fromServer(error)) {
        bool ok = false;
        const int code = native.toInt(&ok);
        return ok ? code : DbCode::Error;
    }
    if (native.isEmpty())
        return connectionLost(error.databaseText()) || error.type() == QSqlError::ConnectionError ? DbCode::ServerGone
                                                                                                : DbCode::Error;
    if (native == QLatin1String("23505"))
        return DbCode::ConstraintUnique;
    if (native == QLatin1String("23502"))
        return DbCode::ConstraintNotNull;
    if (native == QLatin1String("23514"))
        return DbCode::ConstraintCheck;
    const QString kind = native.left(2);
    if (kind == QLatin1String("22") || kind == QLatin1String("23"))
        return DbCode::Constraint;
    if (native == QLatin1String("40001") || native == QLatin1String("40P01") || native == QLatin1String("55P03")
        || native == QLatin1String("57014"))
        return DbCode::Busy;
    if (native == QLatin1String("53100"))
        return DbCode::Full;
    if (native == QLatin1String("XX001") || native == QLatin1String("XX002"))
        return DbCode::Corrupt;
    if (kind == QLatin1String("08") || kind == QLatin1String("57"))
        return DbCode::ServerGone;
    // 28P01 a wrong password, 28000 a user unknown or a computer pg_hba.conf turns away.
    if (kind == QLatin1String("28"))
        return DbCode::ServerLoginRefused;
    if (native == QLatin1String("3D000"))
        return DbCode::ServerNoDatabase;
    if (native == QLatin1String("42501"))
        return DbCode::ServerRefused;
    if (kind == QLatin1String("53") || kind == QLatin1String("58"))
        return DbCode::IoError;
    return DbCode::Error;
}

QString EngineDetail(const QSqlError &error)
{
    if (!fromServer(error))
        return {};
    const QString text = error.databaseText();
    const QString native = error.nativeErrorCode();
    static const QRegularExpression key(QStringLiteral("Key \\(([^)]+)\\)="));
    static const QRegularExpression relation(QStringLiteral("relation \"([^\"]+)\""));
    static const QRegularExpression column(QStringLiteral("column \"([^\"]+)\""));
    static const QRegularExpression check(QStringLiteral("check constraint \"([^\"]+)\""));
    static const QRegularExpression unique(QStringLiteral("unique constraint \"([^\"]+)\""));
    const QString table = relation.match(text).captured(1);
    if (native == QLatin1String("23505"))
        return QStringLiteral("UNIQUE constraint failed: ") + unique.match(text).captured(1) + QLatin1Char('.')
            + key.match(text).captured(1).remove(QLatin1Char('"'));
    if (native == QLatin1String("23502"))
        return QStringLiteral("NOT NULL constraint failed: ") + table + QLatin1Char('.') + column.match(text).captured(1);
    if (native == QLatin1String("23514"))
        return QStringLiteral("CHECK constraint failed: ") + check.match(text).captured(1);
    if (native == QLatin1String("42P01") && !table.isEmpty())
        return QStringLiteral("no such table: ") + table;
    return firstLine(text);
}

namespace {

// The parameters as libpq reads them, the program's defaults added. A password is
// refused: written into the connection it would sit in chengyu.conf or on a command
// line; libpq reads it from ~/.pgpass or the service file instead.
QList<std::pair<QString, QString>> ServerParameters(const QString &name)
{
    char *failure = nullptr;
    PQconninfoOption *options = PQconninfoParse(name.toUtf8().constData(), &failure);
    if (!options) {
        const QString why = failure ? QString::fromUtf8(failure).trimmed() : QString();
        PQfreemem(failure);
        throw DbError(QStringLiteral("数据库连接的写法不正确：") + WithoutPassword(why, name), DbCode::CantOpen);
    }
    QList<std::pair<QString, QString>> parameters;
    bool password = false;
    for (const PQconninfoOption *option = options; option->keyword; ++option) {
        if (!option->val)
            continue;
        const QString key = QString::fromUtf8(option->keyword);
        if (key == QLatin1String("password"))
            password = password || *option->val;
        else
            parameters.append({key, QString::fromUtf8(option->val)});
    }
    PQconninfoFree(options);
    if (password)
        throw DbError(QStringLiteral("数据库连接中不能写密码，请把密码写入 ~/.pgpass 或连接服务文件"), DbCode::CantOpen);
    if (!name.contains(QLatin1String("connect_timeout")))
        parameters.append({QStringLiteral("connect_timeout"), QStringLiteral("10")});
    if (!name.contains(QLatin1String("application_name")))
        parameters.append({QStringLiteral("application_name"), QStringLiteral("chengyu")});
    return parameters;
}

QString Quoted(const QString &value)
{
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                   .replace(QLatin1Char('\''), QStringLiteral("\\'")) + QLatin1Char('\'');
}

}

void ConfigureServerConnection(QSqlDatabase &db, const QString &name)
{
    QStringList rest;
    for (const auto &[key, value] : ServerParameters(name)) {
        if (key == QLatin1String("host"))
            db.setHostName(value);
        else if (key == QLatin1String("port"))
            db.setPort(value.toInt());
        else if (key == QLatin1String("dbname"))
            db.setDatabaseName(value);
        else if (key == QLatin1String("user"))
            db.setUserName(value);
        else
            rest.append(key + QLatin1Char('=') + Quoted(value));
    }
    db.setConnectOptions(rest.join(QLatin1Char(';')));
}

QString ServerConnectionInfo(const QString &name)
{
    QStringList parts;
    for (const auto &[key, value] : ServerParameters(name))
        parts.append(key + QLatin1Char('=') + Quoted(value));
    return parts.join(QLatin1Char(' '));
}

QString WithoutPassword(const QString &text, const QString &name)
{
    static const QRegularExpression inUri(QStringLiteral("^\\s*postgres(?:ql)?://[^/?#:@]*:([^/?#]*)@"));
    static const QRegularExpression inQuery(QStringLiteral("[?&]password=([^&#]*)"));
    static const QRegularExpression inParameters(QStringLiteral("(?:^|\\s)password\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'|\\S+)"));
    QStringList secrets;
    for (const QRegularExpression *where : {&inUri, &inQuery, &inParameters}) {
        for (auto match = where->globalMatch(name); match.hasNext();) {
            const QString written = match.next().captured(1);
            secrets << written << QUrl::fromPercentEncoding(written.toUtf8());
            if (written.size() >= 2 && written.startsWith(QLatin1Char('\'')) && written.endsWith(QLatin1Char('\'')))
                secrets << written.mid(1, written.size() - 2);
        }
    }
    QString shown = text;
    for (const QString &secret : std::as_const(secrets)) {
        if (!secret.isEmpty())
            shown.replace(secret, QStringLiteral("******"));
    }
    return shown;
}

namespace {

// libpq told to be verbose puts the SQLSTATE after the severity ("FATAL:  28P01: password
// authentication failed …"), in whatever language the server speaks; the last attempt's
// counts. Every SQLSTATE has a digit, which tells it from a severity such as "FATAL".
QString stateOfRefusal(const QString &words)
{
    static const QRegularExpression state(QStringLiteral(":\\s+((?=[0-9A-Z]*[0-9])[0-9A-Z]{5}):\\s"));
    QString last;
    for (auto match = state.globalMatch(words); match.hasNext();)
        last = match.next().captured(1);
    return last;
}

// The SQLSTATE of a connection the server refuses, libpq set to tell it; empty when it
// gives none (no server answered).
QString refusalOnSecondTry(const QString &name)
{
    // A server that refused a moment ago answers again at once: the wait is short.
    const QByteArray parameters = (ServerConnectionInfo(name) + QStringLiteral(" connect_timeout=2")).toUtf8();
    PGconn *connection = PQconnectStart(parameters.constData());
    if (!connection)
        return {};
    PQsetErrorVerbosity(connection, PQERRORS_VERBOSE);
    const QDeadlineTimer deadline(2000);
    PostgresPollingStatusType state = PQstatus(connection) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    while (state == PGRES_POLLING_READING || state == PGRES_POLLING_WRITING) {
        pollfd socket{PQsocket(connection), short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (socket.fd < 0 || ::poll(&socket, 1, int(deadline.remainingTime())) <= 0)
            break;
        state = PQconnectPoll(connection);
    }
    QString refusal;
    // No password for the user in the password file: libpq gives up by itself, without a code.
    if (state == PGRES_POLLING_FAILED)
        refusal = PQconnectionNeedsPassword(connection) ? QStringLiteral("28P01")
                                                        : stateOfRefusal(QString::fromUtf8(PQerrorMessage(connection)));
    PQfinish(connection);
    return refusal;
}

}

QSqlError ServerOpenError(const QString &name, const QSqlError &failure)
{
    if (failure.type() != QSqlError::ConnectionError || !failure.nativeErrorCode().isEmpty())
        return failure;
    const QString state = refusalOnSecondTry(name);
    // Told apart only where the clerk has something else to do; any other refusal at the
    // door reads as a server that cannot be reached, as before.
    if (!state.startsWith(QLatin1String("28")) && state != QLatin1String("3D000"))
        return failure;
    return QSqlError(failure.driverText(), failure.databaseText(), failure.type(), state);
}

namespace {

PGconn *serverHandle(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

}

ServerSession ServerSessionOf(const QSqlDatabase &db)
{
    PGconn *connection = serverHandle(db);
    if (!connection || PQstatus(connection) != CONNECTION_OK)
        return ServerSession::Lost;
    if (PQtransactionStatus(connection) == PQTRANS_ACTIVE)
        return ServerSession::Reading;
    // Between statements the server sends nothing unasked; what has come is its notice
    // of going away, and then the end of the stream, which libpq reads as the loss.
    for (int read = 0; read < 3; ++read) {
        pollfd socket{PQsocket(connection), POLLIN, 0};
        if (poll(&socket, 1, 0) <= 0)
            break;
        if (!PQconsumeInput(connection))
            return ServerSession::Lost;
    }
    if (PQstatus(connection) != CONNECTION_OK)
        return ServerSession::Lost;
    switch (PQtransactionStatus(connection)) {
    case PQTRANS_IDLE: return ServerSession::Idle;
    case PQTRANS_ACTIVE: return ServerSession::Reading;
    case PQTRANS_INTRANS: case PQTRANS_INERROR: return ServerSession::InTransaction;
    case PQTRANS_UNKNOWN: break;
    }
    return ServerSession::Lost;
}
