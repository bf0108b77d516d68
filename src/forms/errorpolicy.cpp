/*
 * Runs a database action and carries out the chosen policy when it throws a DbError; other
 * exceptions pass through to the caller. A load that met a busy database is marked by a property
 * on the window itself, which LoadFailed reads back later.
 */
#include "errorpolicy.h"

#include "dberror.h"
#include "errorbox.h"
#include "waitingbox.h"

#include <QVariant>
#include <QWidget>

namespace {

const char *const LoadFailedMark = "chengyuLoadFailed";

// Only this window closes; one that shows already (a load when it is shown) goes once
// the box is answered.
void closeAfterFailedLoad(QWidget *window)
{
    window->setProperty(LoadFailedMark, true);
    // Queued, so the close runs from the event loop and not inside the show that is still under
    // way.
    if (window->isVisible())
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

}

bool RunDbAction(QWidget *window, OnFailure onFailure, const std::function<void()> &action)
{
    try {
        const WaitingForOthers waiting;
        action();
        return true;
    } catch (const DbError &error) {
        switch (onFailure) {
        case OnFailure::EndProgram:
            if (!error.isBusy()) {
                FailLoad(error);
                break;
            }
            ShowErrorBox(error);
            closeAfterFailedLoad(window);
            break;
        case OnFailure::CloseWindow:
            ShowErrorBox(error);
            window->close();
            break;
        case OnFailure::Stay: ShowErrorBox(error); break;
        }
        return false;
    }
}

bool LoadFailed(const QWidget *window)
{
    return window->property(LoadFailedMark).toBool();
}
