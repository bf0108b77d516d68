/*
 * Turns a left button release over a widget into a clicked signal, through an event filter that
 * the widget owns as its child.
 */
#include "clicks.h"

#include <QMouseEvent>
#include <QWidget>

bool ClickSignal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *box = static_cast<QWidget *>(watched);
        if (mouse->button() == Qt::LeftButton && box->rect().contains(mouse->position().toPoint()))
            emit clicked();
    }
    return QObject::eventFilter(watched, event);
}

ClickSignal *ClickOf(QWidget *box)
{
    // One filter per box, or a click would be signalled twice; only direct children count, because
    // a nested box may have its own.
    if (auto *existing = box->findChild<ClickSignal *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto *signal = new ClickSignal(box);
    box->installEventFilter(signal);
    return signal;
}
