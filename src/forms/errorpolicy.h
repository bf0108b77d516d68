#pragma once

#include <functional>

class QWidget;

// What a failure of the database does to the window that ran the action.
enum class OnFailure {
    EndProgram,  // a failed load: the standard error box, then the program ends; a
                 // database that another program holds closes only this window
    CloseWindow, // the standard error box, then the window closes
    Stay,        // the standard error box; the window stays as it was
};

// Runs a database action; a DbError it throws is reported with the standard error
// box and then handled as the policy says. While the action waits for another
// program that holds the database, the waiting box says so and offers 取消. True when
// the action ran without failure.
bool RunDbAction(QWidget *window, OnFailure onFailure, const std::function<void()> &action);

// The window's load failed because another program held the database: the clerk may
// open it again later. The window opener drops such a window before it shows.
bool LoadFailed(const QWidget *window);
