#pragma once

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <functional>

// How long a statement waits for another program (a backup tool, a scanner) that
// holds the database file before it fails as busy.
constexpr int BusyWaitMs = 5000;

// While a statement waits, the waiter is called again and again with the time waited
// so far; it returns false to stop waiting, and the statement then fails as busy.
// Without a waiter, and for a statement run while a waiter is at work (a window
// painting meanwhile), the statement just sleeps in between.
using BusyWaiter = std::function<bool(int waitedMs)>;

// The waiter of the statements run until the scope ends; the previous one after it.
class BusyWaiterScope
{
public:
    explicit BusyWaiterScope(BusyWaiter waiter);
    ~BusyWaiterScope();
    BusyWaiterScope(const BusyWaiterScope &) = delete;
    BusyWaiterScope &operator=(const BusyWaiterScope &) = delete;

private:
    BusyWaiter m_previous;
};

// One step of a wait for what another holds, waitedMs into it: the waiter is told, or,
// without one, the caller sleeps idleMs. False when the wait is to end: the time is up
// or the waiter stopped it.
bool WaitOnce(int waitedMs, int idleMs);

// The wait of one open connection, as long as the connection lives. On an engine
// that does not wait this way it does nothing.
class BusyWait
{
public:
    explicit BusyWait(const QSqlDatabase &db);
    BusyWait(const BusyWait &) = delete;
    BusyWait &operator=(const BusyWait &) = delete;

private:
    static int onBusy(void *wait, int count);
    QElapsedTimer m_started;
};
