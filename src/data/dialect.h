#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The engines a shop can run on: one file on one computer, or a server that several
// counters share.
enum class Engine { SQLite, PostgreSQL };

// True when the text names a database on a server: a libpq URI
// ("postgresql://user@host/shop") or key=value parameters ("service=shop").
// Anything else is a file path.
bool IsServerDatabase(const QString &name);

// What the engines say differently, once for each. Statements are built from these
// pieces, so neither a window nor a counter action asks which engine runs.
class Dialect
{
public:
    virtual ~Dialect() = default;
    virtual Engine engine() const = 0;

    // The sum of a money or count column over the rows, 0 when there are none.
    virtual QString sum(const QString &expression) const = 0;
    // The greater of two values.
    virtual QString greater(const QString &a, const QString &b) const = 0;
    // "column holds the bound value", NULL equal to NULL.
    virtual QString holds(const QString &column) const = 0;
    // "column contains the bound pattern", letter case ignored as the searches want.
    virtual QString contains(const QString &column) const = 0;
    // A text column compared and ordered as its index orders it.
    virtual QString indexed(const QString &column) const = 0;
    // Whole days from one "yyyy-mm-dd" date to another (either may be a bound "?").
    virtual QString daysBetween(const QString &from, const QString &to) const = 0;
    // True where the text is a real day written "yyyy-mm-dd".
    virtual QString isDate(const QString &column) const = 0;
    // The engine's check of its own pages, rows "ok" when sound; empty where the engine
    // keeps them itself (a server).
    virtual QString pageCheck(bool full) const = 0;

    // The type ("table" or "view") of a table or view of the shop, one row or none.
    virtual QString objectType() const = 0;
    // The columns of a table or view in their order, the engine's own row key left out.
    virtual QString columnNames() const = 0;
    // True for a column a select * shows that is the engine's row key, not the shop's.
    virtual bool isRowKey(const QString &column) const = 0;

    // Runs an insert and gives the key ("rowid") of the row it stored. Throws DbError.
    virtual QVariant insert(const QSqlDatabase &db, const QString &statement, const QVariantList &values) const = 0;
    // Begins a transaction that writes: it waits its turn behind every other writer of
    // the shop, so what it reads to decide cannot change before it stores. Throws DbError.
    virtual void beginWrite(const QSqlDatabase &db) const = 0;
    // Inside a transaction begun otherwise, waits the same turn before its first write.
    virtual void takeTurn(const QSqlDatabase &db) const = 0;
    // Begins a transaction that only reads and sees one moment of the shop throughout.
    virtual void beginRead(const QSqlDatabase &db) const = 0;
};

// A failure as one of the SQLite result codes that DbError speaks: SQLite's own, or a
// PostgreSQL SQLSTATE (five characters) mapped to its SQLite counterpart.
int EngineCode(const QSqlError &error);
// What a server failure broke, in the words SQLite uses ("UNIQUE constraint failed:
// 语言.语言"), so that one reading of them tells the clerk; empty for other failures.
QString EngineDetail(const QSqlError &error);

// A QPSQL connection to the server `name` failed to open: the failure, with the SQLSTATE
// of a refused login (28P01, 28000) or of a missing database (3D000) as its native code,
// which QPSQL leaves out. libpq is asked once more, told to say its codes.
QSqlError ServerOpenError(const QString &name, const QSqlError &failure);
// The text with the password that the database's name carries replaced, for a message
// that may quote part of the name.
QString WithoutPassword(const QString &text, const QString &name);

// Sets up a QPSQL connection from a libpq URI or key=value parameters. A password in
// them is refused. Throws DbError.
void ConfigureServerConnection(QSqlDatabase &db, const QString &name);
// The same parameters as one libpq connection string, for the server's own tools.
// Throws DbError.
QString ServerConnectionInfo(const QString &name);

// Where an open server connection stands between two statements. Asks the server
// nothing: it reads only what has already arrived, where a server that went away has
// left its farewell or the end of the stream.
enum class ServerSession { Idle, InTransaction, Reading, Lost };
ServerSession ServerSessionOf(const QSqlDatabase &db);

const Dialect &DialectOf(const QSqlDatabase &db);
const Dialect &SQLiteDialect();
const Dialect &PostgreSQLDialect();

// Test seam: with false, writers on a server no longer take turns, so that a test can
// show what the turns prevent.
void SetWritersTakeTurns(bool on);
