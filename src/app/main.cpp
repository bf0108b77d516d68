#include "FrmLogin.h"
#include "appinfo.h"
#include "artwork.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QTranslator>

namespace {

// Password boxes show "*" for each character, whatever the style's own mark.
class CounterStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setStyle(new CounterStyle);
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
