#include "dialog.h"

#include "helpviewer.h"

#include <QKeyEvent>
#include <QPushButton>

void Dialog::setCancelButton(QAbstractButton *button)
{
    m_cancelButton = button;
}

void Dialog::setDefaultButton(QPushButton *button)
{
    m_enterKeys.setDefaultButton(button);
    button->setDefault(true);
}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject() the window on Esc, whatever its description says.
    if (event->matches(QKeySequence::Cancel)) {
        PressButton(m_cancelButton, this);
        event->accept();
        return;
    }
    // F1 shows this window's page of the help, modal or not.
    if (event->matches(QKeySequence::HelpContents)) {
        ShowHelp(this);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Before QDialog picks a default of its own when the window is shown.
void Dialog::showEvent(QShowEvent *event)
{
    m_enterKeys.watch();
    QDialog::showEvent(event);
}
