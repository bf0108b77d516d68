/*
 * Works the print settings window through its boxes and compares what it shows with the rows of
 * the 设置 table. An empty shop has no rows there, so the first test sees the built-in defaults;
 * others save and read back, store a printer that is not installed, enter grids out of range, or
 * leave with Esc. The fake printers are set up before the window opens, because the printer list
 * is expected to be filled by then. A refused or abandoned window must leave the table empty.
 */
#include "FrmDySheZhi.h"

#include "drivers.h"
#include "module1.h"
#include "printfiles.h"
#include "printsettings.h"
#include "testmain.h"
#include "testshop.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

namespace {

// The fixed order lets the whole table be compared as one list, so that an extra or missing row
// fails too.
const QString Settings = QStringLiteral("select 名称, 值 from 设置 order by 名称");

// Gives the texts in list order, so that comparing them checks the order and the number of items
// as well.
QStringList Items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

}

class TestDySheZhi : public QObject
{
    Q_OBJECT

    struct Window
    {
        FrmDySheZhi w;
        Driver clerk{w};
        Window()
        {
            w.show();
            // Key presses and the focus check in refusedGrids need an active window:
            // QApplication::focusWidget() gives null without one.
            if (!QTest::qWaitForWindowActive(&w))
                qFatal("the print settings window did not come up");
        }
    };

private slots:
    void opensWithTheDefaults()
    {
        TestShop shop;
        FakePrinters printers({QStringLiteral("收银台"), QStringLiteral("办公室")}, shop.folder());
        Window open;
        const Driver &clerk = open.clerk;
        QCOMPARE(open.w.windowTitle(), QStringLiteral("打印设置"));
        QCOMPARE(clerk.find<QLineEdit>("TxtDianMing")->text(), QString());
        QCOMPARE(clerk.find<QLineEdit>("TxtDiZhi")->text(), QString());
        QCOMPARE(Items(clerk.find<QComboBox>("ComboZhiZhang")),
                 (QStringList{QStringLiteral("58毫米卷纸"), QStringLiteral("80毫米卷纸"), QStringLiteral("A4纸")}));
        QCOMPARE(clerk.find<QComboBox>("ComboZhiZhang")->currentText(), QStringLiteral("80毫米卷纸"));
        QVERIFY(!clerk.find<QCheckBox>("ChkDaYin")->isChecked());
        // The installed printers follow the first item, which names no printer and is the default.
        QCOMPARE(Items(clerk.find<QComboBox>("ComboDaYinJi")),
                 (QStringList{QStringLiteral("（首次打印时选择）"), QStringLiteral("收银台"), QStringLiteral("办公室")}));
        QCOMPARE(clerk.find<QComboBox>("ComboDaYinJi")->currentIndex(), 0);
        QCOMPARE(clerk.find<QLineEdit>("TxtLieShu")->text(), QStringLiteral("3"));
        QCOMPARE(clerk.find<QLineEdit>("TxtHangShu")->text(), QStringLiteral("8"));
        QVERIFY(shop.messages.isEmpty());
    }

