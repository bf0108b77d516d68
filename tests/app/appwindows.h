#pragma once

// Helpers of the app tests: logging in as a clerk does, finding the windows that the
// program opens by itself, and what a window shows.

#include "FrmLogin.h"
#include "MDIMain.h"
#include "drivers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// The top-level windows of a class that are still alive (closed ones may wait for
// their deferred deletion).
template <class Window>
QList<Window *> OpenWindows()
{
    QList<Window *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            found.append(window);
    }
    return found;
}

inline void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Deletes every window a test left behind.
inline void DeleteAllWindows()
{
    FlushDeletes();
    // A main window takes its dialogs with it.
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<MDIMain *>(widget) || qobject_cast<QDialog *>(widget))
            windows.append(widget);
    }
    // Hidden first, as the program closes them.
    for (const QPointer<QWidget> &window : windows) {
        if (window)
            window->hide();
    }
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    FlushDeletes();
}

inline void TypeLogin(FrmLogin &login, const QString &account, const QString &password)
{
    Driver clerk(login);
    clerk.retype("txtUserName", account);
    clerk.retype("txtPassword", password);
    clerk.click("cmdOK");
}

// Logs in through a fresh login window; gives the main window it opened, or null.
inline MDIMain *LogIn(const QString &account, const QString &password)
{
    FrmLogin login;
    login.show();
    TypeLogin(login, account, password);
    const QList<MDIMain *> windows = OpenWindows<MDIMain>();
    return windows.isEmpty() ? nullptr : windows.last();
}

// What the clerk has in front of them: every box's text, every tick, what can be used.
inline QStringList Shown(const Driver &clerk)
{
    QStringList state = clerk.enabledControls();
    for (const QLineEdit *box : clerk.window().findChildren<QLineEdit *>())
        state.append(box->objectName() + QLatin1Char('=') + box->text());
    for (const QCheckBox *tick : clerk.window().findChildren<QCheckBox *>())
        state.append(tick->objectName() + (tick->isChecked() ? QStringLiteral("=on") : QStringLiteral("=off")));
    return state;
}
