#pragma once

#include <QString>

class QWidget;

// The help page of a window: the page of the nearest window around `widget` that has
// one (a box's window, a child window before the main window), else the first page.
QString HelpPageFor(const QWidget *widget);

// Starts the help viewer chengyu-help, a program of its own, on the help file at the
// page of `from`'s window, and goes on at once: the viewer shows without taking the
// focus, and a viewer that runs already shows the page instead. A missing help file or
// viewer is said in a box.
void ShowHelp(QWidget *from);