    // What is saved is read back by the next window, and by the slips.
    void savedAndShownAgain()
    {
        TestShop shop;
        FakePrinters printers({QStringLiteral("收银台"), QStringLiteral("办公室")}, shop.folder());
        {
            // This window is destroyed at the end of the block, so what the next one shows must
            // come from the stored settings.
            Window open;
            const Driver &clerk = open.clerk;
            // The spaces around the name are expected to be trimmed, as the stored row and the
            // next window show.
            clerk.type("TxtDianMing", QStringLiteral("  澄屿音像东门店 "));
            clerk.type("TxtDiZhi", QStringLiteral("滨江路100号"));
            clerk.choose("ComboZhiZhang", QStringLiteral("58毫米卷纸"));
            // The box starts unticked, so one click ticks it and 1 is stored.
            clerk.click("ChkDaYin");
            clerk.choose("ComboDaYinJi", QStringLiteral("办公室"));
            // Both grid boxes open filled, with 3 and 8, so their text is replaced rather than
            // typed into an empty box.
            clerk.retype("TxtLieShu", QStringLiteral("2"));
            clerk.retype("TxtHangShu", QStringLiteral("13"));
            clerk.click("CmdSave");
            QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("打印设置已保存！")});
            QVERIFY(!open.w.isVisible());
        }
        // Everything is stored as text: the 58 mm roll as 0, the tick as 1, the printer by its
        // name.
        QCOMPARE(shop.rows(Settings),
                 (QStringList{QStringLiteral("交易后打印小票|1"), QStringLiteral("地址|滨江路100号"),
                              QStringLiteral("小票纸张|0"), QStringLiteral("店名|澄屿音像东门店"),
                              QStringLiteral("打印机|办公室"), QStringLiteral("标签列数|2"), QStringLiteral("标签行数|13")}));

        Window again;
        const Driver &clerk = again.clerk;
        QCOMPARE(clerk.find<QLineEdit>("TxtDianMing")->text(), QStringLiteral("澄屿音像东门店"));
        QCOMPARE(clerk.find<QComboBox>("ComboZhiZhang")->currentText(), QStringLiteral("58毫米卷纸"));
        QVERIFY(clerk.find<QCheckBox>("ChkDaYin")->isChecked());
        QCOMPARE(clerk.find<QComboBox>("ComboDaYinJi")->currentText(), QStringLiteral("办公室"));
        QCOMPARE(clerk.find<QLineEdit>("TxtHangShu")->text(), QStringLiteral("13"));
    }

    // A printer stored before but not installed now is still the choice shown; the
    // first item stores none.
    void printerNoLongerInstalled()
    {
        TestShop shop;
        FakePrinters printers({QStringLiteral("收银台")}, shop.folder());
        // Stored before the window opens, under a name missing from the installed printers above.
        shop.exec(QStringLiteral("insert into 设置 values ('打印机', '旧打印机')"));
        Window open;
        const Driver &clerk = open.clerk;
        // The stored printer is put in after the first item and before the installed ones. Were it
        // left out, saving the window unchanged would lose the choice.
        QCOMPARE(Items(clerk.find<QComboBox>("ComboDaYinJi")),
                 (QStringList{QStringLiteral("（首次打印时选择）"), QStringLiteral("旧打印机"), QStringLiteral("收银台")}));
        QCOMPARE(clerk.find<QComboBox>("ComboDaYinJi")->currentText(), QStringLiteral("旧打印机"));
        clerk.choose("ComboDaYinJi", QStringLiteral("（首次打印时选择）"));
        clerk.click("CmdSave");
        // An empty value and a missing row both read as an empty string here.
        QCOMPARE(shop.scalar(QStringLiteral("select 值 from 设置 where 名称 = '打印机'")).toString(), QString());
    }

    // The allowed grids are 1 to 5 columns and 1 to 13 rows; 0, 6 and 14 lie just outside. The
    // focus column names the box that the clerk must be led back to.
    void refusedGrids_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no columns") << "" << "8" << "请输入标签列数！" << "TxtLieShu";
        QTest::newRow("no rows") << "3" << "" << "请输入标签行数！" << "TxtHangShu";
        QTest::newRow("zero columns") << "0" << "8" << "标签列数必须是 1 到 5 之间的整数" << "TxtLieShu";
        QTest::newRow("six columns") << "6" << "8" << "标签列数必须是 1 到 5 之间的整数" << "TxtLieShu";
        QTest::newRow("fourteen rows") << "3" << "14" << "标签行数必须是 1 到 13 之间的整数" << "TxtHangShu";
        // Pasted past the key filter: the box's own range is told, not that of counts.
        QTest::newRow("minus one column, pasted") << "paste:-1" << "8" << "标签列数必须是 1 到 5 之间的整数" << "TxtLieShu";
        QTest::newRow("half a row, pasted") << "3" << "paste:.5" << "标签行数必须是 1 到 13 之间的整数" << "TxtHangShu";
    }
    void refusedGrids()
    {
        QFETCH(QString, columns);
        QFETCH(QString, rows);
        QFETCH(QString, focus);
        TestShop shop;
        FakePrinters printers({}, shop.folder());
        Window open;
        const Driver &clerk = open.clerk;
        // Values marked "paste:" go in by the clipboard, the others by keys. mid(6) drops the six
        // characters of the mark, so "paste:-1" pastes -1.
        const auto enter = [&](const char *box, const QString &value) {
            if (!value.startsWith(QStringLiteral("paste:"))) {
                clerk.retype(box, value);
                return;
            }
            auto *line = clerk.find<QLineEdit>(box);
            line->setFocus();
            // With the old text selected, the paste replaces it; otherwise -1 would join the 3
            // already there.
            line->selectAll();
            QGuiApplication::clipboard()->setText(value.mid(6));
            line->paste();
        };
        enter("TxtLieShu", columns);
        enter("TxtHangShu", rows);
        clerk.click("CmdSave");
        QCOMPARE(shop.messages.count(), 1);
        QTEST(shop.messages.last().text, "message");
        QCOMPARE(shop.messages.last().title, QStringLiteral("打印设置"));
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        // Saving was clicked last, so the focus is on this box only if the refusal moved it there.
        QCOMPARE(QApplication::focusWidget(), clerk.find(focus));
        QVERIFY(open.w.isVisible());
        // Nothing at all may be written, not even the half of the grid that was valid.
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 设置")).toInt(), 0);
    }

    // A name as long as the box takes, with characters outside the fonts, is kept as
    // typed; a longer one is cut at the box's length.
    void longNameAndEmoji()
    {
        TestShop shop;
        FakePrinters printers({}, shop.folder());
        // 199 and 3 characters make 202. The box takes 200, so 店 is the last one kept and 多余 is
        // cut off.
        const QString longName = QString(199, QChar(u'音')) + QStringLiteral("店多余");
        // The disc lies above U+FFFF and takes two QChars, which must both reach the database and
        // come back.
        const QString emoji = QStringLiteral("滨江路\U0001F4BF号");
        {
            Window open;
            open.clerk.type("TxtDianMing", longName);
            open.clerk.type("TxtDiZhi", emoji);
            open.clerk.click("CmdSave");
        }
        QCOMPARE(shop.scalar(QStringLiteral("select 值 from 设置 where 名称 = '店名'")).toString(),
                 QString(199, QChar(u'音')) + QStringLiteral("店"));
        QCOMPARE(shop.scalar(QStringLiteral("select 值 from 设置 where 名称 = '地址'")).toString(), emoji);
    }

    void exitStoresNothing()
    {
        TestShop shop;
        FakePrinters printers({}, shop.folder());
        Window open;
        open.clerk.type("TxtDianMing", QStringLiteral("东门店"));
        // Esc must close the window without saving and without a question, although a name has
        // been typed.
        open.clerk.press("TxtDianMing", Qt::Key_Escape);
        QVERIFY(!open.w.isVisible());
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 设置")).toInt(), 0);
    }
};

REGISTER_TEST(TestDySheZhi)

#include "tst_dyshezhi.moc"
