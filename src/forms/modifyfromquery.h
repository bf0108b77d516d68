#pragma once

#include "session.h"
#include "windowopener.h"

// A query window's "修改": its modify window opens modal with ModifyFromQuery set,
// and then works on the query window's current row. A modify window that is open
// already (opened from the main window's menu, beside it) is brought forward in its
// own mode instead, and the flag is left alone: that window must never write the row
// it shows into the query window's row. Returns the window opened, while it is open
// (only when not blocking), else null.
template <class ModifyWindow>
ModifyWindow *OpenModifyFromQuery(QWidget *queryWindow)
{
    if (ModifyWindow *open = WindowOpener::Instance<ModifyWindow>()) {
        WindowOpener::BringToFront(open);
        return nullptr;
    }
    ModifyFromQuery = true;
    return WindowOpener::OpenModal<ModifyWindow>(queryWindow);
}
