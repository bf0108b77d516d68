#include "busywait.h"

#include <QSqlDriver>
#include <QThread>
#include <QVariant>
#include <sqlite3.h>

namespace {

BusyWaiter &currentWaiter()
{
    static BusyWaiter waiter;
    return waiter;
}

bool waiterAtWork = false;

}

BusyWaiterScope::BusyWaiterScope(BusyWaiter waiter) : m_previous(std::move(currentWaiter()))
{
    currentWaiter() = std::move(waiter);
}

BusyWaiterScope::~BusyWaiterScope()
{
    currentWaiter() = std::move(m_previous);
}

BusyWait::BusyWait(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    // In place of the engine's own timeout: the same wait, told to the waiter.
    sqlite3_busy_handler(*static_cast<sqlite3 *const *>(handle.constData()), &BusyWait::onBusy, this);
}

int BusyWait::onBusy(void *wait, int count)
{
    auto *self = static_cast<BusyWait *>(wait);
    if (count == 0)
        self->m_started.start();
    return WaitOnce(int(self->m_started.elapsed()), 10) ? 1 : 0;
}

bool WaitOnce(int waitedMs, int idleMs)
{
    if (waitedMs >= BusyWaitMs)
        return false;
    if (currentWaiter() && !waiterAtWork) {
        // The waiter lets the program run meanwhile; a statement of that run waits
        // on its own, without the waiter.
        struct AtWork
        {
            AtWork() { waiterAtWork = true; }
            ~AtWork() { waiterAtWork = false; }
        } atWork;
        const BusyWaiter waiter = currentWaiter();
        return waiter(waitedMs);
    }
    QThread::msleep(idleMs);
    return true;
}
