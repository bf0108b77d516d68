#include "mainframe.h"

#include <QLabel>

namespace {
MainFrame *current = nullptr;
}

MainFrame::~MainFrame()
{
    // After a logout the next main window may have registered before this one goes.
    if (current == this)
        current = nullptr;
}

MainFrame *MainFrame::Current()
{
    return current;
}

void MainFrame::RegisterMainFrame()
{
    current = this;
}

void WriteStatusPanel(int index, const QString &text)
{
    if (MainFrame *main = MainFrame::Current())
        main->Panel(index)->setText(text);
}
