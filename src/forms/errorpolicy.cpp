#include "errorpolicy.h"

#include "dberror.h"
#include "errorbox.h"

#include <QWidget>

bool RunDbAction(QWidget *window, OnFailure onFailure, const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const DbError &error) {
        switch (onFailure) {
        case OnFailure::EndProgram: FailLoad(error); break;
        case OnFailure::CloseWindow:
            ShowErrorBox(error);
            window->close();
            break;
        case OnFailure::Stay: ShowErrorBox(error); break;
        }
        return false;
    }
}
