#include "busywait.h"

#include <QSqlDriver>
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
    const qint64 waited = self->m_started.elapsed();
    if (waited >= BusyWaitMs)
        return 0;
    if (currentWaiter() && !waiterAtWork) {
        // The waiter lets the program run meanwhile; a statement of that run waits
        // on its own, without the waiter.
        struct AtWork
        {
            AtWork() { waiterAtWork = true; }
            ~AtWork() { waiterAtWork = false; }
        } atWork;
        const BusyWaiter waiter = currentWaiter();
        return waiter(int(waited)) ? 1 : 0;
    }
    sqlite3_sleep(10);
    return 1;
}
