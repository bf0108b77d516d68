#include "startup.h"

#include "appinfo.h"
#include "artwork.h"
#include "dberror.h"
#include "errorbox.h"
#include "forms.h"
#include "module1.h"
#include "upgrade.h"

#include <QApplication>
#include <QLibraryInfo>

namespace {

// A database of an earlier version of the program is brought up to this one before
// anybody logs in; a file that cannot be is left as it was, and the program ends.
bool UpgradeDatabase()
{
    try {
        Connection connection(GetConnectionString());
        UpgradeSchema(connection.database());
    } catch (const DbError &error) {
        ShowErrorBox(error);
        return false;
    }
    return true;
}

}

ProgramStart::ProgramStart(QApplication &app)
{
    ApplyHouseStyle();
    QApplication::setApplicationName(QStringLiteral("chengyu"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(ApplicationVersionMajor())
                                            .arg(ApplicationVersionMinor())
                                            .arg(ApplicationVersionRevision()));
    QApplication::setWindowIcon(ApplicationIcon());

    // Qt's own dialogs and buttons in Chinese, where the system has the translation.
    if (m_qtTranslation.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&m_qtTranslation);

    m_login = std::make_unique<FrmLogin>();
    m_ok = m_login->started() && UpgradeDatabase();
}
