#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QEvent;
class QPushButton;
class QWidget;

// Sizes in the forms are given in twips (1/1440 inch).
int TwipsToPixels(const QWidget *widget, int twips);
void ResizeTwips(QWidget *window, int widthTwips, int heightTwips);
// A dialog of fixed size, with a close box and no minimise or maximise button; never
// smaller than its contents need.
void MakeFixedDialog(QWidget *window, int widthTwips, int heightTwips);
// top = (screen height - window height) / 2, left likewise.
void CentreOnScreen(QWidget *window);

// A press of Enter (either key) without Shift, Ctrl or Alt.
bool IsEnterKey(const QEvent *event);

// Presses the button as a key does: not when it is null, disabled or hidden.
void PressButton(QAbstractButton *button, const QWidget *window);

// Enter in a window: on a push button it presses that button, anywhere else the
// window's default button, and nothing in a window without one. A box that acts on
// Enter itself takes the key before the window sees it.
class EnterKeys : public QObject
{
public:
    explicit EnterKeys(QWidget *window);

    void setDefaultButton(QPushButton *button);
    // Watches the window and the push buttons it has now; only the default button
    // looks like one.
    void watch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QPointer<QPushButton> m_defaultButton;
};

// Tab passes over the window's read-only boxes: nothing can be typed there. A click
// still reaches them, to select and copy.
void SkipReadOnlyBoxesOnTab(QWidget *window);

// A child window of the main window is no dialog: this gives it the Enter of a dialog
// (Dialog::setDefaultButton), with its default button.
void SetDefaultButton(QWidget *window, QPushButton *button);

// Esc closes a child window of the main window, as its close box does.
void CloseOnEscape(QWidget *child);

// The program's look, set once at start: password boxes show "*" for each character,
// and no box takes a control character (textguard.h).
void ApplyHouseStyle();
