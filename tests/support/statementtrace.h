#pragma once

#include <QString>
#include <QVector>

// The statements the process runs on SQLite while a trace is alive, in the order they
// ran, each with its bound values written in (so that it can be run again, or asked
// for its plan, on its own). Every connection opened after the first trace began is
// followed, whichever code opened it: the windows' data sources included. Statements
// run by triggers are part of the statement that fired them. One trace at a time.
class StatementTrace
{
public:
    StatementTrace();
    ~StatementTrace();
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    const QVector<QString> &statements() const { return m_statements; }
    void clear() { m_statements.clear(); }

private:
    friend struct StatementTraceAccess;
    QVector<QString> m_statements;
};

// The lines of EXPLAIN QUERY PLAN for a statement on the database file.
QStringList QueryPlan(const QString &databasePath, const QString &statement);
