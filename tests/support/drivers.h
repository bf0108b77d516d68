#pragma once

// Drives a window as a clerk does: finds its controls by object name, clicks, types,
// chooses in combo boxes, moves in grids and presses keys with the characters a real
// keyboard sends. A control that is missing, of another kind, or that a clerk could
// not use as asked (disabled, hidden, no such item) fails the running test function
// with the control's name: the failure is recorded and a ControlFailure ends the
// function (Qt Test has no other way out of a helper); the test program then goes on
// with the class's next function.

#include <QAnyStringView>
#include <QByteArray>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <stdexcept>

class QAbstractButton;
class QComboBox;

struct ControlFailure : std::runtime_error
{
    ControlFailure(const std::string &what, const char *testFunction)
        : std::runtime_error(what), function(testFunction ? testFunction : "")
    {
    }
    // The test function it ended.
    QByteArray function;
};

// Records the failure at the calling line of the test and throws ControlFailure.
[[noreturn]] void FailControl(const QString &message, const char *file, int line);

// The text a real keyboard sends with the key: Delete carries U+007F, Backspace
// U+0008, Enter "\r", Esc U+001B, Tab "\t"; letters and digits their character
// (Ctrl with a letter its control character); keys that type nothing, none.
QString KeyboardText(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Presses and releases the key on the widget (or on the focused widget when null),
// with the text of KeyboardText, as the windowing system delivers it.
void PressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Types the text into the widget, one character at a time: Latin-1 characters as key
// presses, other characters (Chinese) as the input method commits them. With a null
// widget each character goes to the widget focused at that moment, as a keyboard or a
// barcode scanner types.
void TypeText(QWidget *widget, const QString &text);

class Driver
{
public:
    explicit Driver(QWidget &window) : m_window(window) {}

    QWidget &window() const { return m_window; }

    // The window's control (or menu item) of that name and kind.
    template <class T = QWidget>
    T *find(QAnyStringView name, const char *file = __builtin_FILE(), int line = __builtin_LINE()) const
    {
        QObject *control = findObject(name, file, line);
        T *typed = qobject_cast<T *>(control);
        if (!typed)
            FailControl(describe(name) + QStringLiteral(" is a ") + QString::fromLatin1(control->metaObject()->className())
                            + QStringLiteral(", not a ") + QString::fromLatin1(T::staticMetaObject.className()),
                        file, line);
        return typed;
    }

    // A mouse click on an enabled, shown button (push, check or option button).
    void click(QAnyStringView name, const char *file = __builtin_FILE(), int line = __builtin_LINE()) const;
    // Types at the cursor of an enabled, shown box (line edit or editable combo box).
    void type(QAnyStringView name, const QString &text, const char *file = __builtin_FILE(),
              int line = __builtin_LINE()) const;
    // Selects all the box holds (Ctrl+A), deletes it and types the text.
    void retype(QAnyStringView name, const QString &text, const char *file = __builtin_FILE(),
                int line = __builtin_LINE()) const;
    // Chooses the item of that text in a combo box with the arrow keys, as the clerk
    // picks it from the closed list.
    void choose(QAnyStringView name, const QString &item, const char *file = __builtin_FILE(),
                int line = __builtin_LINE()) const;
    // A mouse click on a row of a grid (its first shown column), with Ctrl or Shift
    // held to select more rows.
    void clickRow(QAnyStringView name, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const char *file = __builtin_FILE(), int line = __builtin_LINE()) const;
    // Chooses an enabled menu item (or toolbar action) by its name.
    void trigger(QAnyStringView name, const char *file = __builtin_FILE(), int line = __builtin_LINE()) const;
    // Presses a key on the control, with the text a real keyboard sends.
    void press(QAnyStringView name, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const char *file = __builtin_FILE(), int line = __builtin_LINE()) const;

    // The object names of the window's controls that a clerk can use now (enabled,
    // not hidden, taking the focus), sorted.
    QStringList enabledControls() const;

private:
    QObject *findObject(QAnyStringView name, const char *file, int line) const;
    QWidget *usable(QAnyStringView name, const char *file, int line) const;
    QString describe(QAnyStringView name) const;

    QWidget &m_window;
};
