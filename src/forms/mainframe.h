#pragma once

#include <QString>

class QLabel;
class QMdiArea;

// The main window as the other windows reach it: the client area that holds the
// child windows, and the status bar's panels. One main window lives at a time; it
// registers itself while it lives, so a window opened beside it (a modify window's
// "详细查询") can still open a child window in it.
class MainFrame
{
public:
    virtual ~MainFrame();

    virtual QMdiArea *ClientArea() const = 0;
    // Panels are counted from 1, as the status bar shows them.
    virtual QLabel *Panel(int index) const = 0;

    // The main window now open, or null (before the login, after the exit).
    static MainFrame *Current();

protected:
    // Called by the main window once it is built.
    void RegisterMainFrame();
};

// Writes a text into a panel of the main window's status bar, when there is one.
void WriteStatusPanel(int index, const QString &text);
