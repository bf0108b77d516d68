/*
 * Tests the help viewer against a real help file, HELP_CHM, through its controls: the opening
 * page, the history, the contents tree, the keyword index, the full-text search and the wording.
 * Each test builds its own window and opens the file first, since pages, contents and index come
 * from it. Most then act through a Driver and compare the page shown, which is read back from the
 * browser's address. The expected titles and page names are those of the help file, so a change
 * there can mean a change here.
 */
#include "FrmBangZhu.h"
#include "chmbrowser.h"
#include "drivers.h"
#include "testmain.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>

// The help viewer's window, driven as a reader would.
class TestBangZhu : public QObject
{
    Q_OBJECT

    static QString shownPage(const Driver &reader)
    {
        // Taken from the browser's source and not from the window, so it tells what is really on
        // show.
        return ChmBrowser::pageOf(reader.find<QTextBrowser>("TxtYeMian")->source());
    }

    // The texts in row order, so comparing them checks the order as well as the content.
    static QStringList listed(const Driver &reader, QAnyStringView list)
    {
        QStringList texts;
        const auto *widget = reader.find<QListWidget>(list);
        for (int row = 0; row < widget->count(); ++row)
            texts.append(widget->item(row)->text());
        return texts;
    }

    static QTreeWidgetItem *contentsItem(const Driver &reader, const QString &name)
    {
        // MatchRecursive is needed to reach items below the top level. Of several items with the
        // same name the first is taken, and null means there is none.
        const QList<QTreeWidgetItem *> found =
            reader.find<QTreeWidget>("TreeMuLu")->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

private slots:
    void startsOnTheFirstPageWithTheFileTitle()
    {
        FrmBangZhu window;
        QVERIFY(window.openFile(QStringLiteral(HELP_CHM)));
        window.show();
        Driver reader(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("澄屿音像制品租赁管理系统 帮助"));
        // No page has been asked for: openFile alone must bring up the first one.
        QCOMPARE(shownPage(reader), QStringLiteral("index.html"));
        QVERIFY(reader.find<QTextBrowser>("TxtYeMian")->toPlainText().contains(QStringLiteral("柜台日常工作")));
        // The welcome page's table is not cut: the page has its width, as the screen allows.
        const QTextBrowser *page = reader.find<QTextBrowser>("TxtYeMian");
        // Nine tenths of the usable screen width, for example 1728 of 1920. On a small screen the
        // window may stop at this width even if the page would need more, so either condition
        // passes.
        const int room = window.screen()->availableGeometry().width() * 9 / 10;
        QVERIFY2(page->viewport()->width() >= page->document()->idealWidth() || window.width() >= room,
                 qPrintable(QStringLiteral("%1 < %2").arg(page->viewport()->width()).arg(page->document()->idealWidth())));
    }

    void aPageAskedForAndOneNotInTheFile_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a page") << "rent.html" << "rent.html";
        // The anchor only gives a place in the page, so the expected name is without it.
        QTest::newRow("with an anchor") << "print.html#reprint" << "print.html";
        // A missing page and an empty name both fall back to the first page, so help opens on
        // something readable.
        QTest::newRow("not in the file") << "nothing.html" << "index.html";
        QTest::newRow("none") << "" << "index.html";
    }
    void aPageAskedForAndOneNotInTheFile()
    {
        QFETCH(QString, asked);
        QFETCH(QString, shown);
        FrmBangZhu window;
        QVERIFY(window.openFile(QStringLiteral(HELP_CHM)));
        window.showPage(asked);
        // The window is never shown in this test; the page is set all the same.
        QCOMPARE(shownPage(Driver(window)), shown);
    }

