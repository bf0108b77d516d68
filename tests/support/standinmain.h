#pragma once

// The main window as the child and modify windows reach it: its client area and its
// status bar's panels, without menus, toolbar or login.

#include "mainframe.h"

#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>

class StandInMain : public QMainWindow, public MainFrame
{
public:
    StandInMain()
    {
        setCentralWidget(m_area);
        for (int i = 0; i < 7; ++i) {
            m_panels.append(new QLabel(this));
            statusBar()->addWidget(m_panels.last());
        }
        resize(1000, 700);
        RegisterMainFrame();
    }

    QMdiArea *ClientArea() const override { return m_area; }
    QLabel *Panel(int index) const override { return m_panels.at(index - 1); }

private:
    QMdiArea *m_area = new QMdiArea(this);
    QList<QLabel *> m_panels;
};
