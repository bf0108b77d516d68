#include "helpviewer.h"

#include "messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// How long after the start the viewer may still take the focus.
constexpr int ViewerStartMs = 5000;

bool StartViewer(const QString &chmPath)
{
    const QStringList viewers{QStringLiteral("xchm"), QStringLiteral("kchmviewer")};
    for (const QString &viewer : viewers) {
        const QString program = QStandardPaths::findExecutable(viewer);
        if (!program.isEmpty() && QProcess::startDetached(program, {chmPath}))
            return true;
    }
    return false;
}

// On X11 the focus is set directly: asking the window manager to activate the window would
// also raise it, and the maximised main window would then hide the viewer. The time stamp is
// "now", since the server ignores a focus change older than the viewer's own.
void TakeFocus(QWidget *window)
{
#if QT_CONFIG(xcb)
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT,
                            static_cast<xcb_window_t>(window->winId()), XCB_CURRENT_TIME);
        xcb_flush(x11->connection());
        return;
    }
#endif
    window->activateWindow();
}

// The viewer puts the focus on its own window when that window shows, some time after the
// start. The first time the program loses the focus in that time, the window takes it back.
void KeepFocus(QWidget *window)
{
    auto *guard = new QObject(window);
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, guard,
                     [guard, window](Qt::ApplicationState state) {
                         if (state != Qt::ApplicationInactive)
                             return;
                         TakeFocus(window);
                         guard->deleteLater();
                     });
    QTimer::singleShot(ViewerStartMs, guard, [guard] { guard->deleteLater(); });
}

} // namespace

void ShowHelp(QWidget *parent, const QString &chmPath)
{
    const QString title = QStringLiteral("系统提示");
    if (!QFileInfo(chmPath).isFile()) {
        MessageBox::warning(parent, title,
                            QStringLiteral("找不到帮助文件：") + QDir::toNativeSeparators(chmPath));
        return;
    }
    if (!StartViewer(chmPath)) {
        MessageBox::warning(parent, title,
                            QStringLiteral("无法打开帮助文件，请安装帮助查看程序 xchm。"));
        return;
    }
    // The clerk goes on working in the main window while the help is open.
    if (parent)
        KeepFocus(parent->window());
}