    // A click in the contents shows the page and the keys go back and forth.
    void contentsThenBackAndForward()
    {
        FrmBangZhu window;
        QVERIFY(window.openFile(QStringLiteral(HELP_CHM)));
        window.show();
        Driver reader(window);
        QTreeWidget *tree = reader.find<QTreeWidget>("TreeMuLu");
        QTreeWidgetItem *rent = contentsItem(reader, QStringLiteral("音像出租"));
        QVERIFY(rent);
        // The first page is the start of the history, so there is nothing to go back to yet.
        QVERIFY(!reader.find<QAction>("HouTui")->isEnabled());
        // Making the item current is what shows its page, so the mouse and the arrow keys come to
        // the same thing.
        tree->setCurrentItem(rent);
        QCOMPARE(shownPage(reader), QStringLiteral("rent.html"));
        QVERIFY(reader.find<QTextBrowser>("TxtYeMian")->toPlainText().contains(QStringLiteral("出租步骤")));

        // A link in the page; the contents follow it.
        reader.find<QTextBrowser>("TxtYeMian")->setSource(ChmBrowser::urlOf(QStringLiteral("return.html")));
        // The tree follows the page, though the page was not chosen in the tree. This must not add
        // a step to the history, or the steps back below would land elsewhere.
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("音像归还"));

        // The history is now index, rent, return. Alt+Left goes to rent and HouTui to index;
        // QianJin twice then goes through rent to return, the end, where it is disabled.
        PressKey(reader.find<QTextBrowser>("TxtYeMian"), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(shownPage(reader), QStringLiteral("rent.html"));
        // The very same item, not just one with an equal name.
        QCOMPARE(tree->currentItem(), rent);
        reader.trigger("HouTui");
        QCOMPARE(shownPage(reader), QStringLiteral("index.html"));
        QVERIFY(!reader.find<QAction>("HouTui")->isEnabled());
        reader.trigger("QianJin");
        reader.trigger("QianJin");
        QCOMPARE(shownPage(reader), QStringLiteral("return.html"));
        QVERIFY(!reader.find<QAction>("QianJin")->isEnabled());
        reader.trigger("ZhuYe");
        QCOMPARE(shownPage(reader), QStringLiteral("index.html"));
    }

