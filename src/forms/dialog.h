#pragma once

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;

// The base of every dialog window of the program. Esc presses the window's cancel
// button, when its description gives it one (setCancelButton), and does nothing in
// a window without: a stray Esc never closes a window and loses what was typed.
class Dialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    // The button that Esc presses; a disabled or hidden one is not pressed.
    void setCancelButton(QAbstractButton *button);
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<QAbstractButton> m_cancelButton;
};
