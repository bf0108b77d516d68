#pragma once

#include "windowopener.h"

#include <QObject>
#include <QString>

// A query window's "修改": its modify window opens modal on the record with this
// number, and each time it stores that record (its signal RecordStored) the query
// window's `stored` runs. A modify window that is open already (opened from the main
// window's menu, beside it) is brought forward in its own mode instead: that window
// must never write the row it shows into the query window's row. Returns the window
// opened, while it is open (only when not blocking), else null.
template <class ModifyWindow, class QueryWindow>
ModifyWindow *OpenModifyFromQuery(QueryWindow *query, const QString &number, void (QueryWindow::*stored)())
{
    if (ModifyWindow *open = WindowOpener::Instance<ModifyWindow>()) {
        WindowOpener::BringToFront(open);
        return nullptr;
    }
    auto *window = new ModifyWindow(query, number);
    QObject::connect(window, &ModifyWindow::RecordStored, query, stored);
    return WindowOpener::ShowModal(window);
}
