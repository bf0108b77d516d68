#pragma once

// What the disc window tests share: the reference lists and a catalogue of known
// titles, the keywords that must stay text, and the query window open in a stand-in
// for the main window.

#include "FrmChaXun.h"
#include "FrmDpXiuGai.h"
#include "appinfo.h"
#include "drivers.h"
#include "grids.h"
#include "shownboxes.h"
#include "standinmain.h"
#include "testshop.h"
#include "windowopener.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <memory>

// Languages, categories and suppliers in stored order (one with blanks around it), and
// five titles; DP000001, DP000003 and DP000004 have DY in their short codes.
inline void AddCatalogue(const TestShop &shop)
{
    shop.exec(QStringLiteral("insert into 语言 values (1, '国语'), (2, ' 粤语 '), (3, '英语')"));
    shop.exec(QStringLiteral("insert into 类别 values (1, '动作'), (2, '喜剧'), (3, '科幻')"));
    shop.exec(QStringLiteral("insert into 供货商 values (1, '东方音像'), (2, '华星唱片')"));
    shop.exec(QStringLiteral(
        "insert into 碟片 (碟片编号, 片名, 拼音简码, 主演, 语言, 类别, 价格, 库存数量, 供货商, 入库日期) values "
        "('DP000001', '电影', 'DY', '张三', '国语', '动作', 10, 5, '东方音像', '2024-05-01'),"
        "('DP000002', '星球大战', 'XQDZ', '马克', '英语', '科幻', 25, 3, '华星唱片', '2024-05-12'),"
        "('DP000003', '大雨', 'DY', '李四', '粤语', '喜剧', 12.5, 2, '东方音像', '2024-06-01'),"
        "('DP000004', 'Dynasty', 'Dynasty', 'Tom', '英语', '动作', 21, 1, '华星唱片', '2024-06-15'),"
        "('DP000005', 'Rock''n''Roll', 'Rock''n''Ro', 'Ann', '英语', '喜剧', 8, 4, '东方音像', '2024-07-01')"));
}

inline const QStringList AllDiscs{QStringLiteral("DP000001"), QStringLiteral("DP000002"), QStringLiteral("DP000003"),
                                  QStringLiteral("DP000004"), QStringLiteral("DP000005")};

// Every stored title, column by column, in stored order.
inline QStringList Catalogue(const TestShop &shop)
{
    return shop.rows(QStringLiteral("select * from 碟片 order by rowid"));
}

inline QString StoredDisc(const TestShop &shop, const QString &number)
{
    return shop.rows(QStringLiteral("select * from 碟片 where 碟片编号 = ?"), {number}).value(0);
}

// Keywords that must be searched for as text and do nothing else.
inline void AddBadKeywords()
{
    QTest::addColumn<QString>("keyword");
    QTest::newRow("apostrophe") << QStringLiteral("'");
    QTest::newRow("quote") << QStringLiteral("\"");
    QTest::newRow("percent") << QStringLiteral("%");
    QTest::newRow("underscore") << QStringLiteral("_");
    QTest::newRow("sql") << QStringLiteral("'; drop table 碟片; --");
    QTest::newRow("10000 characters") << QString(10000, QChar(u'碟'));
}

// Pastes into a box, as Ctrl+V does: the clipboard passes no key filter.
inline void Paste(const Driver &clerk, const char *box, const QString &text)
{
    auto *line = clerk.find<QLineEdit>(box);
    line->setFocus();
    line->selectAll();
    QApplication::clipboard()->setText(text);
    PressKey(line, Qt::Key_V, Qt::ControlModifier);
}

// A keyword box that a clerk fills in one go (a long or odd text), after a click
// that empties it.
inline void PutKeyword(const Driver &clerk, const QString &keyword)
{
    QTest::mouseClick(clerk.find("TxtKeyWords"), Qt::LeftButton);
    clerk.find<QLineEdit>("TxtKeyWords")->insert(keyword);
}

// A modal window as the main window (or the query window) opens it, shown and ready
// for the clerk; deleted at the end of the test unless it closed itself.
template <class Window>
struct Modal
{
    QPointer<Window> w;
    Driver clerk;

    explicit Modal(QWidget *parent = nullptr) : Modal(WindowOpener::OpenModal<Window>(parent)) {}
    explicit Modal(Window *open) : w(open), clerk(*open)
    {
        if (!QTest::qWaitForWindowExposed(open))
            qFatal("a window did not come up");
    }
    ~Modal() { delete w.data(); }
};

// Opened from the main window now, the modify window is in its own mode, empty: no
// hand-over from a query window is left behind.
inline void NextOpeningIsOwnMode()
{
    Modal<FrmDpXiuGai> own;
    QCOMPARE(own.w->QueryDisc(), QString());
    QCOMPARE(own.clerk.find<QLineEdit>("TxtBianhao")->text(), QString());
}

// The query window, open inside a stand-in for the main window.
struct QueryWindow
{
    std::unique_ptr<StandInMain> main = std::make_unique<StandInMain>();
    FrmChaXun *w = nullptr;
    std::unique_ptr<Driver> clerk;

    QueryWindow()
    {
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            qFatal("the main window did not come up");
        w = WindowOpener::OpenChild<FrmChaXun>(main->ClientArea());
        clerk = std::make_unique<Driver>(*w);
    }

    void search(const QString &keyword, const QString &column) const
    {
        QTest::mouseClick(clerk->find("TxtKeyWords"), Qt::LeftButton);
        clerk->type("TxtKeyWords", keyword);
        clerk->choose("ComboLeiBie", column);
        clerk->click("CmdSearch");
    }

    QStringList numbers() const { return GridColumn(clerk->find<QTableView>("DataGrid1"), 0); }
};
