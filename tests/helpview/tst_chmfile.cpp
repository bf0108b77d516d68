/*
 * Opens the compiled help file once, in initTestCase, and lets most tests read that one ChmFile
 * without changing it. Title, page list, contents tree and keyword index are compared with fixed
 * strings, so these expectations have to follow the text of the help itself. The tables in the
 * _data methods feed one lookup per row, and a walk over both trees then checks that their links
 * lead somewhere. The last tests leave the shared file alone: they pass literal input to the
 * sitemap parser and the text decoder, and give a fresh ChmFile files it must refuse.
 */
#include "chmfile.h"
#include "testmain.h"

#include <QTemporaryDir>

// The program's own help file, as the build compiles it.
class TestChmFile : public QObject
{
    Q_OBJECT

    ChmFile m_help;

    // The topic under the names given, one name per level.
    static const HelpTopic *topicAt(const QList<HelpTopic> &topics, const QStringList &names)
    {
        // Among siblings of the same name only the first is followed; there is no going back to a
        // later one. The names must not be empty, and the pointer returned points into the given
        // list, so that list has to outlive it.
        for (const HelpTopic &topic : topics) {
            if (topic.name != names.first())
                continue;
            // With {登录与系统, 主窗口} the first call matches the heading and searches its children for
            // {主窗口}; there one name is left, so that topic is the answer.
            return names.size() == 1 ? &topic : topicAt(topic.children, names.mid(1));
        }
        return nullptr;
    }

    static void collectPages(const QList<HelpTopic> &topics, QStringList &pages)
    {
        for (const HelpTopic &topic : topics) {
            // A heading without a page adds nothing itself, but its children are still visited
            // below.
            if (!topic.page.isEmpty())
                pages.append(topic.page);
            collectPages(topic.children, pages);
        }
    }

private slots:
    // A failure here makes Qt Test skip the tests that follow, so they can count on an open file.
    void initTestCase() { QVERIFY2(m_help.open(QStringLiteral(HELP_CHM)), HELP_CHM); }

    void titleAndStartPage()
    {
        QCOMPARE(m_help.title(), QStringLiteral("澄屿音像制品租赁管理系统 帮助"));
        QCOMPARE(m_help.startPage(), QStringLiteral("index.html"));
        QVERIFY(m_help.pages().contains(QStringLiteral("rent.html")));
        // The style sheet is no page, yet read finds it below, even with a leading slash.
        QVERIFY(!m_help.pages().contains(QStringLiteral("style.css")));
        QVERIFY(m_help.read(QStringLiteral("index.html")).contains("<h1>澄屿音像制品租赁管理系统</h1>"));
        QVERIFY(m_help.read(QStringLiteral("/style.css")).size() > 0);
        // An unknown name gives empty bytes, which is how a caller can tell that it is missing.
        QVERIFY(m_help.read(QStringLiteral("nothing.html")).isEmpty());
    }

