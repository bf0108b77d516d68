#pragma once

#include "statementtrace.h"

#include <QHash>
#include <QString>

struct sqlite3;

// The statements a window ran, run again bare on a twin of its database through the
// engine's own interface: one engine connection per connection the window used, each
// statement prepared, stepped to its end with every column read, and finalized. The
// twin receives the same writes in the same order, so it stays the window's database
// as it was before the window ran.
class BareTwin
{
public:
    explicit BareTwin(const QString &path);
    ~BareTwin();
    BareTwin(const BareTwin &) = delete;
    BareTwin &operator=(const BareTwin &) = delete;

    // Runs what the trace saw and gives the milliseconds it took. Connections the
    // window opened meanwhile are opened within that time; connections it opened
    // earlier are opened first, outside it. Throws std::runtime_error when a statement
    // fails: the twin would no longer be the window's database.
    double replay(const QVector<StatementTrace::Event> &events);

private:
    sqlite3 *open();

    QString m_path;
    QHash<const void *, sqlite3 *> m_connections;
};
