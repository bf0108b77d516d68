/*
 * Keeps the process-wide blocking switch and the steps shared by the opening templates: raising an
 * open window and dropping one whose load failed.
 */
#include "windowopener.h"

#include "errorpolicy.h"

namespace {
bool blocking = true;
}

void WindowOpener::SetBlocking(bool on)
{
    blocking = on;
}

bool WindowOpener::Blocking()
{
    return blocking;
}

void WindowOpener::BringToFront(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

// After false the caller's pointer is dangling.
bool WindowOpener::Loaded(QWidget *window)
{
    if (!LoadFailed(window))
        return true;
    delete window;
    return false;
}
