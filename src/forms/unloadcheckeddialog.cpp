/*
 * Asks Form_Unload before a dialog closes; the flag is raised for one closeEvent() only, so a
 * later close asks afresh.
 */
#include "unloadcheckeddialog.h"

#include <QCloseEvent>
#include <QScopedValueRollback>

void UnloadCheckedDialog::reject()
{
    if (m_unloadChecked || Form_Unload())
        Dialog::reject();
}

void UnloadCheckedDialog::closeEvent(QCloseEvent *event)
{
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    const QScopedValueRollback<bool> checked(m_unloadChecked, true);
    Dialog::closeEvent(event);
}
