#pragma once

#include "forms.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QPushButton;
class QShowEvent;

// The base of every dialog window of the program. Esc presses the window's cancel
// button (setCancelButton) or closes the window (setEscapeCloses), and does nothing
// in a window without; where typed work would be lost it asks first.
// Enter presses the push button it is pressed on, elsewhere the window's default
// button, when its description gives it one (setDefaultButton), and else nothing: Qt
// would make the first button of the window its default, and a stray Enter in a box
// or a grid would press a button the clerk never meant. F1 shows the window's page of
// the help.
class Dialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    // The button that Esc presses; a disabled or hidden one is not pressed. While
    // typedWork() holds, Esc first asks whether to give up what was typed (否 keeps it).
    void setCancelButton(QAbstractButton *button, std::function<bool()> typedWork = {});
    // Esc closes the window, as its close box does: for a window without a button
    // that closes it.
    void setEscapeCloses();
    // The button that Enter presses; a disabled or hidden one is not pressed.
    void setDefaultButton(QPushButton *button);
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<QAbstractButton> m_cancelButton;
    std::function<bool()> m_typedWork;
    bool m_escapeCloses = false;
    EnterKeys m_enterKeys{this};
};
