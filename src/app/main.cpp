#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ProgramStart start(app);
    if (!start.ok())
        return 1;
    start.login().show();
    return app.exec();
}
