#pragma once

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

// The three ways a window of the program opens. Each window class exists once at a
// time: asking for a window that is already open brings it to the front instead.
namespace WindowOpener {

// Test seam: with blocking off, modal windows are shown modal without waiting for
// them to close, so that a test can drive them.
void SetBlocking(bool blocking);
bool Blocking();

// The open window of a class, or null.
template <class Window>
QPointer<Window> &Instance()
{
    static QPointer<Window> instance;
    return instance;
}

template <class Window>
bool IsOpen()
{
    return !Instance<Window>().isNull();
}

void BringToFront(QWidget *window);
// False, and the window deleted, when its load failed (errorpolicy.h): it never shows.
bool Loaded(QWidget *window);

// A dialog made by the caller (no window of its class open), shown as OpenModal shows
// its own. Returns the window while it is open (only when not blocking), else null.
template <class Window>
Window *ShowModal(Window *window)
{
    if (!Loaded(window))
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    Instance<Window>() = window;
    if (!Blocking()) {
        window->show();
        return window;
    }
    window->exec();
    return nullptr;
}

// A dialog over parent; the rest of the program does not react until it closes.
// Returns the window while it is open (only when not blocking), else null.
template <class Window>
Window *OpenModal(QWidget *parent)
{
    if (Window *open = Instance<Window>()) {
        BringToFront(open);
        return open;
    }
    return ShowModal(new Window(parent));
}

// An ordinary top-level window that stays open beside the main window, and after it.
template <class Window>
Window *OpenTopLevel()
{
    if (Window *open = Instance<Window>()) {
        BringToFront(open);
        return open;
    }
    auto *window = new Window(nullptr);
    if (!Loaded(window))
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    Instance<Window>() = window;
    window->show();
    return window;
}

// A maximised child window inside the main window's client area.
template <class Window>
Window *OpenChild(QMdiArea *area)
{
    if (Window *open = Instance<Window>()) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(open->parentWidget()))
            area->setActiveSubWindow(frame);
        return open;
    }
    auto *window = new Window(nullptr);
    if (!Loaded(window))
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *frame = area->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    Instance<Window>() = window;
    frame->showMaximized();
    return window;
}

}
