#include "FrmLogin.h"
#include "appinfo.h"
#include "artwork.h"
#include "forms.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ApplyHouseStyle();
    QApplication::setApplicationName(QStringLiteral("chengyu"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(ApplicationVersionMajor())
                                            .arg(ApplicationVersionMinor())
                                            .arg(ApplicationVersionRevision()));
    QApplication::setWindowIcon(ApplicationIcon());

    // Qt's own dialogs and buttons in Chinese, where the system has the translation.
    QTranslator qtTranslation;
    if (qtTranslation.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslation);

    FrmLogin login;
    if (!login.started())
        return 1;
    login.show();
    return app.exec();
}
