/*
 * Disables the program's other windows and their actions for as long as the object lives, leaving
 * the front window and whatever belongs to it usable. The constructor handles the windows that
 * exist, the event filter those shown later. Both record what they switched off, and the
 * destructor enables just that again.
 */
#include "disabledbehind.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

DisabledBehind::DisabledBehind(QWidget *front) : m_front(front)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        disable(window);
    qApp->installEventFilter(this);
}

DisabledBehind::~DisabledBehind()
{
    qApp->removeEventFilter(this);
    // The guarded pointers turn null when an action or widget is deleted in the meantime, so those
    // are skipped.
    for (const QPointer<QAction> &action : std::as_const(m_actions)) {
        if (action)
            action->setEnabled(true);
    }
    for (const QPointer<QWidget> &widget : std::as_const(m_widgets)) {
        if (widget)
            widget->setEnabled(true);
    }
}

bool DisabledBehind::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        // A modal window shown later stays usable; only modeless ones are disabled.
        if (window->isWindow() && window->windowModality() == Qt::NonModal)
            disable(window);
    }
    return QObject::eventFilter(watched, event);
}

bool DisabledBehind::isFront(const QObject *object) const
{
    for (; object; object = object->parent()) {
        if (object == m_front)
            return true;
    }
    return false;
}

// The front window's parent (QWidget::isAncestorOf stops at the window's border).
bool DisabledBehind::holdsFront(const QWidget *window) const
{
    for (const QObject *object = m_front->parent(); object; object = object->parent()) {
        if (object == window)
            return true;
    }
    return false;
}

void DisabledBehind::disable(QWidget *window)
{
    if (isFront(window))
        return;
    if (holdsFront(window)) {
        // Disabling the window would disable the front window with it: its own parts
        // go instead.
        for (QObject *child : window->children()) {
            // Child windows are skipped here: they are top-level widgets themselves and get their
            // own call.
            auto *part = qobject_cast<QWidget *>(child);
            if (part && !part->isWindow())
                disableWidget(part);
        }
    } else {
        disableWidget(window);
    }
    for (QAction *action : window->findChildren<QAction *>()) {
        // An action that was already disabled is not recorded, so the destructor leaves it
        // disabled.
        if (action->isEnabled() && !isFront(action)) {
            action->setEnabled(false);
            m_actions.append(action);
        }
    }
}

void DisabledBehind::disableWidget(QWidget *widget)
{
    // The same rule for widgets: only those switched off here are enabled again at the end.
    if (!widget->isEnabled() || m_widgets.contains(widget))
        return;
    widget->setEnabled(false);
    m_widgets.append(widget);
}
