#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// While it lives, no window of the program but `front` (and the boxes it opens) takes
// input or acts: the others, those open now and those that show meanwhile, are
// disabled, and so are their actions (menus, toolbars). Modality alone does not stop
// a program that presses buttons through the accessibility bus. A window shown
// meanwhile that is modal itself stays usable: it is in front, and it would otherwise
// hold the front window's input for ever. Each gets back what it had.
class DisabledBehind : public QObject
{
public:
    explicit DisabledBehind(QWidget *front);
    ~DisabledBehind() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isFront(const QObject *object) const;
    bool holdsFront(const QWidget *window) const;
    void disable(QWidget *window);
    void disableWidget(QWidget *widget);

    QWidget *m_front;
    QList<QPointer<QWidget>> m_widgets;
    QList<QPointer<QAction>> m_actions;
};
