/*
 * Registers pictures of the login, first-password, lock and about windows, and of the main window
 * once for each of two roles. Registration runs before main, but the factories run only in its
 * loop, once QApplication and a demo shop exist. Boxes are filled through their object names, so
 * those names must match the forms.
 */
#include "FrmAbout.h"
#include "FrmLogin.h"
#include "FrmShouCi.h"
#include "FrmSuoDing.h"
#include "MDIMain.h"
#include "gallery.h"
#include "session.h"

#include <QLineEdit>

namespace {

MDIMain *MainWindowFor(const QString &role)
{
    auto *main = new MDIMain;
    main->ApplyRole(role);
    // A window of ordinary size: the picture of a maximised frame would be the screen's.
    main->setWindowState(Qt::WindowNoState);
    // Sized after the maximised state is cleared, so the size applies to an ordinary frame.
    main->resize(1024, 640);
    return main;
}

}

GALLERY_SHOT(FrmLogin, [] {
    auto *login = new FrmLogin;
    login->findChild<QLineEdit *>(QStringLiteral("txtUserName"))->setText(QStringLiteral("admin"));
    login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("secret"));
    return login;
})

GALLERY_SHOT(FrmShouCi, [] {
    auto *window = new FrmShouCi;
    window->findChild<QLineEdit *>(QStringLiteral("TxtMiMa"))->setText(QStringLiteral("secret"));
    window->findChild<QLineEdit *>(QStringLiteral("TxtQueRen"))->setText(QStringLiteral("secret"));
    return window;
})

GALLERY_SHOT(MDIMain_administrator, [] { return MainWindowFor(RoleAdministrator); })

GALLERY_SHOT(MDIMain_staff, [] { return MainWindowFor(RoleStaff); })

GALLERY_SHOT(FrmSuoDing, [] {
    auto *screen = new FrmSuoDing;
    screen->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("secret"));
    return screen;
})

GALLERY_SHOT(FrmAbout, [] { return new FrmAbout; })
