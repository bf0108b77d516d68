/*
 * Copies a shop from its SQLite file into a PostgreSQL database, and measures how many counter
 * actions per second several processes manage on one database. The copy reads through Qt's SQL
 * classes and writes through libpq, on the very connection Qt opened to the server. For the
 * measurement the program starts itself once per counter: each child reports over its output that
 * it is ready, waits for a line on its input, runs its cycles and answers with its exit code.
 * Failures travel as exceptions, which a child turns into a message and exit code 1.
 */
#include "engines.h"

#include "dberror.h"
#include "demo.h"
#include "membership.h"
#include "module1.h"
#include "rental.h"
#include "schema.h"
#include "today.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <iostream>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The handle still belongs to Qt's connection: callers must not finish it, and the connection must
// outlive its use. The variant stores the pointer itself, so its data is the address of a PGconn
// pointer; the type name is compared first because the cast would accept another driver's handle.
PGconn *serverHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        throw std::runtime_error(std::string("not a server connection: ") + handle.typeName());
    return *static_cast<PGconn *const *>(handle.constData());
}

// Takes over the result and clears it on both paths. The message can be read afterwards because it
// comes from the connection, not from the result.
void check(PGconn *pg, PGresult *result, ExecStatusType expected, const std::string &what)
{
    const bool ok = PQresultStatus(result) == expected;
    PQclear(result);
    if (!ok)
        throw std::runtime_error(what + ": " + PQerrorMessage(pg));
}

// A value in COPY's text form.
void appendField(QByteArray &line, const QVariant &value)
{
    // Null is a bare \N. A text that happens to read \N has its backslash doubled below, so the
    // two stay distinct.
    if (value.isNull()) {
        line.append("\\N");
        return;
    }
    // Escaping byte by byte cannot damage a multi-byte character, since all of its UTF-8 bytes are
    // above the ASCII range.
    for (const char c : value.toString().toUtf8()) {
        switch (c) {
        case '\\': line.append("\\\\"); break;
        case '\t': line.append("\\t"); break;
        case '\n': line.append("\\n"); break;
        case '\r': line.append("\\r"); break;
        default: line.append(c);
        }
    }
}

void copyTable(const QSqlDatabase &from, PGconn *to, const QString &table)
{
    QSqlQuery rows(from);
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("select * from \"") + table + QStringLiteral("\" order by rowid")))
        throw DbError::fromSql(rows.lastError());
    const QSqlRecord record = rows.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append(QLatin1Char('"') + record.fieldName(i) + QLatin1Char('"'));
    // Naming the columns ties each value to its column by name, so the two tables need not order
    // them alike.
    const QByteArray copy = (QStringLiteral("copy \"") + table + QStringLiteral("\" (") + columns.join(QLatin1Char(','))
                             + QStringLiteral(") from stdin"))
                                .toUtf8();
    check(to, PQexec(to, copy.constData()), PGRES_COPY_IN, "copy " + table.toStdString());
    QByteArray chunk;
    const auto flush = [&] {
        if (PQputCopyData(to, chunk.constData(), int(chunk.size())) != 1)
            throw std::runtime_error(std::string("copy data: ") + PQerrorMessage(to));
        chunk.clear();
    };
    while (rows.next()) {
        for (int i = 0; i < record.count(); ++i) {
            if (i > 0)
                chunk.append('\t');
            appendField(chunk, rows.value(i));
        }
        chunk.append('\n');
        // Tested only after a whole row, so a chunk passes 1,048,576 bytes by at most one row and
        // memory stays bounded however long the table is.
        if (chunk.size() > (1 << 20))
            flush();
    }
    flush();
    if (PQputCopyEnd(to, nullptr) != 1)
        throw std::runtime_error(std::string("copy end: ") + PQerrorMessage(to));
    // The outcome of the copy arrives only after its end: a row the server refuses can surface
    // here although its data was sent without error.
    check(to, PQgetResult(to), PGRES_COMMAND_OK, "copy " + table.toStdString());
}

QString firstValue(const QSqlDatabase &db, const QString &sql, int offset)
{
    QSqlQuery query(db);
    if (!query.exec(sql.arg(offset)))
        throw DbError::fromSql(query.lastError());
    if (!query.next())
        throw std::runtime_error("the shop has too few members or discs for the counters");
    return query.value(0).toString();
}

}

