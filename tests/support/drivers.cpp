/*
 * Turns object names into Qt events on a window's controls and reports which controls can be used.
 * A Driver action looks its control up, checks its state, and then sends mouse or key events
 * through Qt Test, so the widget's own handlers do the work. Keyboard actions end in PressKey or
 * TypeText, which also serve tests directly. A check that fails in Driver goes to FailControl,
 * which throws, so the steps after it can rely on what was checked. The file and line handed down
 * are those of the test's call.
 */
#include "drivers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <algorithm>

// qFail comes first because the throw leaves the helper at once. As this function never returns,
// callers use the pointer they have just tested without a second check.
void FailControl(const QString &message, const char *file, int line)
{
    const QByteArray text = message.toUtf8();
    QTest::qFail(text.constData(), file, line);
    throw ControlFailure(text.toStdString(), QTest::currentTestFunction());
}

// The named keys are settled before any modifier is looked at, so Ctrl+Delete still carries
// U+007F.
QString KeyboardText(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Delete: return QString(QChar(0x7f));
    case Qt::Key_Backspace: return QString(QChar(0x08));
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QString(QChar(0x1b));
    case Qt::Key_Tab: return QStringLiteral("\t");
    default: break;
    }
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    // Ctrl+A gives 0x41 - 0x41 + 1 = U+0001. This must precede the next test, which gives no text
    // for other keys held with Ctrl, Alt or Meta.
    if (letter && (modifiers & Qt::ControlModifier))
        return QString(QChar(int(key) - Qt::Key_A + 1));
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    // Letter key codes are the capitals' codes: Key_D without Shift gives 0x44 - 0x41 + 0x61 =
    // 0x64, "d".
    if (letter)
        return QString(QChar(modifiers & Qt::ShiftModifier ? int(key) : int(key) - Qt::Key_A + 'a'));
    // In this range Qt's key codes equal ASCII. Shift changes nothing here: Key_1 gives "1" either
    // way, and "!" is asked for as Key_Exclam.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return QString(QChar(int(key)));
    return {};
}

void PressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::sendKeyEvent(QTest::Click, widget, key, KeyboardText(key, modifiers), modifiers);
}

void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Looked up anew for each character, since the handler of the one before may have moved
        // the focus.
        QWidget *target = widget ? widget : QApplication::focusWidget();
        if (!target)
            QFAIL("no widget has the focus to type into");
        // "é" (U+00E9) goes as a key press, "中" (U+4E2D) as an input method commit.
        if (c.unicode() < 0x100 && c.isPrint()) {
            // The case travels in the text alone: "A" is sent as Key_A with the text "A" and no
            // Shift.
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(QTest::asciiToKey(char(c.unicode()))), QString(c),
                                Qt::NoModifier);
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(target, &commit);
    }
}

QString Driver::describe(QAnyStringView name) const
{
    return QString::fromLatin1(m_window.metaObject()->className()) + QLatin1Char('.') + name.toString();
}

// Searches all descendants as plain QObjects, so menu actions are found as well as widgets. The
// kind is checked later in find, which lets a wrong kind and a missing name give different
// messages. Never returns null.
QObject *Driver::findObject(QAnyStringView name, const char *file, int line) const
{
    QObject *control = m_window.findChild<QObject *>(name.toString());
    if (!control)
        FailControl(QStringLiteral("no control ") + describe(name), file, line);
    return control;
}

// isVisibleTo asks whether the control would show if the window did, so the window itself may
// still be unshown. A hidden or disabled parent inside the window counts against the control too.
QWidget *Driver::usable(QAnyStringView name, const char *file, int line) const
{
    auto *control = find<QWidget>(name, file, line);
    if (!control->isVisibleTo(&m_window))
        FailControl(describe(name) + QStringLiteral(" is hidden"), file, line);
    if (!control->isEnabled())
        FailControl(describe(name) + QStringLiteral(" is disabled"), file, line);
    return control;
}

void Driver::click(QAnyStringView name, const char *file, int line) const
{
    usable(name, file, line);
    auto *button = find<QAbstractButton>(name, file, line);
    // Check and option buttons take the click on their indicator.
    QPoint at = button->rect().center();
    // A check box stretched by its layout can have its centre beyond its label, where a click does
    // not count. With an indicator 13 wide, x becomes 13 / 2 + 1 = 7; y stays at the centre.
    if (qobject_cast<QCheckBox *>(button))
        at.setX(button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) / 2 + 1);
    else if (qobject_cast<QRadioButton *>(button))
        at.setX(button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) / 2 + 1);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

