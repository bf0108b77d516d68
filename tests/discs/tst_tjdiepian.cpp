/*
 * Opens the window for adding a disc, works it through simulated typing, pasting, choosing and
 * clicking, and compares its fields, the message boxes and the 碟片 table with what is expected. The
 * window takes its next number, its date and its three lists while it opens, so a test sets up
 * catalogue, day and damage before it declares the Window. FillAll makes a complete entry that a
 * test then stores, spoils or cancels. Information, Added and DigitsOnly build the expected boxes,
 * and shop.messages holds the ones really shown. Tests with a _data partner run once for each of
 * its rows.
 */
#include "FrmTjDiepian.h"

#include "discwindows.h"
#include "session.h"
#include "testmain.h"
#include "today.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

using Window = Modal<FrmTjDiepian>;

// The same day as the QDate(2024, 9, 3) given to SetToday, written as the date box shows it and as
// the row stores it.
const QString Day = QStringLiteral("2024-09-03");

// AddCatalogue leaves five discs, so after a click 5 means that nothing was stored and 6 that
// exactly one row was added.
int Discs(const TestShop &shop)
{
    return shop.scalar(QStringLiteral("select count(*) from 碟片")).toInt();
}

// Returns the entries in index order, so that one comparison covers their number, order and exact
// text, stray blanks included.
QStringList Items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Fills all that the two add buttons check, but not the short code, which the window makes from
// the title. The three choices are entries of AddCatalogue's lists, so a caller must have run that
// before opening the window.
void FillAll(const Driver &clerk)
{
    clerk.retype("TxtPianming", QStringLiteral("英雄"));
    clerk.retype("TxtZhuyan", QStringLiteral("李连杰"));
    clerk.retype("TxtJiage", QStringLiteral("12.5"));
    clerk.retype("TxtShuliang", QStringLiteral("3"));
    clerk.choose("Comboxyuyan", QStringLiteral("国语"));
    clerk.choose("Comboxleibie", QStringLiteral("动作"));
    clerk.choose("Comboxghs", QStringLiteral("华星唱片"));
}

// The box of a check that stops at a missing field. Texts are compared exactly, so 请输入片名！ of
// Command1 and 请输入片名 of Command3 are different results.
MessageBox::Shown Information(const QString &text)
{
    return Box(MessageBox::Icon::Information, QStringLiteral("系统提示"), text);
}

// The box after a stored disc, with \r\n between its three lines. For DP000041 and 英雄 the second
// line ends in DP000041 and the third reads 片名为《英雄》.
MessageBox::Shown Added(const QString &number, const QString &title)
{
    return Box(MessageBox::Icon::Information, QStringLiteral("添加成功"),
               QStringLiteral("碟片添加成功！\r\n此碟片的编号为") + number + QStringLiteral("\r\n片名为《") + title
                   + QStringLiteral("》"));
}

// Expected once for each key a digit box turns away; theKeyFilters repeats it as often as its row
// says.
const MessageBox::Shown DigitsOnly = Warning(QStringLiteral("系统提示"), QStringLiteral("只能输入数字"));

}

