/*
 * Runs the login's event loop if start-up succeeded, else returns 1; both ways release the lock.
 */
#include "singleinstance.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ProgramStart start(app);
    int code = 1;
    if (start.ok()) {
        start.login().show();
        code = app.exec();
    }
    ReleaseInstanceLock();
    return code;
}
