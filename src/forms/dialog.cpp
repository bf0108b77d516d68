#include "dialog.h"

#include "helpviewer.h"

#include "messagebox.h"

#include <QKeyEvent>
#include <QPushButton>

void Dialog::setCancelButton(QAbstractButton *button, std::function<bool()> typedWork)
{
    m_cancelButton = button;
    m_typedWork = std::move(typedWork);
}

void Dialog::setEscapeCloses()
{
    m_escapeCloses = true;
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
        event->accept();
        if (m_escapeCloses) {
            close();
            return;
        }
        if (!m_cancelButton || !m_cancelButton->isEnabled())
            return;
        if (m_typedWork && m_typedWork()
            && MessageBox::warning(this, QString(), QStringLiteral("输入的内容还没有保存，确定要关闭吗？"),
                                   MessageBox::Buttons::YesNoDefaultNo)
                   != MessageBox::Answer::Yes)
            return;
        PressButton(m_cancelButton, this);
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
    SkipReadOnlyBoxesOnTab(this);
    QDialog::showEvent(event);
}
