#pragma once

#include "messagebox.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// A shop of its own for one test: a program folder whose path has spaces and
// Chinese characters, its database a copy of one made once per test program by the
// program's own schema code (with the first administrator "admin", password
// "secret"), the message boxes recorded and the program's end recorded instead of
// happening. The login values start empty and are emptied again at the end, and so
// does a day fixed with SetToday.
class TestShop
{
public:
    enum class Data { Empty, Demo };
    explicit TestShop(Data data = Data::Empty);
    ~TestShop();

    QString folder() const;
    // The file of a shop on SQLite.
    QString databasePath() const;
    // What opens the shop's database, on either engine.
    QString connectionString() const;
    // The shop's database as Database= or a tool's argument names it: the file, or the
    // server's database.
    QString database() const;

    // Runs a statement on the shop's database with bound values; fails the test
    // (QFAIL-like, by throwing) when it does not run.
    void exec(const QString &sql, const QVariantList &values = {}) const;
    // The first column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;
    // Each row's columns joined by "|".
    QStringList rows(const QString &sql, const QVariantList &values = {}) const;
    // From now on the engine refuses every one of `events` ("insert", "update",
    // "insert or update") of the table with the message, as a full disk would, on either
    // engine. The texts are the test's own.
    void refuse(const QString &events, const QString &table, const QString &message) const;
    // Ends what refuse() began.
    void allow(const QString &table) const;
    // The table is gone, as from a database the program did not make.
    void dropTable(const QString &table) const;
    // The shop's database is gone: the file removed, the server's database dropped.
    // Throws DbError when it cannot go.
    void removeDatabase();
    // A table of the test's own, its rows in storing order (rowid) on either engine.
    void createTable(const QString &name, const QString &columns) const;

    MessageRecorder messages;
    int programEnds = 0;

private:
    QTemporaryDir m_dir;
    QString m_folder;
    // The shop's database on the test cluster, when the tests run on a server.
    QString m_server;
    bool m_serverDropped = false;
};

// Every row of every table of a shop's database (a file or a server's), in storing
// order, each as "table|cell|cell…" with the cells as the program shows them.
QStringList EveryRowAsShown(const QString &database);

// Pieces of SQL for seeding many rows at once, in words either engine takes.
// The text "prefix" and the number of the expression, zero-padded to digits ("JY00000042").
QString NumberedText(const QString &prefix, const QString &number, int digits);
// The "yyyy-mm-dd" day that many days after the "yyyy-mm-dd" day.
QString DaysAfter(const QString &day, const QString &days);
// How the engine stores a value: "integer", "real", "text" or "null", as SQLite's
// typeof() names them.
QString StorageKind(const QString &column);