    void contents_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("page");
        QTest::newRow("first entry") << QStringList{u"欢迎使用"_qs} << "index.html";
        QTest::newRow("a heading without a page") << QStringList{u"登录与系统"_qs} << "";
        QTest::newRow("under a heading") << QStringList{u"登录与系统"_qs, u"主窗口"_qs} << "mainwindow.html";
        QTest::newRow("first run") << QStringList{u"登录与系统"_qs, u"首次使用"_qs} << "firstrun.html";
    }
    void contents()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, page);
        QCOMPARE(m_help.contents().first().name, QStringLiteral("欢迎使用"));
        const HelpTopic *topic = topicAt(m_help.contents(), names);
        // Has to come before the page is compared, since topicAt gives null for an unknown path.
        QVERIFY2(topic, qPrintable(names.join(QLatin1Char('/'))));
        QCOMPARE(topic->page, page);
    }

    void index_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("page");
        QTest::newRow("with an anchor") << u"F1 帮助"_qs << "mainwindow.html#keys";
        QTest::newRow("a key") << u"F3 音像出租"_qs << "rent.html";
        QTest::newRow("Chinese") << u"拼音简码"_qs << "pinyin.html";
    }
    void index()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, page);
        // The iterators come from separate calls of index(), so these must refer to the same list.
        const auto found = std::find_if(m_help.index().begin(), m_help.index().end(),
                                        [&keyword](const HelpTopic &topic) { return topic.name == keyword; });
        QVERIFY2(found != m_help.index().end(), qPrintable(keyword));
        QCOMPARE(found->page, page);
    }

    // Every page the contents and the index name is in the file.
    void everyLinkIsAPageOfTheFile()
    {
        QStringList pages;
        collectPages(m_help.contents(), pages);
        collectPages(m_help.index(), pages);
        // Without this an empty list would pass the loop unchecked. Links are counted, not
        // distinct pages: one named in both trees counts twice.
        QVERIFY(pages.size() > 20);
        // An entry such as mainwindow.html#keys carries an anchor, so PageOfLink is applied before
        // the file is asked.
        for (const QString &page : pages)
            QVERIFY2(m_help.contains(PageOfLink(page)), qPrintable(page));
    }

    void pageTitles()
    {
        QCOMPARE(m_help.pageTitle(QStringLiteral("rent.html")), QStringLiteral("音像出租"));
        QCOMPARE(m_help.pageTitle(QStringLiteral("nothing.html")), QStringLiteral("nothing.html"));
    }

    void sitemapShapes()
    {
        // Mixes upper and lower case tags, double, single and no quotes, and list items that are
        // not closed. The properties object at the start must not become a topic, and a list right
        // after an entry holds that entry's children.
        const QList<HelpTopic> topics = ParseSitemap(QStringLiteral(
            "<OBJECT type=\"text/site properties\"><param name=\"Window Styles\" value=\"0x800025\"></OBJECT>"
            "<ul><li><object type='text/sitemap'><param name=Name value='一'><param name=\"Local\" value=\"a.html\"></object>"
            "<UL><LI><OBJECT type=\"text/sitemap\"><PARAM NAME=\"Name\" VALUE=\"一之一\"><param name=\"Local\" value=\"b.html#x\"></OBJECT>"
            "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"更深\"></OBJECT></UL>"
            "</UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"二\"></OBJECT></UL>"));
        QCOMPARE(topics.size(), 2);
        QCOMPARE(topics[0].name, QStringLiteral("一"));
        QCOMPARE(topics[0].page, QStringLiteral("a.html"));
        QCOMPARE(topics[0].children.size(), 1);
        QCOMPARE(topics[0].children[0].page, QStringLiteral("b.html#x"));
        QCOMPARE(topics[0].children[0].children[0].name, QStringLiteral("更深"));
        QCOMPARE(topics[1].name, QStringLiteral("二"));
        // 二 follows the closing tag of the nested list, so it is back on the top level beside 一.
        QVERIFY(topics[1].children.isEmpty());
    }

    void textIsUtf8ElseChinese()
    {
        // 0xb3 cannot begin a UTF-8 character, so the four bytes have to be read as two Chinese
        // characters of two bytes each.
        QCOMPARE(DecodeHelpText(QByteArray("\xb3\xce\xd3\xec")), QStringLiteral("澄屿"));
        QCOMPARE(DecodeHelpText(QStringLiteral("澄屿").toUtf8()), QStringLiteral("澄屿"));
    }

    void aFileThatIsNoHelpIsRefused()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("help.chm")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a help file");
        // Closing writes the buffered text out before the file is opened again by name.
        file.close();
        ChmFile help;
        QVERIFY(!help.open(file.fileName()));
        QVERIFY(!help.open(dir.filePath(QStringLiteral("missing.chm"))));
        QVERIFY(!help.isOpen());
    }
};

REGISTER_TEST(TestChmFile)
#include "tst_chmfile.moc"
