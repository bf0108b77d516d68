/*
 * Registers pictures of the windows that add, change, delete and query discs, some as first opened
 * and some after input. The small helpers find a control by object name and act on it as a user
 * would, and the handlers of a click have run when it returns. The factory therefore hands back a
 * window already in its final state, except for posted events, which the gallery delivers before
 * the grab.
 */
#include "FrmChaXun.h"
#include "FrmDelDiepian.h"
#include "FrmDpXiuGai.h"
#include "FrmTjDiepian.h"
#include "MDIMain.h"
#include "gallery.h"
#include "session.h"
#include "windowopener.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

template <class T>
T *control(QWidget *window, const char *name)
{
    // Gives null when the window has no child of this type and name; the helpers below use the
    // result directly.
    return window->findChild<T *>(QString::fromLatin1(name));
}

void type(QWidget *window, const char *box, const QString &text)
{
    control<QLineEdit>(window, box)->setText(text);
}

void choose(QWidget *window, const char *box, int item)
{
    // Items count from 0, so 2 picks the third entry, and the list must already be filled.
    control<QComboBox>(window, box)->setCurrentIndex(item);
}

void click(QWidget *window, const char *button)
{
    control<QPushButton>(window, button)->click();
}

}

GALLERY_SHOT(FrmTjDiepian, [] { return new FrmTjDiepian; })

GALLERY_SHOT(FrmTjDiepian_filled, [] {
    auto *window = new FrmTjDiepian;
    window->show();
    type(window, "TxtPianming", QStringLiteral("英雄本色"));
    type(window, "TxtZhuyan", QStringLiteral("周润发"));
    type(window, "TxtJiage", QStringLiteral("18.5"));
    type(window, "TxtShuliang", QStringLiteral("3"));
    choose(window, "Comboxyuyan", 1);
    choose(window, "Comboxleibie", 0);
    choose(window, "Comboxghs", 2);
    return window;
})

GALLERY_SHOT(FrmDpXiuGai, [] { return new FrmDpXiuGai; })

GALLERY_SHOT(FrmDpXiuGai_search, [] {
    auto *window = new FrmDpXiuGai;
    type(window, "TxtKeyWords", QStringLiteral("X"));
    click(window, "CmdSouSuo");
    return window;
})

GALLERY_SHOT(FrmDelDiepian, [] { return new FrmDelDiepian; })

GALLERY_SHOT(FrmDelDiepian_found, [] {
    auto *window = new FrmDelDiepian;
    type(window, "TxtKeyWords", QStringLiteral("DP000002"));
    click(window, "CmdSouSuo");
    return window;
})

// In the main window, where it lives: its grid is sized from the client area.
GALLERY_SHOT(FrmChaXun_search, [] {
    auto *main = new MDIMain;
    main->ApplyRole(RoleAdministrator);
    main->setWindowState(Qt::WindowNoState);
    main->resize(1024, 640);
    main->show();
    // The client area has its size once the frame is up; the gallery checks the exposure.
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(main);
    // Opened only after the wait, because the grid takes its size from the client area.
    FrmChaXun *query = WindowOpener::OpenChild<FrmChaXun>(main->ClientArea());
    type(query, "TxtKeyWords", QStringLiteral("X"));
    choose(query, "ComboLeiBie", 3);
    click(query, "CmdSearch");
    // The whole frame is returned, so the picture shows the query inside it.
    return main;
})
