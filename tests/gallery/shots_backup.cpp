/*
 * Registers the backup, data deletion, data check and database settings windows, of which only the
 * deletion window has boxes ticked after it is built.
 */
#include "FrmBackUp.h"
#include "FrmDelShuJu.h"
#include "FrmShuJuJianCha.h"
#include "FrmShuJuKuSheZhi.h"
#include "gallery.h"
#include "session.h"

#include <QCheckBox>

GALLERY_SHOT(FrmBackUp, [] { return new FrmBackUp; })

GALLERY_SHOT(FrmDelShuJu, [] {
    auto *w = new FrmDelShuJu;
    w->findChild<QCheckBox *>(QStringLiteral("Check3"))->setChecked(true);
    w->findChild<QCheckBox *>(QStringLiteral("Check5"))->setChecked(true);
    return w;
})

GALLERY_SHOT(FrmShuJuJianCha, [] { return new FrmShuJuJianCha; })

GALLERY_SHOT(FrmShuJuKuSheZhi, [] {
    // Set before the window is built, so its constructor already finds an administrator.
    CurrentRole = RoleAdministrator;
    return new FrmShuJuKuSheZhi;
})
