#include "FrmChuZu.h"
#include "FrmGuiHuan.h"
#include "FrmTongJi.h"
#include "gallery.h"
#include "module1.h"
#include "rental.h"
#include "today.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Enter in a search box, as the clerk presses it.
void Enter(QWidget *window, const char *box, const QString &key)
{
    auto *line = window->findChild<QLineEdit *>(QString::fromLatin1(box));
    line->setText(key);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(line, &press);
}

void Click(QWidget *window, const char *name)
{
    window->findChild<QAbstractButton *>(QString::fromLatin1(name))->click();
}

// Two discs out with the demo's first member, rented four days ago.
void RentTwo()
{
    Connection connection(GetConnectionString());
    const QDate rented = Today().addDays(-4);
    RentDisc(connection.database(), QStringLiteral("HY000001"), QStringLiteral("DP000001"), rented);
    RentDisc(connection.database(), QStringLiteral("HY000001"), QStringLiteral("DP000003"), rented);
}

}

GALLERY_SHOT(FrmChuZu, [] {
    auto *w = new FrmChuZu;
    Enter(w, "TxtWords", QStringLiteral("HY00000"));
    Enter(w, "TxtKeyWords", QStringLiteral("d"));
    return w;
})
GALLERY_SHOT(FrmChuZu_members, [] {
    auto *w = new FrmChuZu;
    Enter(w, "TxtKeyWords", QStringLiteral("xqdz"));
    Enter(w, "TxtWords", QStringLiteral("HY"));
    return w;
})
GALLERY_SHOT(FrmGuiHuan, [] {
    RentTwo();
    auto *w = new FrmGuiHuan;
    w->findChild<QLineEdit *>(QStringLiteral("TxtWords"))->setText(QStringLiteral("HY000001"));
    Click(w, "CmdHySouSuo");
    Click(w, "Option2");
    w->findChild<QLineEdit *>(QStringLiteral("TxtXianJin"))->setText(QStringLiteral("5"));
    return w;
})
GALLERY_SHOT(FrmTongJi, [] {
    RentTwo();
    // One of them back today, 5 paid in cash.
    Connection connection(GetConnectionString());
    ReturnDisc(connection.database(), QStringLiteral("JY00000004"), 500, Today());
    auto *w = new FrmTongJi;
    Click(w, "Option3");
    Click(w, "Option4");
    w->findChild<QComboBox *>(QStringLiteral("ComboDay"))->setCurrentIndex(0);
    Click(w, "CmdTongJi");
    return w;
})
