/*
 * Registers pictures of the rental, return and statistics windows. The return and statistics shots
 * first write rentals or income to the shop's database, then build the window and drive it, so its
 * queries find the rows. Searches are made by a real Enter key press or a button click, and both
 * are handled before the helper returns.
 */
#include "FrmChuZu.h"
#include "FrmGuiHuan.h"
#include "FrmTongJi.h"
#include "gallery.h"
#include "module1.h"
#include "rental.h"
#include "sqlutil.h"
#include "today.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Enter in a search box, as the clerk presses it.
void Enter(QWidget *window, const char *box, const QString &key)
{
    auto *line = window->findChild<QLineEdit *>(QString::fromLatin1(box));
    line->setText(key);
    // A key event and not a direct call, so the window's own handling of Enter is what runs.
    // sendEvent delivers it at once, which is why the event can live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(line, &press);
}

void Click(QWidget *window, const char *name)
{
    // Looked up as QAbstractButton, so the same helper serves push buttons and radio buttons.
    window->findChild<QAbstractButton *>(QString::fromLatin1(name))->click();
}

// Two discs out with the demo's first member, rented four days ago.
void RentTwo()
{
    Connection connection(GetConnectionString());
    // Four days back, so the rentals already have days to charge for when a disc is returned
    // today.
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
    // The two searches run in the opposite order to the shot before, so the member search is the
    // last one made.
    Enter(w, "TxtKeyWords", QStringLiteral("xqdz"));
    Enter(w, "TxtWords", QStringLiteral("HY"));
    return w;
})
GALLERY_SHOT(FrmGuiHuan, [] {
    // Must come before the search below, which looks up what HY000001 has out.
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
    // The number of the first rental made by RentTwo, DP000001, as it follows the demo data; the
    // second, DP000003, stays out.
    ReturnDisc(connection.database(), QStringLiteral("JY00000004"), Money::fromFen(500), Today());
    auto *w = new FrmTongJi;
    Click(w, "Option3");
    Click(w, "Option4");
    w->findChild<QComboBox *>(QStringLiteral("ComboDay"))->setCurrentIndex(0);
    // Pressed last, since the choices above decide what is counted.
    Click(w, "CmdTongJi");
    return w;
})
namespace {

// A month of income as a chart: fees on a few days, recharges, rent taken at returns.
QWidget *incomeChart()
{
    Connection connection(GetConnectionString());
    const QDate first(2024, 3, 1);
    // Each row is a day of March 2024 with its amounts: {5, 6, 0, 100} is 5 March with rent 6, no
    // fee and 100 paid in. A zero is stored as null through nullif, like a column that was never
    // filled.
    const struct
    {
        int day;
        double rent, fee, paid;
    } days[] = {{2, 0, 50, 0}, {5, 6, 0, 100}, {9, 4.5, 0, 30}, {12, 0, 100, 50},
                {18, 12, 0, 0}, {23, 3, 50, 80}, {28, 7.5, 0, 20}};
    // Gives the numbers JY90000001 to JY90000007, a range kept apart from the demo's low numbers.
    // The day is added to the first of the month less one, so day 2 becomes 2024-03-02.
    int number = 1;
    for (const auto &row : days)
        RunPrepared(connection.database(),
                    QStringLiteral("insert into 交易 (交易编号, 会员编号, 交纳租金, 注册会费, 交纳会费, 日期, 备注) "
                                   "values (printf('JY9%07d', ?), 'HY000001', nullif(?, 0), nullif(?, 0), "
                                   "nullif(?, 0), ?, '冲值')"),
                    {number++, row.rent, row.fee, row.paid, DateText(first.addDays(row.day - 1))});
    auto *w = new FrmTongJi;
    Click(w, "Option3");
    // Year and month must be those of the rows above, or the chart would have nothing from them.
    w->findChild<QComboBox *>(QStringLiteral("ComboYear"))->setCurrentText(QStringLiteral("2024"));
    w->findChild<QComboBox *>(QStringLiteral("ComboMonth"))->setCurrentText(QStringLiteral("3"));
    Click(w, "CmdTongJi");
    // The second result tab, chosen after the figures have been worked out.
    w->findChild<QTabWidget *>(QStringLiteral("TabJieGuo"))->setCurrentIndex(1);
    return w;
}

}

GALLERY_SHOT(FrmTongJi_chart, incomeChart)
