#include "dialog.h"

#include <QAbstractButton>
#include <QKeyEvent>

void Dialog::setCancelButton(QAbstractButton *button)
{
    m_cancelButton = button;
}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject() the window on Esc, whatever its description says.
    if (event->matches(QKeySequence::Cancel)) {
        if (m_cancelButton && m_cancelButton->isEnabled() && m_cancelButton->isVisibleTo(this))
            m_cancelButton->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