void CopyShopToServer(const QString &file, const QString &server)
{
    Connection source(ConnectionStringFor(file));
    Connection target(server);
    PGconn *pg = serverHandle(target.database());
    check(pg, PQexec(pg, "begin"), PGRES_COMMAND_OK, "begin");
    for (const QString &table : SchemaTables()) {
        if (table != QStringLiteral("管理员"))
            copyTable(source.database(), pg, table);
    }
    // Vacuum cannot run inside a transaction block, so the commit has to come first.
    check(pg, PQexec(pg, "commit"), PGRES_COMMAND_OK, "commit");
    // The planner's figures and the visibility map of the tables just filled, as a
    // server that has run a while has them from its autovacuum.
    check(pg, PQexec(pg, "vacuum (analyze)"), PGRES_COMMAND_OK, "vacuum");
}

double CountersThroughput(const QString &database, int counters, int cycles)
{
    // Destroying a QProcess kills a child that still runs, so an exception below leaves no clerk
    // behind.
    std::vector<std::unique_ptr<QProcess>> clerks;
    for (int i = 0; i < counters; ++i) {
        clerks.push_back(std::make_unique<QProcess>());
        clerks.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        clerks.back()->start(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--probe-clerk"), database, QString::number(i), QString::number(cycles)});
    }
    // Every clerk must be ready before the clock starts, which keeps process start and connecting
    // out of the figure.
    for (const auto &clerk : clerks) {
        if (!clerk->waitForReadyRead(60000) || clerk->readLine().trimmed() != "ready")
            throw std::runtime_error("a counter did not get ready");
    }
    QElapsedTimer timer;
    timer.start();
    for (const auto &clerk : clerks)
        clerk->write("go\n");
    for (const auto &clerk : clerks) {
        if (!clerk->waitForFinished(600000) || clerk->exitCode() != 0)
            throw std::runtime_error("a counter failed");
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // Three actions a cycle: 4 counters of 50 cycles make 600 actions, and 2 seconds give 300 per
    // second.
    return counters * cycles * 3 / seconds;
}

int ProbeClerk(const QString &database, int index, int cycles)
{
    try {
        Connection connection(ConnectionStringFor(database));
        const QSqlDatabase db = connection.database();
        // Each index skips that many rows, so index 2 takes the third match. All clerks choose
        // before any is told to go, so no clerk's writes can shift the rows another is counting.
        const QString member = firstValue(db, QStringLiteral("select 会员编号 from 会员查询 where 借阅数量 = 0 and 可借数量 > 0 "
                                                             "and 帐户余额 > 20 order by 会员编号 limit 1 offset %1"),
                                          index);
        const QString disc = firstValue(
            db, QStringLiteral("select 碟片编号 from 碟片 where 库存数量 > 1 order by 碟片编号 limit 1 offset %1"), index);
        const QDate day = DateFromText(DemoYearsLastDay()).addDays(1);
        std::printf("ready\n");
        // Output to a pipe is buffered; without the flush the parent would wait for "ready" until
        // its timeout.
        std::fflush(stdout);
        char go[8];
        if (!std::fgets(go, sizeof go, stdin))
            return 1;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            const Rental rental = RentDisc(db, member, disc, day);
            if (rental.outcome != Rental::Outcome::Rented)
                throw std::runtime_error("the rent was refused");
            // Giving the disc back in the same cycle lets the next one rent it again with the same
            // member.
            if (ReturnDisc(db, rental.transactionNumber, Money(), day).outcome != Return::Outcome::Returned)
                throw std::runtime_error("the return was refused");
            if (RechargeMember(db, member, Money::fromFen(1000), day).outcome != Recharge::Outcome::Stored)
                throw std::runtime_error("the recharge was refused");
        }
        return 0;
    } catch (const DbError &error) {
        std::cerr << "counter " << index << ": " << error.description().toStdString() << "\n";
    } catch (const std::exception &error) {
        std::cerr << "counter " << index << ": " << error.what() << "\n";
    }
    return 1;
}
