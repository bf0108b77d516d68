#pragma once

#include <functional>

class QWidget;

// What a failure of the database does to the window that ran the action.
enum class OnFailure {
    EndProgram,  // a failed load: the standard error box, then the program ends
    CloseWindow, // the standard error box, then the window closes
    Stay,        // the standard error box; the window stays as it was
};

// Runs a database action; a DbError it throws is reported with the standard error
// box and then handled as the policy says. True when the action ran without failure.
bool RunDbAction(QWidget *window, OnFailure onFailure, const std::function<void()> &action);
