#pragma once

// Message boxes as a test expects them, compared with the boxes a window showed.

#include "messagebox.h"

#include <QByteArray>
#include <QString>

inline MessageBox::Shown Box(MessageBox::Icon icon, const QString &title, const QString &text,
                             MessageBox::Buttons buttons = MessageBox::Buttons::Ok)
{
    return {icon, title, text, buttons};
}

inline bool operator==(const MessageBox::Shown &a, const MessageBox::Shown &b)
{
    return a.icon == b.icon && a.title == b.title && a.text == b.text && a.buttons == b.buttons;
}

// How QCOMPARE writes a box that differs.
inline char *toString(const MessageBox::Shown &box)
{
    return qstrdup(QStringLiteral("[icon %1, buttons %2] %3: %4")
                       .arg(int(box.icon))
                       .arg(int(box.buttons))
                       .arg(box.title, box.text)
                       .toUtf8()
                       .constData());
}

inline MessageBox::Shown Warning(const QString &title, const QString &text)
{
    return Box(MessageBox::Icon::Warning, title, text);
}
