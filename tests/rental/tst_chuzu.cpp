/*
 * Drives the rent window through its widgets, found by object name, and checks the text boxes, the
 * messages TestShop collected and the rows stored in the tables. A test makes its TestShop first,
 * fills it and sets the day where they matter, and opens a Window last, because the form shows the
 * next rental number and the date as soon as it loads. The usual path is findMember, findDisc and
 * then a click or Enter on CmdChuZu, after which the boxes and the tables have to agree. Slots
 * with a _data twin run once for each row of that table.
 */
#include "FrmChuZu.h"
#include "appinfo.h"
#include "drivers.h"
#include "pgcluster.h"
#include "rentalshop.h"
#include "shownboxes.h"
#include "testmain.h"
#include "today.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Three members of two types and four titles: 001 is in two member numbers, DY in two
// short codes.
void addShop(const TestShop &shop)
{
    // The numbers are the daily rent and how many discs a member of the type may have out.
    // HY000001 has 2 out under a limit of 3, so the window must offer 3 - 2 = 1 more at 1.5 a day.
    AddType(shop, u"普通会员"_s, 1.5, 3);
    AddType(shop, u"金卡会员"_s, 0.5, 8);
    // After the type come the balance and the discs already out. Where the second number is left
    // out the member starts with none, which the tests that count HY000002's rentals from 0 rely
    // on.
    AddMember(shop, u"HY000001"_s, u"李娜"_s, u"普通会员"_s, 20, 2);
    AddMember(shop, u"HY000002"_s, u"王芳"_s, u"金卡会员"_s, 50);
    AddMember(shop, u"HY000010"_s, u"赵磊"_s, u"金卡会员"_s, 8.5, 1);
    // The number after the short code is the stock. The tests lean on these values: one copy of
    // DP000001 for the last-copy case, three of DP000002 for repeated rentals, none of DP000003
    // for the out-of-stock order.
    AddDisc(shop, u"DP000001"_s, u"星球大战"_s, u"XQDZ"_s, 1, u"马克"_s);
    AddDisc(shop, u"DP000002"_s, u"电影"_s, u"DY"_s, 3);
    AddDisc(shop, u"DP000003"_s, u"大约在冬季"_s, u"DYZDJ"_s, 0);
    // The apostrophe is deliberate: the key n's has to find this row, which works only if a quote
    // reaches the search as a plain character.
    AddDisc(shop, u"DP000004"_s, u"Ocean's 11"_s, u"Ocean's 11"_s, 2);
}

// The form under test with a driver for it. Declare it after the TestShop in a test, so that the
// shop's data is there when the form loads and the form is destroyed before the shop.
struct Window
{
    FrmChuZu form;
    // Members are constructed in the order they are declared, so clerk has to stay below form,
    // which it is built from.
    Driver clerk{form};

    Window()
    {
        form.show();
        // The focus checks and the keys sent to the focused widget need an active window. A failed
        // QVERIFY would only leave this constructor and let the test run on, so qFatal ends the
        // program instead.
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the rent window did not show");
    }
    QString text(const char *box) const { return clerk.find<QLineEdit>(box)->text(); }
    QTableView *grid() const { return clerk.find<QTableView>("DataGrid1"); }
    QWidget *focused() const { return QApplication::focusWidget(); }

    // Types the key and presses Enter, as the clerk or a barcode scanner does.
    void enter(const char *box, const QString &key) const
    {
        // The box takes the focus before the typing, so that Enter arrives there even when an
        // earlier search has moved the focus to a button or to the other box.
        clerk.find<QLineEdit>(box)->setFocus();
        clerk.retype(box, key);
        clerk.press(box, Qt::Key_Return);
    }
    // After a hit the form itself moves the focus: to TxtKeyWords when a member is found, to
    // CmdChuZu when a disc is found. Tests that go on with the keyboard depend on that.
    void findMember(const QString &key) const { enter("TxtWords", key); }
    void findDisc(const QString &key) const { enter("TxtKeyWords", key); }

    // Eight boxes in one string: number, name, sex, type, balance, discs out, discs still allowed
    // and daily rent. With no member shown it is seven bars and nothing else. Numbers here are
    // eight characters long, so left(8) gives the member number.
    QString member() const
    {
        QStringList texts;
        for (const char *box : {"TxtHyBianHao", "TxtHyXingMing", "TxtHySex", "TxtHyLeixing", "TxtHyJinE",
                                "TxtJyShuLiang", "TxtKjShuLiang", "TxtZujin"})
            texts.append(text(box));
        return texts.join(u'|');
    }
    // Number, title, leading actor and stock, in that order. Three bare bars mean that no disc is
    // shown.
    QString disc() const
    {
        QStringList texts;
        for (const char *box : {"TxtBianhao", "TxtPianming", "TxtZhuyan", "TxtShuLiang"})
            texts.append(text(box));
        return texts.join(u'|');
    }
};

