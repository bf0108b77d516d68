#pragma once

#include <QObject>

class QWidget;

// A box's Click: the mouse pressed and let go over it. Boxes such as the keyword
// boxes empty themselves on a click; Qt gives line edits no such signal.
class ClickSignal : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The box's click signal, made on first use.
ClickSignal *ClickOf(QWidget *box);
