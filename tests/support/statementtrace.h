#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The statements the process runs on SQLite while a trace is alive, in the order they
// ran, each with its bound values written in (so that it can be run again, or asked
// for its plan, on its own). Every connection opened after the first trace began is
// followed, whichever code opened it: the windows' data sources included. Statements
// run by triggers are part of the statement that fired them. One trace at a time.
class StatementTrace
{
public:
    // One connection opened (sql empty) or one statement run on it.
    struct Event
    {
        const void *connection;
        QString sql;
    };

    StatementTrace();
    ~StatementTrace();
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    const QVector<Event> &events() const { return m_events; }
    QStringList statements() const;
    void clear() { m_events.clear(); }

private:
    friend struct StatementTraceAccess;
    QVector<Event> m_events;
};

// The connections the events run statements on that were open before the trace began,
// in the order first used: a replay opens one of its own for each before it starts.
QList<const void *> ConnectionsFromBefore(const QVector<StatementTrace::Event> &events);

// The lines of EXPLAIN QUERY PLAN for a statement on the database file.
QStringList QueryPlan(const QString &databasePath, const QString &statement);