// Expected when the member's discs out have reached the limit of the type.
const QString NoAllowance = u"此会员已经不能租用碟片，请该用户及时归还租用的碟片！"_s;
// Expected when the stock of the chosen disc is 0 and the member could still take one.
const QString OutOfStock = u"此碟片已经全部租出，请等待其他用户归还！"_s;

}

// Qt Test calls each private slot as a test of its own, while a slot ending in _data only fills
// the table for its namesake. A failing QCOMPARE or QVERIFY returns from the slot at once, so the
// steps after it do not run on a state that is already wrong.
class TestChuZu : public QObject
{
    Q_OBJECT

private slots:
    void theFormAsItLoads()
    {
        TestShop shop;
        // This row must be stored before the window opens. It is a registration without a disc,
        // yet the form goes on from it to JY00000008, so rentals share one run of numbers with
        // other kinds of transaction.
        shop.exec(u"insert into 交易 (交易编号, 会员编号, 备注) values ('JY00000007', 'HY000001', '注册')"_s);
        SetToday(QDate(2024, 3, 5));
        Window w;
        QCOMPARE(w.form.windowTitle(), u"音像出租"_s);
        QCOMPARE(w.text("TxtJyBianHao"), u"JY00000008"_s);
        QCOMPARE(w.text("TxtDate"), u"2024-03-05"_s);
        QCOMPARE(w.text("TxtWords"), QString());
        QCOMPARE(w.text("TxtKeyWords"), QString());
        QCOMPARE(w.clerk.find<QLineEdit>("TxtWords")->maxLength(), 20);
        QCOMPARE(w.clerk.find<QLineEdit>("TxtHySex")->maxLength(), 2);
        for (QLineEdit *box : w.form.findChildren<QLineEdit *>()) {
            // The two flags must differ for each box: a search box is writable and any other box
            // is read-only. Because the loop takes all line edits of the form, a box added later
            // has to be read-only or be named here.
            const bool searchBox = box->objectName() == u"TxtWords"_s || box->objectName() == u"TxtKeyWords"_s;
            QVERIFY2(box->isReadOnly() != searchBox, qPrintable(box->objectName()));
        }
        // The texts are kept as plain char strings and turned into QString with fromUtf8 below, so
        // this source has to stay UTF-8. The runs of spaces inside a label count in the
        // comparison.
        const struct { const char *label; const char *text; const char *box; } labels[] = {
            {"LabelWords", "会员编号:", "TxtWords"}, {"LabelKeyWords", "编号/片名/名称拼音:", "TxtKeyWords"},
            {"LabelKjShuLiang", "可借数量:", "TxtKjShuLiang"}, {"LabelPianming", "片   名:", "TxtPianming"},
            {"LabelShuLiang", "剩余数量:", "TxtShuLiang"}, {"LabelDate", "借出时间:", "TxtDate"},
        };
        for (const auto &label : labels) {
            auto *shown = w.clerk.find<QLabel>(label.label);
            QCOMPARE(shown->text(), QString::fromUtf8(label.text));
            // The buddy is compared as well as the text, so a label with the right words that is
            // tied to another box still fails.
            QCOMPARE(shown->buddy(), w.clerk.find<QLineEdit>(label.box));
        }
        QVERIFY(w.clerk.find<QLabel>("LabelDate")->font().bold());
        QCOMPARE(w.clerk.find<QPushButton>("CmdChuZu")->text(), u"出租"_s);
        QCOMPARE(w.clerk.find<QPushButton>("CmdClear")->text(), u"清空"_s);
        QCOMPARE(w.clerk.find<QPushButton>("CmdExit")->text(), u"完成"_s);
        QVERIFY(!w.clerk.find<QPushButton>("CmdHySouSuo")->icon().isNull());
        QVERIFY(!w.clerk.find<QPushButton>("CmdSouSuo")->icon().isNull());
        QVERIFY(shop.messages.isEmpty());
    }

    void theMemberSearchMatchesAnywhereInTheNumber()
    {
        TestShop shop;
        addShop(shop);
        Window w;
        // The key stands at the end of HY000001 and inside HY000010 (HY00, 001, 0), but not in
        // HY000002.
        w.findMember(u"001"_s);
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(GridColumn(w.grid(), 0), (QStringList{u"HY000001"_s, u"HY000010"_s}));
        QCOMPARE(ShownColumns(w.grid()), (QList<int>{0, 1, 2, 3, 4}));
        // The first row found fills the fields without a click. Discs still allowed is worked out
        // as 3 - 2 = 1.
        QCOMPARE(w.member(), u"HY000001|李娜|女|普通会员|20|2|1|1.5"_s);
        // Enter goes on to the disc search.
        QCOMPARE(w.focused(), w.clerk.find<QLineEdit>("TxtKeyWords"));

        // A click on another row must refill all the fields, also those that come from the type:
        // limit 8 less 1 disc out leaves 7, at 0.5 a day.
        w.clerk.clickRow("DataGrid1", 1);
        QCOMPARE(w.member(), u"HY000010|赵磊|女|金卡会员|8.5|1|7|0.5"_s);
    }