void Driver::type(QAnyStringView name, const QString &text, const char *file, int line) const
{
    QWidget *box = usable(name, file, line);
    auto *combo = qobject_cast<QComboBox *>(box);
    // A combo box that is not editable is refused because typed letters would pick items in it
    // instead of entering text.
    if (!qobject_cast<QLineEdit *>(box) && !(combo && combo->isEditable()))
        FailControl(describe(name) + QStringLiteral(" cannot be typed into"), file, line);
    TypeText(box, text);
}

// Deleting goes through the same key events as typing, so the box's handlers see each step. With
// an empty text the box is left empty.
void Driver::retype(QAnyStringView name, const QString &text, const char *file, int line) const
{
    QWidget *box = usable(name, file, line);
    PressKey(box, Qt::Key_A, Qt::ControlModifier);
    PressKey(box, Qt::Key_Delete);
    type(name, text, file, line);
}

// When the item is already current no key is sent, so no change is signalled.
void Driver::choose(QAnyStringView name, const QString &item, const char *file, int line) const
{
    usable(name, file, line);
    auto *combo = find<QComboBox>(name, file, line);
    const int target = combo->findText(item);
    if (target < 0)
        FailControl(describe(name) + QStringLiteral(" has no item ") + item, file, line);
    // From no choice the first step down reaches the first item.
    while (combo->currentIndex() != target) {
        // From index 4 to target 2 this takes two Up presses. A press that leaves the index
        // unchanged fails here instead of being repeated.
        const int before = combo->currentIndex();
        PressKey(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        if (combo->currentIndex() == before)
            FailControl(describe(name) + QStringLiteral(" cannot reach ") + item, file, line);
    }
}

void Driver::clickRow(QAnyStringView name, int row, Qt::KeyboardModifiers modifiers, const char *file,
                      int line) const
{
    usable(name, file, line);
    auto *grid = find<QTableView>(name, file, line);
    const QAbstractItemModel *model = grid->model();
    if (!model || row < 0 || row >= model->rowCount())
        FailControl(describe(name) + QStringLiteral(" has no row ") + QString::number(row), file, line);
    int column = 0;
    // If all columns are hidden, column ends equal to columnCount(), which is no cell of the
    // model.
    while (column < model->columnCount() && grid->isColumnHidden(column))
        ++column;
    const QModelIndex index = model->index(row, column);
    // Scrolling comes before the rectangle is taken, because visualRect gives the cell's place in
    // the viewport at its present scroll position. The click goes to the viewport for the same
    // reason: the point is in its coordinates.
    grid->scrollTo(index);
    const QRect cell = grid->visualRect(index);
    if (!cell.isValid() || !grid->viewport()->rect().intersects(cell))
        FailControl(describe(name) + QStringLiteral(" does not show row ") + QString::number(row), file, line);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
}

// An action is no QWidget, so usable cannot check it. The enabled state is tested here because
// trigger() is called directly, with no menu in between to refuse the choice.
void Driver::trigger(QAnyStringView name, const char *file, int line) const
{
    auto *item = find<QAction>(name, file, line);
    if (!item->isEnabled())
        FailControl(describe(name) + QStringLiteral(" is disabled"), file, line);
    item->trigger();
}

// usable never returns null, so the key goes to the named control whatever has the focus.
void Driver::press(QAnyStringView name, Qt::Key key, Qt::KeyboardModifiers modifiers, const char *file, int line) const
{
    PressKey(usable(name, file, line), key, modifiers);
}

QStringList Driver::enabledControls() const
{
    QStringList names;
    for (QWidget *control : m_window.findChildren<QWidget *>()) {
        const QString name = control->objectName();
        // Skips unnamed widgets, the inner parts Qt names with "qt_", and the controls of dialogs
        // that are children of this window but windows of their own.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || control->window() != &m_window)
            continue;
        // The focus policy leaves out labels and frames, which a user cannot act on with the
        // keyboard.
        if (control->focusPolicy() != Qt::NoFocus && control->isEnabled() && control->isVisibleTo(&m_window))
            names.append(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
