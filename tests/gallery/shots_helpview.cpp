/*
 * Registers the help viewer twice, on its opening page and after a search.
 */
#include "FrmBangZhu.h"
#include "gallery.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

GALLERY_SHOT(FrmBangZhu, [] {
    auto *window = new FrmBangZhu;
    window->openFile(QStringLiteral(HELP_CHM));
    return window;
})

GALLERY_SHOT(FrmBangZhu_search, [] {
    auto *window = new FrmBangZhu;
    window->openFile(QStringLiteral(HELP_CHM));
    // Tabs count from 0: this is the third, which holds the search box filled next.
    window->findChild<QTabWidget *>(QStringLiteral("TabDaoHang"))->setCurrentIndex(2);
    window->findChild<QLineEdit *>(QStringLiteral("TxtSouSuo"))->setText(QStringLiteral("放大镜"));
    window->findChild<QPushButton *>(QStringLiteral("CmdSouSuo"))->click();
    return window;
})
