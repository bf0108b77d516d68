#pragma once

#include "busywait.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <memory>

class QProgressDialog;
class QWidget;

// The box of a database action that waits for another program holding the file:
// shown once the wait lasts a moment, with the time left and 取消. Until the wait is
// over the program's other windows keep still behind it: the box is modal, and they
// do not paint, so that nothing reads the database on their behalf meanwhile.
class WaitingBox
{
public:
    WaitingBox();
    ~WaitingBox();
    WaitingBox(const WaitingBox &) = delete;
    WaitingBox &operator=(const WaitingBox &) = delete;

    // A busy waiter (busywait.h): false once the clerk chose 取消.
    bool wait(int waitedMs);

private:
    // The wait is over: the box goes, the other windows paint again.
    void close();

    std::unique_ptr<QProgressDialog> m_box;
    QList<QPointer<QWidget>> m_stilled;
    // The waits of a statement come one after another; a pause ends them.
    QTimer m_over;
};

// The waiting box for the database statements run while it lives: a handler that
// catches DbError itself declares one at the start of its try block, so that the box
// is gone before the failure is told.
class WaitingForOthers
{
public:
    WaitingForOthers();
    WaitingForOthers(const WaitingForOthers &) = delete;
    WaitingForOthers &operator=(const WaitingForOthers &) = delete;

private:
    WaitingBox m_box;
    BusyWaiterScope m_scope;
};
