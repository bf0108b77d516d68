// chengyu-help [FILE [PAGE]]
// Shows the compiled help FILE (by default the program's help.chm) at PAGE. A viewer
// that runs already shows the page instead, and this one ends.

#include "FrmBangZhu.h"
#include "helpinstance.h"
#include "messagebox.h"
#include "places.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("chengyu-help"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("help-browser")));
    // The menus Qt gives a page (copy, select all) and the print dialog in Chinese.
    QTranslator qtTranslation;
    if (qtTranslation.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslation);

    const QStringList arguments = app.arguments().mid(1);
    const QString file = QFileInfo(arguments.value(0, HelpFilePath())).absoluteFilePath();
    const QStringList request{file, arguments.value(1)};

    HelpInstance instance;
    if (!instance.start(request))
        return 0;

    FrmBangZhu window;
    if (!window.openFile(file)) {
        MessageBox::warning(nullptr, QStringLiteral("帮助"), QStringLiteral("无法打开帮助文件：") + file);
        return 1;
    }
    window.showPage(request.value(1));
    QObject::connect(&instance, &HelpInstance::requested, &window, &FrmBangZhu::takeRequest);
    // The program that asked for the help keeps the focus.
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.show();
    return app.exec();
}