// Each test declares its shop before its window. Locals are destroyed in reverse order, so the
// Window goes first and the shop it works on goes last.
class TestTjDiepian : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the tests. They act on the window right after declaring it, so
    // opening must return while the window is still up instead of waiting for it to close.
    void initTestCase() { WindowOpener::SetBlocking(false); }

    void theWindowAsItOpens()
    {
        TestShop shop;
        AddCatalogue(shop);
        // Must come before the window opens, or the date box would not show this day.
        SetToday(QDate(2024, 9, 3));
        Window open;
        const Driver &clerk = open.clerk;
        QCOMPARE(open.w->windowTitle(), QStringLiteral("添加碟片"));
        QCOMPARE(open.w->windowModality(), Qt::ApplicationModal);
        QCOMPARE(clerk.find<QLabel>("Label1")->text(), QStringLiteral("添加音像"));
        QVERIFY(clerk.find<QLabel>("Label1")->font().bold());
        // One past the catalogue's five discs, padded to six digits behind DP.
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000006"));
        QCOMPARE(clerk.find<QLineEdit>("TxtDate")->text(), Day);
        // The box's name is also the failure text, so a failing run tells which of the three could
        // be edited.
        for (const char *readOnly : {"TxtBianhao", "TxtPyjm", "TxtDate"})
            QVERIFY2(clerk.find<QLineEdit>(readOnly)->isReadOnly(), readOnly);
        QCOMPARE(clerk.find<QLineEdit>("TxtPianming")->maxLength(), 20);
        // This limit is what shortens the code: the 15 characters of "Matrix Reloaded" become the
        // 10 of "Matrix Rel".
        QCOMPARE(clerk.find<QLineEdit>("TxtPyjm")->maxLength(), 10);
        QCOMPARE(clerk.find<QLineEdit>("TxtZhuyan")->maxLength(), 20);
        // Ten characters leave room for 9999999999, a price that fits the box but not the column;
        // see refusedNumbersStoreNothing.
        QCOMPARE(clerk.find<QLineEdit>("TxtJiage")->maxLength(), 10);
        QCOMPARE(clerk.find<QLineEdit>("TxtShuliang")->maxLength(), 5);
        // Enter in a text box presses the default button, which addAndReturn relies on.
        QVERIFY(clerk.find<QPushButton>("Command3")->isDefault());
        QCOMPARE(clerk.find<QLabel>("Label8")->buddy(), clerk.find("TxtJiage"));
        // The lists in stored order, trimmed, with their prompts until the clerk picks.
        const struct
        {
            const char *combo;
            QStringList items;
            QString prompt;
        } lists[] = {
            {"Comboxyuyan", {u"国语"_qs, u"粤语"_qs, u"英语"_qs}, u"请选择语言"_qs},
            {"Comboxleibie", {u"动作"_qs, u"喜剧"_qs, u"科幻"_qs}, u"请选择类别"_qs},
            {"Comboxghs", {u"东方音像"_qs, u"华星唱片"_qs}, u"请选择供货商"_qs},
        };
        for (const auto &list : lists) {
            auto *combo = clerk.find<QComboBox>(list.combo);
            QCOMPARE(Items(combo), list.items);
            // Index -1 means nothing is picked, and only in that state does a combo box show its
            // placeholder text. Preselecting the first entry would hide the prompt and let a click
            // pass the check.
            QCOMPARE(combo->currentIndex(), -1);
            QCOMPARE(combo->placeholderText(), list.prompt);
        }
        QVERIFY(shop.messages.isEmpty());
    }

    // With no disc stored there is no number to count on from, and the numbering starts at 1.
    void theFirstNumberOfAnEmptyCatalogue()
    {
        TestShop shop;
        Window open;
        QCOMPARE(open.clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000001"));
    }

    // Rebuilt on every change of the title; the box keeps the first 10 letters, and
    // that is what is stored.
    void theShortCodeFollowsTheTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code");
        QTest::newRow("Chinese") << QStringLiteral("星球大战") << QStringLiteral("XQDZ");
        // Latin letters keep their case and the blank counts as a character: six letters, the
        // blank and "Rel" make ten.
        QTest::newRow("cut at 10") << QStringLiteral("Matrix Reloaded") << QStringLiteral("Matrix Rel");
        // Digits are taken over as they are and each Chinese character gives one capital, so 007
        // and four characters make seven places, below the limit.
        QTest::newRow("mixed") << QStringLiteral("007大破天幕") << QStringLiteral("007DPTM");
    }
    void theShortCodeFollowsTheTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, code);
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        // The first title gives YX. Retyping the title afterwards shows that the code is built
        // anew, not added to the old one, and the other fields are complete so that the click can
        // store.
        FillAll(clerk);
        QCOMPARE(clerk.find<QLineEdit>("TxtPyjm")->text(), QStringLiteral("YX"));
        clerk.retype("TxtPianming", title);
        QCOMPARE(clerk.find<QLineEdit>("TxtPyjm")->text(), code);
        clerk.click("Command3");
        // Read back from the table, because a code cut only on display would look right in the box
        // and still be stored too long.
        QCOMPARE(shop.scalar(QStringLiteral("select 拼音简码 from 碟片 where 碟片编号 = 'DP000006'")).toString(), code);
    }

    // Needs no catalogue, as the code comes from the title alone and nothing is stored.
    void anEmptiedTitleEmptiesTheCode()
    {
        TestShop shop;
        Window open;
        open.clerk.type("TxtPianming", QStringLiteral("电影"));
        QCOMPARE(open.clerk.find<QLineEdit>("TxtPyjm")->text(), QStringLiteral("DY"));
        open.clerk.retype("TxtPianming", QString());
        QCOMPARE(open.clerk.find<QLineEdit>("TxtPyjm")->text(), QString());
    }

    // Each button checks the fields in its own order with its own texts; nothing is
    // stored, the fields stay, and the focus goes to the field named.
    void theChecksOfBothButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QStringList named{u"title"_qs, u"actors"_qs};
        // Command1 checks title, actors, price, quantity, language, category, supplier. Command3
        // asks for language and category before price and quantity. With only title and actors
        // filled, Command1 therefore stops at TxtJiage and Command3 at Comboxyuyan. Each row fills
        // the fields up to one check and expects the box of the next.
        QTest::newRow("1 nothing") << "Command1" << QStringList() << "请输入片名！" << "TxtPianming";
        QTest::newRow("3 nothing") << "Command3" << QStringList() << "请输入片名" << "TxtPianming";
        QTest::newRow("1 title") << "Command1" << QStringList{u"title"_qs} << "请输入主演！" << "TxtZhuyan";
        QTest::newRow("3 title") << "Command3" << QStringList{u"title"_qs} << "请输入主演" << "TxtZhuyan";
        QTest::newRow("1 named") << "Command1" << named << "请输入价格！" << "TxtJiage";
        QTest::newRow("3 named") << "Command3" << named << "请选择语言！" << "Comboxyuyan";
        // Only an empty text counts as missing: one blank as title and two as actors pass, and the
        // check goes on to the price.
        QTest::newRow("1 blanks are content") << "Command1" << QStringList{u"blank title"_qs, u"blank actors"_qs}
                                              << "请输入价格！" << "TxtJiage";
        QTest::newRow("1 priced") << "Command1" << named + QStringList{u"price"_qs} << "请输入数量！" << "TxtShuliang";
        QTest::newRow("1 counted") << "Command1" << named + QStringList{u"price"_qs, u"quantity"_qs} << "请选择语言！"
                                   << "Comboxyuyan";
        QTest::newRow("1 language") << "Command1" << named + QStringList{u"price"_qs, u"quantity"_qs, u"language"_qs}
                                    << "请选择类别！" << "Comboxleibie";
        QTest::newRow("3 language") << "Command3" << named + QStringList{u"language"_qs} << "请选择类别！"
                                    << "Comboxleibie";
        QTest::newRow("3 category") << "Command3" << named + QStringList{u"language"_qs, u"category"_qs}
                                    << "请输入价格" << "TxtJiage";
        QTest::newRow("3 priced") << "Command3" << named + QStringList{u"language"_qs, u"category"_qs, u"price"_qs}
                                  << "请输入数量" << "TxtShuliang";
        // Both orders end with the supplier, so one set of filled fields serves both buttons. The
        // button's name in the row name keeps the two rows apart.
        for (const char *button : {"Command1", "Command3"})
            QTest::addRow("%s supplier", button)
                << button
                << named + QStringList{u"price"_qs, u"quantity"_qs, u"language"_qs, u"category"_qs}
                << "请选择供货商！" << "Comboxghs";
    }
    void theChecksOfBothButtons()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, filled);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        // Turns the words of a data row into typing. The plain and the blank variant share a box,
        // so a row may name only one of the two.
        const struct
        {
            const char *name, *box;
            QString text;
        } entries[] = {
            {"title", "TxtPianming", u"英雄"_qs}, {"blank title", "TxtPianming", u" "_qs},
            {"actors", "TxtZhuyan", u"李连杰"_qs}, {"blank actors", "TxtZhuyan", u"  "_qs},
            {"price", "TxtJiage", u"12"_qs},     {"quantity", "TxtShuliang", u"2"_qs},
        };
        for (const auto &entry : entries) {
            if (filled.contains(QString::fromLatin1(entry.name)))
                clerk.type(entry.box, entry.text);
        }
        if (filled.contains(u"language"_qs))
            clerk.choose("Comboxyuyan", QStringLiteral("国语"));
        if (filled.contains(u"category"_qs))
            clerk.choose("Comboxleibie", QStringLiteral("动作"));
        // No row fills the supplier, so every run must end in a refusal and the count must stay at
        // 5.
        clerk.click(button);
        QCOMPARE(shop.messages.shown(), QList{Information(message)});
        QCOMPARE(QApplication::focusWidget(), clerk.find(focus));
        QCOMPARE(Discs(shop), 5);
        QVERIFY(open.w->isVisible());
        // The title box may be empty only if the row typed nothing into it; a refusal that cleared
        // the fields would fail here.
        QCOMPARE(clerk.find<QLineEdit>("TxtPianming")->text().isEmpty(),
                 !filled.contains(u"title"_qs) && !filled.contains(u"blank title"_qs));
    }

    // A combo box whose text is empty counts as not chosen, as one showing its prompt.
    void anEmptyListCountsAsNotChosen()
    {
        TestShop shop;
        Window open;
        const Driver &clerk = open.clerk;
        clerk.type("TxtPianming", QStringLiteral("英雄"));
        clerk.type("TxtZhuyan", QStringLiteral("李连杰"));
        clerk.click("Command3");
        QCOMPARE(shop.messages.shown(), QList{Information(QStringLiteral("请选择语言！"))});
        // Shows that the refusal came from a list without entries, since no catalogue was added,
        // and not from one that was merely left unpicked.
        QCOMPARE(clerk.find<QComboBox>("Comboxyuyan")->count(), 0);
    }

    void theKeyFilters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("warnings");
        QTest::newRow("point in the price") << "TxtJiage" << "12.5" << "12.5" << 0;
        // The filter judges one key at a time and lets each point through. That 1.2.3 is no number
        // shows only when a button is clicked, as refusedNumbersStoreNothing checks.
        QTest::newRow("points are not counted") << "TxtJiage" << "1.2.3" << "1.2.3" << 0;
        QTest::newRow("a lone point") << "TxtJiage" << "." << "." << 0;
        // The quantity takes digits only. The point is dropped with one warning and the typing
        // goes on, so 1.5 ends up as 15.
        QTest::newRow("point in the quantity") << "TxtShuliang" << "1.5" << "15" << 1;
        QTest::newRow("letter in the price") << "TxtJiage" << "a1" << "1" << 1;
        QTest::newRow("letter in the quantity") << "TxtShuliang" << "2x" << "2" << 1;
        QTest::newRow("Chinese in the price") << "TxtJiage" << "十" << "" << 1;
    }
    void theKeyFilters()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, warnings);
        TestShop shop;
        Window open;
        const Driver &clerk = open.clerk;
        clerk.type(box, typed);
        QCOMPARE(clerk.find<QLineEdit>(box)->text(), shown);
        // A list built from a count and a value: with 0 warnings it is empty, so the same line
        // also proves that accepted keys bring up no box.
        QCOMPARE(shop.messages.shown(), QList<MessageBox::Shown>(warnings, DigitsOnly));
        // After the box is closed the focus must be back in the field, so that the clerk can type
        // on.
        if (warnings > 0)
            QCOMPARE(QApplication::focusWidget(), clerk.find(box));
    }

    // With the keys a real keyboard sends: Delete carries U+007F, Backspace U+0008.
    void deleteAndBackspaceEditTheDigitBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("price") << "TxtJiage";
        QTest::newRow("quantity") << "TxtShuliang";
    }
    void deleteAndBackspaceEditTheDigitBoxes()
    {
        QFETCH(QString, box);
        TestShop shop;
        Window open;
        const Driver &clerk = open.clerk;
        clerk.type(box, QStringLiteral("1234"));
        // With the cursor between 2 and 3, Delete takes the 3 and Backspace the 2, which leaves
        // 14. At either end of the text one of the keys would have nothing to remove.
        clerk.find<QLineEdit>(box)->setCursorPosition(2);
        clerk.press(box, Qt::Key_Delete);
        clerk.press(box, Qt::Key_Backspace);
        QCOMPARE(clerk.find<QLineEdit>(box)->text(), QStringLiteral("14"));
        QVERIFY(shop.messages.isEmpty());
    }

    // Typing is discarded silently; the arrow keys still pick from the list.
    void theListsTakeNoTyping()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        for (const char *name : {"Comboxyuyan", "Comboxleibie", "Comboxghs"}) {
            auto *combo = clerk.find<QComboBox>(name);
            TypeText(combo, QStringLiteral("d"));
            QCOMPARE(combo->currentIndex(), -1);
            // Picks the second entry, index 1. A letter and Delete sent afterwards must neither
            // move nor clear that choice.
            clerk.choose(name, combo->itemText(1));
            TypeText(combo, QStringLiteral("d"));
            clerk.press(name, Qt::Key_Delete);
            QCOMPARE(combo->currentIndex(), 1);
        }
        QVERIFY(shop.messages.isEmpty());
    }

    // After DP000041 the box shows DP000042 at once; the typed fields are emptied, the
    // lists and the date stay for the next title. Every value is stored as shown.
    void addAndContinue()
    {
        TestShop shop;
        AddCatalogue(shop);
        // Leaves a gap behind the catalogue's discs. The next number must be 41, one past the
        // highest; counting the six rows would give 7.
        shop.exec(QStringLiteral("insert into 碟片 (碟片编号, 片名) values ('DP000040', '旧片')"));
        SetToday(QDate(2024, 9, 3));
        Window open;
        const Driver &clerk = open.clerk;
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000041"));
        FillAll(clerk);
        clerk.click("Command1");
        QCOMPARE(shop.messages.shown(), QList{Added(QStringLiteral("DP000041"), QStringLiteral("英雄"))});
        // The row's columns joined by bars. YX comes from the title box's code and the day from
        // SetToday; the closing 0 is not entered in the window.
        QCOMPARE(StoredDisc(shop, QStringLiteral("DP000041")),
                 QStringLiteral("DP000041|英雄|YX|李连杰|国语|动作|12.5|3|华星唱片|") + Day + QStringLiteral("|0"));
        QVERIFY(open.w->isVisible());
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000042"));
        for (const char *emptied : {"TxtPianming", "TxtPyjm", "TxtZhuyan", "TxtJiage", "TxtShuliang"})
            QVERIFY2(clerk.find<QLineEdit>(emptied)->text().isEmpty(), emptied);
        QCOMPARE(clerk.find<QComboBox>("Comboxyuyan")->currentText(), QStringLiteral("国语"));
        QCOMPARE(clerk.find<QComboBox>("Comboxleibie")->currentText(), QStringLiteral("动作"));
        QCOMPARE(clerk.find<QComboBox>("Comboxghs")->currentText(), QStringLiteral("华星唱片"));
        QCOMPARE(clerk.find<QLineEdit>("TxtDate")->text(), Day);

        // Without this the next comparison would still find the box of the first disc.
        shop.messages.clear();
        // The lists are not chosen again, so 国语, 动作 and 华星唱片 in the second row prove that the
        // choices kept on screen are also the ones stored.
        clerk.type("TxtPianming", QStringLiteral("Matrix Reloaded"));
        // The blanks around the name must reach the table untrimmed.
        clerk.type("TxtZhuyan", QStringLiteral(" Keanu "));
        clerk.type("TxtJiage", QStringLiteral("30"));
        clerk.type("TxtShuliang", QStringLiteral("1"));
        clerk.click("Command1");
        QCOMPARE(shop.messages.shown(), QList{Added(QStringLiteral("DP000042"), QStringLiteral("Matrix Reloaded"))});
        QCOMPARE(StoredDisc(shop, QStringLiteral("DP000042")),
                 QStringLiteral("DP000042|Matrix Reloaded|Matrix Rel| Keanu |国语|动作|30|1|华星唱片|") + Day
                     + QStringLiteral("|0"));
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000043"));
    }

    // Quotes and SQL text are only text; Enter presses "添加并返回".
    void addAndReturn()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        FillAll(clerk);
        // Pasted into a statement, the quotes would end its text, the semicolon would start
        // another and the dashes would hide the rest. At 19 characters the title fits the box's
        // 20, so none of it is cut off.
        const QString title = QStringLiteral("O'Hara\"; drop 碟片;--");
        clerk.retype("TxtPianming", title);
        clerk.press("TxtPianming", Qt::Key_Return);
        QCOMPARE(shop.messages.shown(), QList{Added(QStringLiteral("DP000006"), title)});
        // Closing may need further turns of the event loop. QTRY_VERIFY keeps it running until
        // open.w turns null, where a plain check could come too early.
        QTRY_VERIFY(!open.w);
        QCOMPARE(shop.scalar(QStringLiteral("select 片名 from 碟片 where 碟片编号 = 'DP000006'")).toString(), title);
        QCOMPARE(Discs(shop), 6);
    }

    void cancelStoresNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("取  消") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelStoresNothing()
    {
        QFETCH(bool, escape);
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        // The entry is complete, so a store made by mistake would succeed and show up in the
        // count.
        FillAll(open.clerk);
        if (escape)
            open.clerk.press("TxtPianming", Qt::Key_Escape);
        else
            open.clerk.click("Command2");
        QTRY_VERIFY(!open.w);
        QCOMPARE(Discs(shop), 5);
        QVERIFY(shop.messages.isEmpty());
    }

    // A price or quantity the column cannot take is refused with a message naming the
    // field: no row, the fields kept for the correction, the number unchanged. A
    // pasted text passes no key filter.
    void refusedNumbersStoreNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("two points") << "TxtJiage" << "1.2.3" << "价格";
        QTest::newRow("a lone point") << "TxtJiage" << "." << "价格";
        // Ten digits are just what the box holds, so the value arrives whole and the refusal is
        // due to its size.
        QTest::newRow("price beyond the column") << "TxtJiage" << "9999999999" << "价格";
        QTest::newRow("pasted letters") << "TxtShuliang" << "abc" << "数量";
        QTest::newRow("pasted fraction") << "TxtShuliang" << "2.5" << "数量";
    }
    void refusedNumbersStoreNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, field);
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        FillAll(clerk);
        // The pointer from qPrintable lives only until the end of this statement, which is long
        // enough for the call.
        Paste(clerk, qPrintable(box), text);
        // Makes sure that the paste replaced FillAll's value and was not filtered; otherwise the
        // clicks below would test a valid number.
        QCOMPARE(clerk.find<QLineEdit>(box)->text(), text);
        // Both buttons are tried in the same window, so the first refusal must leave everything as
        // the second needs it.
        for (const char *button : {"Command1", "Command3"}) {
            shop.messages.clear();
            clerk.click(button);
            QCOMPARE(shop.messages.count(), 1);
            // A value that is present but unusable gives a warning, while a missing one gives the
            // information box.
            QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
            QVERIFY2(shop.messages.last().text.contains(field), qPrintable(shop.messages.last().text));
            QCOMPARE(Discs(shop), 5);
            QVERIFY(open.w->isVisible());
            QCOMPARE(clerk.find<QLineEdit>(box)->text(), text);
            QCOMPARE(clerk.find<QLineEdit>("TxtPianming")->text(), QStringLiteral("英雄"));
            // A number moved on by a refused attempt would leave a gap in the catalogue.
            QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000006"));
            QCOMPARE(QApplication::focusWidget(), clerk.find(box));
        }
        // Corrected, the same window stores the row.
        clerk.retype(box, QStringLiteral("8"));
        clerk.click("Command1");
        QCOMPARE(Discs(shop), 6);
    }

    // A number another window stored meanwhile is refused by the catalogue, not stored
    // twice; the fields stay.
    void aNumberTakenMeanwhileIsNotStoredTwice()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        // Inserted after the window has taken DP000006. Done before, the window would simply
        // propose the next number and there would be no clash.
        shop.exec(QStringLiteral("insert into 碟片 (碟片编号, 片名) values ('DP000006', '别处添加')"));
        FillAll(clerk);
        clerk.click("Command1");
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QCOMPARE(shop.rows(QStringLiteral("select 片名 from 碟片 where 碟片编号 = 'DP000006'")),
                 QStringList{QStringLiteral("别处添加")});
        QCOMPARE(clerk.find<QLineEdit>("TxtPianming")->text(), QStringLiteral("英雄"));
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000006"));
        // A failed store leaves the program running, unlike a failed load in the next test.
        QCOMPARE(shop.programEnds, 0);
    }

    // The lists are read as the window is shown, part of its load: a failure ends the
    // program after the error box.
    void aListThatCannotBeReadEndsTheProgram()
    {
        TestShop shop;
        AddCatalogue(shop);
        // Dropped before the window opens, so that reading the supplier list fails during the
        // load.
        shop.dropTable(QStringLiteral("供货商"));
        Window open;
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        // The shop counts the request to end the program, and the test itself runs on to check it.
        QCOMPARE(shop.programEnds, 1);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file and
// its meta-object code must be compiled with it.
REGISTER_TEST(TestTjDiepian)
#include "tst_tjdiepian.moc"