    void theDiscSearchMatchesNumberCodeAndTitle_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("a short code in small letters") << u"xqdz"_s << QStringList{u"DP000001"_s};
        // DY is the whole short code of DP000002 and the start of DYZDJ, the code of DP000003, so
        // both are listed.
        QTest::newRow("part of two codes") << u"dy"_s << QStringList{u"DP000002"_s, u"DP000003"_s};
        QTest::newRow("part of a title") << u"冬季"_s << QStringList{u"DP000003"_s};
        QTest::newRow("part of a number") << u"0004"_s << QStringList{u"DP000004"_s};
        QTest::newRow("a quote is a character") << u"n's"_s << QStringList{u"DP000004"_s};
    }

    void theDiscSearchMatchesNumberCodeAndTitle()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, found);
        TestShop shop;
        addShop(shop);
        Window w;
        w.findDisc(key);
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(GridColumn(w.grid(), 0), found);
        // The discs use the same grid as the members but show other columns, so the set of visible
        // columns has to change with the kind of search.
        QCOMPARE(ShownColumns(w.grid()), (QList<int>{0, 1, 3, 4, 5}));
        QCOMPARE(w.text("TxtBianhao"), found.first());
        // With the focus on the rent button, the next Enter rents the title just found.
        QCOMPARE(w.focused(), w.clerk.find<QPushButton>("CmdChuZu"));
    }

    // A whole disc number, as the scanner types it, is that disc alone, even where a
    // title holds it; a part of one is still looked for in all three columns.
    void aWholeDiscNumberIsThatDiscOnly_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("a whole number") << u"DP000001"_s << QStringList{u"DP000001"_s};
        // In small letters the key is not taken as a whole number. It goes to the search by part,
        // which ignores case and so also finds the title of DP000005.
        QTest::newRow("in small letters") << u"dp000001"_s << QStringList{u"DP000001"_s, u"DP000005"_s};
        QTest::newRow("a part") << u"P000001"_s << QStringList{u"DP000001"_s, u"DP000005"_s};
    }
    void aWholeDiscNumberIsThatDiscOnly()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, found);
        TestShop shop;
        addShop(shop);
        // The title of this disc holds the number of another one. Without this row the search by
        // whole number and the search by part would give the same result for DP000001.
        AddDisc(shop, u"DP000005"_s, u"DP000001 续集"_s, u"XJ"_s, 1);
        Window w;
        w.findDisc(key);
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(GridColumn(w.grid(), 0), found);
    }

    void aKeyMustBeGiven_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("member, empty") << u"TxtWords"_s << QString() << u"会员搜索"_s;
        // The prompt word counts as no key at all, although the box is not empty.
        QTest::newRow("member, the prompt") << u"TxtWords"_s << u"关键词"_s << u"会员搜索"_s;
        QTest::newRow("disc, empty") << u"TxtKeyWords"_s << QString() << u"碟片搜索"_s;
        QTest::newRow("disc, the prompt") << u"TxtKeyWords"_s << u"关键词"_s << u"碟片搜索"_s;
    }

    void aKeyMustBeGiven()
    {
        QFETCH(QString, box);
        QFETCH(QString, key);
        QFETCH(QString, title);
        TestShop shop;
        addShop(shop);
        Window w;
        // A member is found first so that there is something to lose or to keep when the empty key
        // is refused.
        w.findMember(u"002"_s);
        const QString shown = w.member();
        // The byte array made by toLatin1 lives until the end of this statement, so its pointer is
        // valid for the whole call. Storing the pointer in a variable first would leave it
        // dangling.
        w.enter(box.toLatin1().constData(), key);
        QCOMPARE(shop.messages.shown(), QList{Box(MessageBox::Icon::Warning, title, u"请输入搜索的关键词！"_s)});
        // Typing away the member's number lets go of the member: nothing is rented
        // to a member whose number is no longer in the box.
        QCOMPARE(w.member(), box == u"TxtWords"_s ? u"|||||||"_s : shown);
        // The refused search is not run, so the grid still lists the result of the one before.
        QCOMPARE(GridColumn(w.grid(), 0), QStringList{u"HY000002"_s});
    }

    void aSearchThatFindsNothingKeepsTheFields_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("no such number") << u"HY999"_s;
        QTest::newRow("quotes") << u"' \""_s;
        // This key must be looked for as text. The count of members at the end of the test would
        // fail if it ran as a statement.
        QTest::newRow("statement text") << u"'; drop table 会员; --"_s;
    }

    // The member search that finds nobody (a mis-scan) lets go of the member shown and
    // keeps the focus in the member box, its text selected for the next scan; the
    // disc search keeps its fields.
    void aSearchThatFindsNothingKeepsTheFields()
    {
        QFETCH(QString, key);
        TestShop shop;
        addShop(shop);
        Window w;
        w.findMember(u"002"_s);
        w.findDisc(u"xqdz"_s);
        const QString disc = w.disc();
        // Makes sure that a member is shown before the failing search; otherwise the empty fields
        // checked below would prove nothing.
        QVERIFY(!w.member().startsWith(u'|'));

        w.findMember(key);
        QCOMPARE(shop.messages.texts(), QStringList{u"没有找到你要的相关记录"_s});
        QCOMPARE(shop.messages.last().title, u"会员搜索"_s);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Information);
        // The grid takes over the empty result even where fields are kept, so an empty grid does
        // not mean that nothing is chosen.
        QCOMPARE(w.grid()->model()->rowCount(), 0);
        QCOMPARE(w.member(), u"|||||||"_s);
        QCOMPARE(w.focused(), w.clerk.find<QLineEdit>("TxtWords"));
        QCOMPARE(w.clerk.find<QLineEdit>("TxtWords")->selectedText(), key);

        shop.messages.clear();
        w.findDisc(key);
        QCOMPARE(shop.messages.texts(), QStringList{u"没有找到你要的相关记录"_s});
        QCOMPARE(shop.messages.last().title, u"碟片搜索"_s);
        QCOMPARE(w.disc(), disc);
        QCOMPARE(shop.scalar(u"select count(*) from 会员"_s).toInt(), 3);
    }

    // Otherwise the next Enter would rent the title found before.
    void afterADiscSearchThatFoundNothingEnterStaysInTheKeyBox()
    {
        TestShop shop;
        addShop(shop);
        Window w;
        w.findMember(u"002"_s);
        w.findDisc(u"xqdz"_s);
        w.findDisc(u"没有这部"_s);
        QCOMPARE(w.focused(), w.clerk.find<QLineEdit>("TxtKeyWords"));
        shop.messages.clear();
        // With no widget named, the key goes to whatever holds the focus. That must be the key
        // box, where Enter repeats the search and gives the same message, while the title found
        // earlier stays unrented.
        PressKey(nullptr, Qt::Key_Return);
        QCOMPARE(shop.messages.texts(), QStringList{u"没有找到你要的相关记录"_s});
        QCOMPARE(shop.scalar(u"select count(*) from 交易"_s).toInt(), 0);
    }

    void wildcardsTypedAreWildcards()
    {
        TestShop shop;
        addShop(shop);
        Window w;
        // The percent sign stands for any run of characters and the underscore for exactly one, so
        // this key lists all four titles.
        w.findDisc(u"%"_s);
        QCOMPARE(w.grid()->model()->rowCount(), 4);
        w.findDisc(u"DP00000_"_s);
        QCOMPARE(w.grid()->model()->rowCount(), 4);
        w.findMember(u"%"_s);
        QCOMPARE(GridColumn(w.grid(), 0), (QStringList{u"HY000001"_s, u"HY000002"_s, u"HY000010"_s}));
        // The four zeros must follow one free character. HY000010 has a 1 where the fourth of them
        // belongs, so it drops out.
        w.findMember(u"HY_0000_"_s);
        QCOMPARE(GridColumn(w.grid(), 0), (QStringList{u"HY000001"_s, u"HY000002"_s}));
        QVERIFY(shop.messages.isEmpty());
    }

    // A barcode scanner types the number and Enter; the clerk presses Enter on "出租".
    void rentingWithTheKeyboardAlone()
    {
        TestShop shop;
        addShop(shop);
        SetToday(QDate(2024, 3, 1));
        Window w;
        // Nothing sets the focus here: the window has to open with it in the member box, or the
        // first scan would be lost.
        TypeText(nullptr, u"HY000002"_s);
        PressKey(nullptr, Qt::Key_Return);
        TypeText(nullptr, u"DP000002"_s);
        PressKey(nullptr, Qt::Key_Return);
        // The Enter before this one searched and moved the focus to the rent button; this one
        // presses that button.
        PressKey(nullptr, Qt::Key_Return);
        QCOMPARE(shop.messages.texts(), QStringList{u"碟片出租成功！\r\n此碟片的编号为DP000002\r\n片名为《电影》"_s});
        QCOMPARE(shop.messages.last().title, u"出租成功"_s);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Information);
        // The rent stored is 0.5, the rate of the member's type on that day. The five columns
        // after it stay NULL, and 租出 marks the rental as open.
        QCOMPARE(shop.rows(u"select * from 交易"_s),
                 QStringList{u"JY00000001|HY000002|DP000002|2024-03-01|0.5|NULL|NULL|NULL|NULL|NULL|租出"_s});
    }

    // After a rental the next scan is the next title, wherever the focus was left:
    // the digits typed on a button or in the grid go into the disc box, and its Enter
    // searches; nothing is rented twice.
    void theScanAfterARentalIsTheNextTitle_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("where the rental left it") << QString();
        QTest::newRow("出租") << u"CmdChuZu"_s;
        QTest::newRow("清空") << u"CmdClear"_s;
        QTest::newRow("the grid of titles") << u"DataGrid1"_s;
    }
    // Runs a first rental by keyboard, puts the focus where the row says, and scans the next
    // title. An empty name leaves the focus where the rental put it.
    void theScanAfterARentalIsTheNextTitle()
    {
        QFETCH(QString, focus);
        TestShop shop;
        addShop(shop);
        Window w;
        TypeText(nullptr, u"HY000002"_s);
        PressKey(nullptr, Qt::Key_Return);
        TypeText(nullptr, u"DP000001"_s);
        PressKey(nullptr, Qt::Key_Return);
        PressKey(nullptr, Qt::Key_Return);
        auto *discBox = w.clerk.find<QLineEdit>("TxtKeyWords");
        QCOMPARE(w.focused(), discBox);
        // The old number stays in the box but selected, so the next scan replaces it instead of
        // being added to it.
        QCOMPARE(discBox->selectedText(), u"DP000001"_s);
        if (!focus.isEmpty())
            w.clerk.find(focus.toLatin1().constData())->setFocus();

        // If the focus is on a button or the grid, the whole number has to reach the disc box, its
        // first character included, and replace the selected text.
        TypeText(nullptr, u"DP000002"_s);
        PressKey(nullptr, Qt::Key_Return);
        QCOMPARE(discBox->text(), u"DP000002"_s);
        QCOMPARE(w.disc().left(8), u"DP000002"_s);
        PressKey(nullptr, Qt::Key_Return);
        // Exactly two rows: the Enter that ended the second scan searched, and did not press a
        // focused button to rent DP000001 again.
        QCOMPARE(shop.rows(u"select 会员编号, 碟片编号 from 交易 order by rowid"_s),
                 (QStringList{u"HY000002|DP000001"_s, u"HY000002|DP000002"_s}));
    }

    // Typing in the grid searches what it lists: a card while it lists members.
    void aScanInTheGridOfMembersFindsTheMember()
    {
        TestShop shop;
        addShop(shop);
        Window w;
        // HY is in all three numbers, so the grid lists members and a scan typed there belongs to
        // the member box.
        w.findMember(u"HY"_s);
        w.grid()->setFocus();
        TypeText(nullptr, u"HY000010"_s);
        PressKey(nullptr, Qt::Key_Return);
        QCOMPARE(w.text("TxtWords"), u"HY000010"_s);
        QCOMPARE(w.member().left(8), u"HY000010"_s);
        QCOMPARE(w.focused(), w.clerk.find<QLineEdit>("TxtKeyWords"));
        QVERIFY(shop.messages.isEmpty());
    }

    // A member number that finds nobody serves nobody: the next disc scanned is not
    // rented to the member served before.
    void aMisScannedMemberRentsToNobody()
    {
        TestShop shop;
        addShop(shop);
        Window w;
        TypeText(nullptr, u"HY000002"_s);
        PressKey(nullptr, Qt::Key_Return);
        TypeText(nullptr, u"DP000002"_s);
        PressKey(nullptr, Qt::Key_Return);
        PressKey(nullptr, Qt::Key_Return);
        w.clerk.find("TxtWords")->setFocus();
        // Drops the message of the successful rental, so that the list below holds only what the
        // mis-scan causes.
        shop.messages.clear();

        TypeText(nullptr, u"HY000099"_s);
        PressKey(nullptr, Qt::Key_Return);
        QCOMPARE(shop.messages.texts(), QStringList{u"没有找到你要的相关记录"_s});
        QCOMPARE(w.member(), u"|||||||"_s);
        // The focus is still in the member box after the failed search, so this disc number is
        // looked up as a member and again finds nobody.
        TypeText(nullptr, u"DP000004"_s);
        PressKey(nullptr, Qt::Key_Return);
        PressKey(nullptr, Qt::Key_Return);
        // DP000002 is still the chosen title at this point; only the missing member keeps the
        // click from renting it again.
        w.clerk.click("CmdChuZu");
        QCOMPARE(shop.messages.last().text, u"请输入会员编号"_s);
        QCOMPARE(shop.rows(u"select 会员编号, 碟片编号 from 交易 order by rowid"_s),
                 QStringList{u"HY000002|DP000002"_s});
    }

    // Enter anywhere else presses no button of the window's choosing: the member and
    // the title picked in the grid stay, and Enter on "出租" rents them.
    void enterOutsideTheSearchBoxesKeepsWhatWasPicked()
    {
        TestShop shop;
        addShop(shop);
        Window w;
        w.findMember(u"00"_s);
        // The key 00 lists all three members, and row 2 is HY000010. Taking a row other than the
        // first shows later whether Enter repeated the search, since that would go back to row 0.
        w.clerk.clickRow("DataGrid1", 2);
        w.findDisc(u"dy"_s);
        w.clerk.clickRow("DataGrid1", 1);
        const QString member = w.member();
        const QString disc = w.disc();
        QCOMPARE(member.left(8), u"HY000010"_s);
        QCOMPARE(disc.left(8), u"DP000003"_s);
        for (const char *box : {"DataGrid1", "TxtHyJinE", "TxtPianming"}) {
            w.clerk.find(box)->setFocus();
            PressKey(nullptr, Qt::Key_Return);
            QCOMPARE(w.member(), member);
            QCOMPARE(w.disc(), disc);
        }
        QCOMPARE(GridColumn(w.grid(), 0), (QStringList{u"DP000002"_s, u"DP000003"_s}));
        QVERIFY(shop.messages.isEmpty());

        // Back to DP000002, because DP000003 has no stock and could not be rented.
        w.clerk.clickRow("DataGrid1", 0);
        w.clerk.find("CmdChuZu")->setFocus();
        PressKey(nullptr, Qt::Key_Return);
        QCOMPARE(shop.messages.texts(), QStringList{u"碟片出租成功！\r\n此碟片的编号为DP000002\r\n片名为《电影》"_s});
        QCOMPARE(shop.rows(u"select 会员编号, 碟片编号 from 交易"_s), QStringList{u"HY000010|DP000002"_s});
    }

    // Tab and Shift+Tab pass through the grid to the next control; the picked title stays.
    void tabPassesThroughTheGrid_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // The value is wrapped because its type must be the one the column was declared with; the
        // bare enum value has a different type from the flags.
        QTest::newRow("Tab") << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
    void tabPassesThroughTheGrid()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        TestShop shop;
        addShop(shop);
        Window w;
        w.findMember(u"HY000002"_s);
        w.findDisc(u"dy"_s);
        const QString disc = w.disc();
        QCOMPARE(disc.left(8), u"DP000002"_s);
        w.grid()->setFocus();
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both parts have to be
        // sent. A table view by default uses Tab to walk through its cells, which would change the
        // picked row.
        PressKey(w.grid(), modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
        QVERIFY(w.focused() != w.grid());
        QCOMPARE(w.disc(), disc);
        QCOMPARE(w.grid()->currentIndex().row(), 0);
    }

    void aMemberRentsUpToTheLimit()
    {
        TestShop shop;
        addShop(shop);
        Window w;
        w.findMember(u"HY000001"_s);
        w.findDisc(u"DP000002"_s);
        QCOMPARE(w.text("TxtKjShuLiang"), u"1"_s);
        w.clerk.click("CmdChuZu");
        QCOMPARE(shop.messages.texts(), QStringList{u"碟片出租成功！\r\n此碟片的编号为DP000002\r\n片名为《电影》"_s});
        // The boxes follow the rental without a new search: 2 + 1 = 3 out, 3 - 3 = 0 still
        // allowed, and 3 - 1 = 2 left in stock.
        QCOMPARE(w.text("TxtJyShuLiang"), u"3"_s);
        QCOMPARE(w.text("TxtKjShuLiang"), u"0"_s);
        QCOMPARE(w.text("TxtShuLiang"), u"2"_s);

        shop.messages.clear();
        w.clerk.click("CmdChuZu");
        QCOMPARE(shop.messages.texts(), QStringList{NoAllowance});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        // The refused second click must leave everything as the first one stored it: 3 discs out,
        // 2 in stock, lent once, one transaction.
        QCOMPARE(shop.rows(u"select 借阅数量 from 会员 where 会员编号 = 'HY000001'"_s), QStringList{u"3"_s});
        QCOMPARE(shop.rows(u"select 库存数量, 借出次数 from 碟片 where 碟片编号 = 'DP000002'"_s),
                 QStringList{u"2|1"_s});
        QCOMPARE(shop.scalar(u"select count(*) from 交易"_s).toInt(), 1);
    }

    void theLastCopyIsRentedOnce()
    {
        TestShop shop;
        addShop(shop);
        Window w;
        w.findMember(u"HY000002"_s);
        w.findDisc(u"xqdz"_s);
        w.clerk.click("CmdChuZu");
        // The stock goes from 1 to 0 here. The grid's copy of it is read next from column 7 of the
        // model, a column that the grid does not show.
        QCOMPARE(w.text("TxtShuLiang"), u"0"_s);
        // The grid shows the saved stock too.
        QCOMPARE(w.grid()->model()->index(0, 7).data().toString(), u"0"_s);
        shop.messages.clear();
        w.clerk.click("CmdChuZu");
        QCOMPARE(shop.messages.texts(), QStringList{OutOfStock});
        // The second click neither took the stock below 0 nor counted another loan.
        QCOMPARE(shop.rows(u"select 库存数量, 借出次数 from 碟片 where 碟片编号 = 'DP000001'"_s),
                 QStringList{u"0|1"_s});
    }

    void theMemberIsCheckedBeforeTheStock()
    {
        TestShop shop;
        addShop(shop);
        // Brings the member to the limit, 3 of 3, before the search reads the row. The title found
        // below has no stock, so both refusals would apply and only the first check may report.
        shop.exec(u"update 会员 set 借阅数量 = 3 where 会员编号 = 'HY000001'"_s);
        Window w;
        w.findMember(u"HY000001"_s);
        w.findDisc(u"冬季"_s);
        QCOMPARE(w.text("TxtShuLiang"), u"0"_s);
        w.clerk.click("CmdChuZu");
        QCOMPARE(shop.messages.texts(), QStringList{NoAllowance});
    }

    void aMemberAndADiscMustBeChosen()
    {
        TestShop shop;
        addShop(shop);
        Window w;
        w.clerk.click("CmdChuZu");
        // Member and disc are both missing, but one click gives one message, for the member first,
        // and puts the focus in the box to fill.
        QCOMPARE(shop.messages.texts(), QStringList{u"请输入会员编号"_s});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(w.focused(), w.clerk.find<QLineEdit>("TxtWords"));

        w.findMember(u"HY000002"_s);
        shop.messages.clear();
        w.clerk.click("CmdChuZu");
        QCOMPARE(shop.messages.texts(), QStringList{u"请输入碟片编号"_s});
        QCOMPARE(w.focused(), w.clerk.find<QLineEdit>("TxtKeyWords"));
        QCOMPARE(shop.scalar(u"select count(*) from 交易"_s).toInt(), 0);
    }

    void twoRentalsInARowTakeConsecutiveNumbers()
    {
        TestShop shop;
        addShop(shop);
        Window w;
        w.findMember(u"HY000002"_s);
        w.findDisc(u"DP000002"_s);
        QCOMPARE(w.text("TxtJyBianHao"), u"JY00000001"_s);
        w.clerk.click("CmdChuZu");
        QCOMPARE(w.text("TxtJyBianHao"), u"JY00000002"_s);
        // The same title goes to the same member again without a new search, so each rental has to
        // refresh the number, the stock and the counts for the next one.
        w.clerk.click("CmdChuZu");
        QCOMPARE(w.text("TxtJyBianHao"), u"JY00000003"_s);
        QCOMPARE(shop.rows(u"select 交易编号, 会员编号, 碟片编号 from 交易 order by rowid"_s),
                 (QStringList{u"JY00000001|HY000002|DP000002"_s, u"JY00000002|HY000002|DP000002"_s}));
        QCOMPARE(shop.rows(u"select 库存数量, 借出次数 from 碟片 where 碟片编号 = 'DP000002'"_s),
                 QStringList{u"1|2"_s});
        QCOMPARE(w.text("TxtShuLiang"), u"1"_s);
        QCOMPARE(w.text("TxtJyShuLiang"), u"2"_s);
    }

    // Each search result keeps its own current row while the grid shows the other.
    void eachFrameKeepsItsChoice()
    {
        TestShop shop;
        addShop(shop);
        Window w;
        w.findMember(u"00"_s);
        w.clerk.clickRow("DataGrid1", 2);
        QCOMPARE(w.text("TxtHyBianHao"), u"HY000010"_s);
        w.findDisc(u"dy"_s);
        // This click lands in the list of discs and must not move the choice in the member result,
        // which was made at row 2.
        w.clerk.clickRow("DataGrid1", 1);
        QCOMPARE(w.text("TxtBianhao"), u"DP000003"_s);
        QCOMPARE(w.text("TxtHyBianHao"), u"HY000010"_s);

        // A rental refreshes both results; the disc grid keeps its row.
        w.clerk.clickRow("DataGrid1", 0);
        w.clerk.click("CmdChuZu");
        // The rental reloads both results. If the reload went back to the first member, HY000001
        // would be shown instead of HY000010.
        QCOMPARE(w.grid()->currentIndex().row(), 0);
        QCOMPARE(w.text("TxtBianhao"), u"DP000002"_s);
        QCOMPARE(w.text("TxtHyBianHao"), u"HY000010"_s);
        QCOMPARE(w.text("TxtJyShuLiang"), u"2"_s);
        QCOMPARE(shop.rows(u"select 会员编号, 碟片编号 from 交易"_s), QStringList{u"HY000010|DP000002"_s});
    }

    void clearEmptiesTheFieldsAndKeepsTheSearch()
    {
        TestShop shop;
        addShop(shop);
        SetToday(QDate(2024, 3, 1));
        Window w;
        w.findMember(u"HY000002"_s);
        w.findDisc(u"DP000002"_s);
        w.clerk.click("CmdChuZu");
        w.clerk.click("CmdClear");
        QCOMPARE(w.member(), u"|||||||"_s);
        QCOMPARE(w.disc(), u"|||"_s);
        // One rental is stored, so the next number is 2. Clearing does not touch the number, the
        // date, the keys typed or the list in the grid.
        QCOMPARE(w.text("TxtJyBianHao"), u"JY00000002"_s);
        QCOMPARE(w.text("TxtDate"), u"2024-03-01"_s);
        QCOMPARE(w.text("TxtWords"), u"HY000002"_s);
        QCOMPARE(w.text("TxtKeyWords"), u"DP000002"_s);
        QCOMPARE(GridColumn(w.grid(), 0), QStringList{u"DP000002"_s});
    }

    // A window left open past midnight dates the rental on the new day.
    void theRentalIsDatedWhenItIsStored()
    {
        TestShop shop;
        addShop(shop);
        SetToday(QDate(2024, 3, 1));
        Window w;
        w.findMember(u"HY000002"_s);
        w.findDisc(u"DP000002"_s);
        // The day changes while the window is open. Both the stored date and the box must take the
        // day of the click, not the one read when the form loaded.
        SetToday(QDate(2024, 3, 2));
        w.clerk.click("CmdChuZu");
        QCOMPARE(shop.scalar(u"select 借出日期 from 交易"_s).toString(), u"2024-03-02"_s);
        QCOMPARE(w.text("TxtDate"), u"2024-03-02"_s);
    }

    // Deleted by another window since it was found: reported, nothing stored.
    void aMemberDeletedMeanwhile()
    {
        TestShop shop;
        addShop(shop);
        Window w;
        w.findMember(u"HY000002"_s);
        w.findDisc(u"DP000002"_s);
        // A direct statement plays the part of the other window: the form still shows the member,
        // but the row is gone.
        shop.exec(u"delete from 会员 where 会员编号 = 'HY000002'"_s);
        w.clerk.click("CmdChuZu");
        QCOMPARE(shop.messages.texts(), QStringList{u"错误描述：会员“HY000002”已不存在\r\n错误代码：12"_s});
        QCOMPARE(shop.scalar(u"select count(*) from 交易"_s).toInt(), 0);
        // The stock is still 3, so a rental that fails on the member leaves no half of itself
        // behind.
        QCOMPARE(shop.scalar(u"select 库存数量 from 碟片 where 碟片编号 = 'DP000002'"_s).toInt(), 3);
        QVERIFY(w.form.isVisible());
    }

    void aClickSelectsTheWholeKey()
    {
        TestShop shop;
        Window w;
        auto *box = w.clerk.find<QLineEdit>("TxtKeyWords");
        box->setText(u"星球"_s);
        // The click is 4 pixels from the left edge. An ordinary click there would only place the
        // cursor, so selected text can come only from the form's own handling.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
        // QTRY_COMPARE keeps handling events while it waits, which allows for a selection made
        // after the click itself is done.
        QTRY_COMPARE(box->selectedText(), u"星球"_s);
    }

    // The server restarts while the window stays open: the next rental is stored, or
    // the clerk is told in Chinese and the one after it is stored; each rental reported
    // is stored once.
    void aRestartOfTheServerBetweenTwoRentals()
    {
        if (!TestingOnServer())
            QSKIP("a file has no server to restart");
        TestShop shop;
        addShop(shop);
        Window w;
        w.findMember(u"HY000002"_s);
        w.findDisc(u"DP000002"_s);
        w.clerk.click("CmdChuZu");
        TestCluster().kill();
        TestCluster().start();
        w.clerk.click("CmdChuZu");
        w.clerk.click("CmdChuZu");
        QVERIFY(w.form.isVisible());
        const QStringList texts = shop.messages.texts();
        // Counts the successes among the three messages. It must be 3 if the connection came back
        // in time, or 2 if the second click met the broken one.
        const qsizetype rented = texts.filter(u"碟片出租成功"_s).size();
        QCOMPARE(texts.size(), 3);
        if (rented == 2)
            QVERIFY2(texts.at(1).contains(u"无法连接数据库服务器，或与它的连接已断开"_s), qPrintable(texts.at(1)));
        else
            QCOMPARE(rented, 3);
        QCOMPARE(shop.scalar(u"select count(*) from 交易"_s).toInt(), rented);
        // Stock and loans must match the successes reported: 0|3 after three rentals, 1|2 after
        // two. A rental stored but reported as failed, or stored twice, would break this.
        QCOMPARE(shop.rows(u"select 库存数量, 借出次数 from 碟片 where 碟片编号 = 'DP000002'"_s),
                 QStringList{u"%1|%2"_s.arg(3 - rented).arg(rented)});
    }

    void doneClosesTheWindow()
    {
        TestShop shop;
        Window w;
        w.clerk.click("CmdExit");
        QVERIFY(!w.form.isVisible());
    }
};

// TestChuZu is a Q_OBJECT class defined in a source file, so the moc output is included below,
// after the class it needs to see.
REGISTER_TEST(TestChuZu)
#include "tst_chuzu.moc"
