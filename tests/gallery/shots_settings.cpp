/*
 * Registers the windows that maintain member types, languages, disc categories, suppliers and the
 * overdue settings. Two of them are also shown while an entry is being added.
 */
#include "FrmGhsGuanLi.h"
#include "FrmLbGuanLi.h"
#include "FrmLxGuanli.h"
#include "FrmYqSheZhi.h"
#include "FrmYyGuanli.h"
#include "gallery.h"

#include <QLineEdit>
#include <QPushButton>

GALLERY_SHOT(FrmLxGuanli, [] { return new FrmLxGuanli; })
GALLERY_SHOT(FrmLxGuanli_adding, [] {
    auto *w = new FrmLxGuanli;
    // The add button comes first, to put the form into adding; the name typed next is left unsaved
    // in the picture.
    w->findChild<QPushButton *>(QStringLiteral("CmdTianJia"))->click();
    w->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("学生会员"));
    return w;
})
GALLERY_SHOT(FrmYyGuanli, [] { return new FrmYyGuanli; })
GALLERY_SHOT(FrmYyGuanli_adding, [] {
    auto *w = new FrmYyGuanli;
    w->findChild<QPushButton *>(QStringLiteral("CmdTianJia"))->click();
    w->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("韩语"));
    return w;
})
GALLERY_SHOT(FrmLbGuanLi, [] { return new FrmLbGuanLi; })
GALLERY_SHOT(FrmGhsGuanLi, [] { return new FrmGhsGuanLi; })

GALLERY_SHOT(FrmYqSheZhi, [] { return new FrmYqSheZhi; })