    // Typing in the index moves to the keyword; Enter shows its page.
    void index_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("page");
        QTest::newRow("start of a keyword") << "F3" << u"F3 音像出租"_qs << "rent.html";
        // A keyword is found whatever the letter case typed.
        QTest::newRow("small letters") << "f4" << u"F4 音像归还"_qs << "return.html";
        QTest::newRow("Chinese start") << u"拼音"_qs << u"拼音简码"_qs << "pinyin.html";
        // No keyword begins with this text, so the match has to come from the middle of one.
        QTest::newRow("inside a keyword") << u"简码"_qs << u"拼音简码"_qs << "pinyin.html";
    }
    void index()
    {
        QFETCH(QString, typed);
        QFETCH(QString, keyword);
        QFETCH(QString, page);
        FrmBangZhu window;
        QVERIFY(window.openFile(QStringLiteral(HELP_CHM)));
        window.show();
        Driver reader(window);
        // The list is filled as soon as the file is open, before its tab is chosen.
        QVERIFY(listed(reader, "LstSuoYin").contains(QStringLiteral("首次使用")));
        reader.find<QTabWidget>("TabDaoHang")->setCurrentIndex(1);
        reader.type("TxtGuanJianCi", typed);
        // Typing alone only moves the selection; the page changes with Enter, checked next.
        QCOMPARE(reader.find<QListWidget>("LstSuoYin")->currentItem()->text(), keyword);
        reader.press("TxtGuanJianCi", Qt::Key_Return);
        QCOMPARE(shownPage(reader), page);
    }

    // Words are found anywhere in a page's text, inside a Chinese sentence as well.
    void search_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("label");
        QTest::newRow("inside a sentence") << u"剩余数量"_qs << QStringList{u"音像出租"_qs} << u"共找到 1 个页面。"_qs;
        QTest::newRow("on two pages")
            << u"放大镜"_qs << QStringList{u"音像出租"_qs, u"音像归还"_qs} << u"共找到 2 个页面。"_qs;
        // Blanks at the ends and between words do not count, and a page must hold all the words:
        // the first alone is on two pages, both together on one. XQDZ in capitals must find the
        // text in any case.
        QTest::newRow("two words, letter case aside")
            << u" 放大镜  XQDZ "_qs << QStringList{u"音像出租"_qs} << u"共找到 1 个页面。"_qs;
        // Finding nothing and asking for nothing have different messages, though both leave the
        // list empty.
        QTest::newRow("nowhere") << u"火星文"_qs << QStringList() << u"没有找到含有“火星文”的页面。"_qs;
        QTest::newRow("blanks only") << u"  "_qs << QStringList() << u"请输入要查找的词。"_qs;
    }
    void search()
    {
        QFETCH(QString, asked);
        QFETCH(QStringList, titles);
        QFETCH(QString, label);
        FrmBangZhu window;
        QVERIFY(window.openFile(QStringLiteral(HELP_CHM)));
        window.show();
        Driver reader(window);
        reader.find<QTabWidget>("TabDaoHang")->setCurrentIndex(2);
        reader.type("TxtSouSuo", asked);
        reader.press("TxtSouSuo", Qt::Key_Return);
        QCOMPARE(reader.find<QLabel>("LabJieGuo")->text(), label);
        QCOMPARE(listed(reader, "LstJieGuo"), titles);
        // The two rows without hits end here, as there is no page to open.
        if (titles.isEmpty())
            return;
        // Enter on a hit shows the page with the words marked, the first in view.
        reader.press("LstJieGuo", Qt::Key_Return);
        const QTextBrowser *page = reader.find<QTextBrowser>("TxtYeMian");
        // No row was chosen in the list, so Enter must act on the first hit. The page is compared
        // by its title, which is what the list shows.
        QCOMPARE(window.file().pageTitle(shownPage(reader)), titles.first());
        QVERIFY(!page->extraSelections().isEmpty());
        // Split as the search does it: " 放大镜  XQDZ " gives 放大镜 first, with the empty parts
        // dropped.
        const QString first = asked.split(QLatin1Char(' '), Qt::SkipEmptyParts).first();
        // The marks are extra selections laid over the page, and the first must cover the first
        // word asked for.
        QCOMPARE(page->extraSelections().first().cursor.selectedText(), first);
        // The text cursor sits on the first mark as well, which is what brings it into view.
        QCOMPARE(page->textCursor().selectedText().toLower(), page->extraSelections().first().cursor.selectedText().toLower());
    }

    // Every word of the window is Chinese: no Latin word outside a key's name.
    void everyWordIsChinese()
    {
        FrmBangZhu window;
        QVERIFY(window.openFile(QStringLiteral(HELP_CHM)));
        window.show();
        Driver reader(window);
        // Takes out what may stay Latin: a mnemonic such as "(&F)" and a shortcut such as
        // "(Alt+Left)".
        const QRegularExpression keyNames(QStringLiteral("\\(&.\\)|\\((Alt|Ctrl)\\+[^)]*\\)"));
        // Two letters or more in a row, so a key such as F3 passes: it has one letter and then a
        // digit.
        const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
        QStringList texts;
        for (const QAction *action : window.findChildren<QAction *>()) {
            // Only named actions are checked, which leaves out those without an object name.
            if (!action->objectName().isEmpty())
                texts << action->text() << action->toolTip();
        }
        for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
            texts << button->text();
        for (const QLabel *label : window.findChildren<QLabel *>())
            texts << label->text();
        const QTabWidget *tabs = reader.find<QTabWidget>("TabDaoHang");
        for (int tab = 0; tab < tabs->count(); ++tab)
            texts << tabs->tabText(tab);
        // Guards the loop below, which would pass without checking anything if no texts had been
        // collected.
        QVERIFY(texts.size() > 10);
        // Each text is a copy, because the key names are cut from it before the check; a failure
        // prints what is left.
        for (QString text : std::as_const(texts)) {
            text.remove(keyNames);
            QVERIFY2(!latinWord.match(text).hasMatch(), qPrintable(text));
        }
    }
};

REGISTER_TEST(TestBangZhu)
#include "tst_bangzhu.moc"
