#include "unloadcheckeddialog.h"

#include <QCloseEvent>
#include <QScopedValueRollback>

void UnloadCheckedDialog::reject()
{
    if (m_unloadChecked || Form_Unload())
        QDialog::reject();
}

void UnloadCheckedDialog::closeEvent(QCloseEvent *event)
{
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    const QScopedValueRollback<bool> checked(m_unloadChecked, true);
    QDialog::closeEvent(event);
}
