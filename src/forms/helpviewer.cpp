/*
 * Opens the help file at the page that fits the place the user asked from. ShowHelp first checks
 * that the help file exists, then looks for the viewer, and starts it with the file and the page
 * from HelpPageFor. That page comes from a fixed table keyed by window class, searched outwards
 * from the widget through its parents.
 */
#include "helpviewer.h"

#include "messagebox.h"
#include "places.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QWidget>

namespace {

// Each window's page in help.chm, by the window's class.
const QHash<QString, QString> &Pages()
{
    // Built on the first call and shared afterwards. Keys must match the class name exactly,
    // including case; a renamed window class silently falls back to an outer window's page or the
    // first page. Several windows may share a page, and a part after # names a place within it.
    static const QHash<QString, QString> pages = {
        {QStringLiteral("FrmShouCi"), QStringLiteral("firstrun.html")},
        {QStringLiteral("FrmLogin"), QStringLiteral("login.html")},
        {QStringLiteral("MDIMain"), QStringLiteral("mainwindow.html")},
        {QStringLiteral("FrmSuoDing"), QStringLiteral("lock.html")},
        {QStringLiteral("FrmAbout"), QStringLiteral("lock.html#about")},
        {QStringLiteral("FrmChuZu"), QStringLiteral("rent.html")},
        {QStringLiteral("FrmGuiHuan"), QStringLiteral("return.html")},
        {QStringLiteral("FrmTongJi"), QStringLiteral("stats.html")},
        {QStringLiteral("FrmTjHuiyuan"), QStringLiteral("member_add.html")},
        {QStringLiteral("FrmHyXiuGai"), QStringLiteral("member_modify.html")},
        {QStringLiteral("FrmDelHuiYuan"), QStringLiteral("member_delete.html")},
        {QStringLiteral("FrmHyChongZhi"), QStringLiteral("member_recharge.html")},
        {QStringLiteral("FrmHyChaXun"), QStringLiteral("member_query.html")},
        {QStringLiteral("FrmTjDiepian"), QStringLiteral("disc_add.html")},
        {QStringLiteral("FrmDpXiuGai"), QStringLiteral("disc_modify.html")},
        {QStringLiteral("FrmDelDiepian"), QStringLiteral("disc_delete.html")},
        {QStringLiteral("FrmChaXun"), QStringLiteral("disc_query.html")},
        {QStringLiteral("FrmLxGuanli"), QStringLiteral("membertypes.html")},
        {QStringLiteral("FrmYyGuanli"), QStringLiteral("reflists.html")},
        {QStringLiteral("FrmLbGuanLi"), QStringLiteral("reflists.html")},
        {QStringLiteral("FrmGhsGuanLi"), QStringLiteral("reflists.html")},
        {QStringLiteral("FrmYgGuanLi"), QStringLiteral("staff.html")},
        {QStringLiteral("FrmXgPwd"), QStringLiteral("password.html")},
        {QStringLiteral("FrmBackUp"), QStringLiteral("backup.html")},
        {QStringLiteral("FrmDelShuJu"), QStringLiteral("clear.html")},
        {QStringLiteral("FrmShuJuJianCha"), QStringLiteral("check.html")},
        {QStringLiteral("FrmShuJuKuSheZhi"), QStringLiteral("database.html")},
        {QStringLiteral("FrmYuQi"), QStringLiteral("overdue.html")},
        {QStringLiteral("FrmYqSheZhi"), QStringLiteral("overdue.html#days")},
        {QStringLiteral("FrmDySheZhi"), QStringLiteral("print.html")},
        {QStringLiteral("FrmCdXiaoPiao"), QStringLiteral("print.html#reprint")},
    };
    return pages;
}

}

QString HelpPageFor(const QWidget *widget)
{
    for (const QWidget *around = widget; around; around = around->parentWidget()) {
        // The name comes from the meta-object, so a window class needs Q_OBJECT to be found under
        // its own name. From a text box in FrmChuZu, the box's class has no entry, its parents are
        // tried in turn, and FrmChuZu gives rent.html before MDIMain is reached.
        const auto page = Pages().constFind(QString::fromLatin1(around->metaObject()->className()));
        if (page != Pages().constEnd())
            return *page;
    }
    // Also the answer for a null widget, as the loop then doesn't run.
    return QStringLiteral("index.html");
}

void ShowHelp(QWidget *from)
{
    const QString title = QStringLiteral("系统提示");
    const QString chm = HelpFilePath();
    if (!QFileInfo(chm).isFile()) {
        MessageBox::warning(from, title, QStringLiteral("找不到帮助文件：") + QDir::toNativeSeparators(chm));
        return;
    }
    const QString viewer = HelpViewerPath();
    // The arguments go as a list, not through a shell, so spaces in the path need no quoting. A
    // true result says only that the viewer was started; what happens to it later isn't reported
    // here.
    if (viewer.isEmpty() || !QProcess::startDetached(viewer, {chm, HelpPageFor(from)})) {
        MessageBox::warning(from, title, QStringLiteral("无法打开帮助：找不到帮助程序 chengyu-help，请重新安装程序。"));
    }
}
