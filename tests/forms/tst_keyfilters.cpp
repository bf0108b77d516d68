/*
 * Types into line edits and combo boxes that have a key filter installed and compares the text
 * left in them, and the message boxes shown, with what the filter should allow. The data-driven
 * cases pass the filter as an int and turn it back into a KeyFilter before installing it. A
 * TestShop is created before any key is sent, because its message record is where refusals are
 * counted. Keys go in either through QTest or through PressKey, which is used where the key should
 * look like one from a keyboard.
 */
#include "drivers.h"
#include "keyfilters.h"
#include "testmain.h"
#include "testshop.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

class TestKeyFilters : public QObject
{
    Q_OBJECT

private slots:
    void typing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("warnings");
        const int digits = int(KeyFilter::DigitsOnly);
        const int point = int(KeyFilter::DigitsAndPoint);
        const int apostrophe = int(KeyFilter::NoApostrophe);
        QTest::newRow("digits pass") << digits << "0129" << "0129" << 0;
        // The keys are judged one by one: 1 passes, the point is refused with one box, 5 passes,
        // which leaves "15" and one warning.
        QTest::newRow("point refused in digits only") << digits << "1.5" << "15" << 1;
        QTest::newRow("letter refused") << digits << "a1" << "1" << 1;
        QTest::newRow("point passes in price") << point << "12.50" << "12.50" << 0;
        // The filter looks at the key and not at the number being built, so a second point passes
        // as well and "1..2" is accepted.
        QTest::newRow("points are not counted") << point << "1..2" << "1..2" << 0;
        QTest::newRow("minus refused") << point << "-3" << "3" << 1;
        // This filter drops its character without a box, unlike the digit filters, so the expected
        // count is 0.
        QTest::newRow("apostrophe dropped silently") << apostrophe << "o'k" << "ok" << 0;
        QTest::newRow("everything else passes") << apostrophe << "a%_\"" << "a%_\"" << 0;
    }
    void typing()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, warnings);
        TestShop shop;
        QLineEdit box;
        InstallKeyFilter(&box, KeyFilter(kind));
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), text);
        QCOMPARE(shop.messages.count(), warnings);
        // The loop body runs only for rows that expect a warning; the count above has already
        // settled how many there are.
        for (const MessageBox::Shown &shown : shop.messages.shown()) {
            QCOMPARE(shown.text, QStringLiteral("只能输入数字"));
            QCOMPARE(shown.title, QStringLiteral("系统提示"));
            QCOMPARE(shown.icon, MessageBox::Icon::Warning);
        }
    }

    void backspaceAndEnterPassTheDigitFilter()
    {
        TestShop shop;
        QLineEdit box;
        InstallKeyFilter(&box, KeyFilter::DigitsOnly);
        QTest::keyClicks(&box, QStringLiteral("123"));
        QTest::keyClick(&box, Qt::Key_Backspace);
        // Enter has to get through without a "digits only" box; the text is "12" because Backspace
        // took the 3.
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.text(), QStringLiteral("12"));
        QVERIFY(shop.messages.isEmpty());
    }

    // The keys as a real keyboard sends them: Delete carries U+007F, Backspace U+0008.
    void controlKeysPassEveryTextFilter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        const QList<QPair<const char *, KeyFilter>> kinds = {{"digits", KeyFilter::DigitsOnly},
                                                              {"point", KeyFilter::DigitsAndPoint},
                                                              {"apostrophe", KeyFilter::NoApostrophe}};
        // The expected texts assume "123" with the cursor after the 1: Delete takes the 2 and
        // leaves "13", Backspace takes the 1 and leaves "23", and the other keys change nothing.
        const QList<std::tuple<const char *, Qt::Key, const char *>> keys = {
            {"Delete", Qt::Key_Delete, "13"}, {"Backspace", Qt::Key_Backspace, "23"}, {"Tab", Qt::Key_Tab, "123"},
            {"Esc", Qt::Key_Escape, "123"},   {"Enter", Qt::Key_Return, "123"}};
        // Crosses the three filters with the five keys, giving 15 rows named like "digits Delete".
        for (const auto &[kindName, kind] : kinds) {
            for (const auto &[keyName, key, text] : keys)
                QTest::addRow("%s %s", kindName, keyName) << int(kind) << int(key) << QString::fromLatin1(text);
        }
    }
    void controlKeysPassEveryTextFilter()
    {
        QFETCH(int, kind);
        QFETCH(int, key);
        QFETCH(QString, text);
        TestShop shop;
        QLineEdit box(QStringLiteral("123"));
        InstallKeyFilter(&box, KeyFilter(kind));
        // Between two characters Delete and Backspace give different results, so one can't pass
        // for the other.
        box.setCursorPosition(1);
        PressKey(&box, Qt::Key(key));
        QCOMPARE(box.text(), text);
        QVERIFY(shop.messages.isEmpty());
    }

    void enterInAListOnlyComboPressesTheDefaultButton()
    {
        TestShop shop;
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *combo = new QComboBox;
        combo->addItems({QStringLiteral("管理员"), QStringLiteral("普通员工")});
        auto *ok = new QPushButton(QStringLiteral("确定"));
        // Enter in the combo is expected to reach this button, as it would from another box of the
        // dialog.
        ok->setDefault(true);
        layout->addWidget(combo);
        layout->addWidget(ok);
        InstallKeyFilter(combo, KeyFilter::ListOnly);
        int pressed = 0;
        connect(ok, &QPushButton::clicked, this, [&pressed] { ++pressed; });
        dialog.show();
        // These two go before Enter so that the count of 1 below also shows that they pressed
        // nothing.
        PressKey(combo, Qt::Key_Backspace);
        PressKey(combo, Qt::Key_Delete);
        QCOMPARE(combo->currentText(), QStringLiteral("管理员"));
        PressKey(combo, Qt::Key_Return);
        QCOMPARE(pressed, 1);
        QVERIFY(shop.messages.isEmpty());
    }

    void refusedKeyPutsTheFocusBack()
    {
        TestShop shop;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *box = new QLineEdit;
        auto *other = new QLineEdit;
        layout->addWidget(box);
        layout->addWidget(other);
        InstallKeyFilter(box, KeyFilter::DigitsOnly);
        window.show();
        // The window has to be up and active before the focus is set, as
        // QApplication::focusWidget() reports only a widget that really has the keyboard focus.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        box->setFocus();
        // Moves the focus to the next widget while the warning is being shown, as a box taking the
        // focus away would. The filter therefore has to set it back itself; a filter that did
        // nothing would leave it on the other line edit.
        shop.messages.onShow([](const MessageBox::Shown &) { if (QWidget *w = QApplication::focusWidget()) w->nextInFocusChain()->setFocus(); });
        // A point is refused by DigitsOnly, which brings up the warning and so runs the hook
        // above.
        QTest::keyClick(box, Qt::Key_Period);
        QCOMPARE(QApplication::focusWidget(), box);
    }

    void listOnlyComboKeepsItsText_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable") << true;
        QTest::newRow("not editable") << false;
    }
    void listOnlyComboKeepsItsText()
    {
        QFETCH(bool, editable);
        TestShop shop;
        QComboBox combo;
        combo.setEditable(editable);
        combo.addItems({QStringLiteral("管理员"), QStringLiteral("普通员工")});
        // With no current item the plain combo shows an empty text, while the editable one gets a
        // prompt that is not in its list. Either would change if a key selected an item or edited
        // the text.
        combo.setCurrentIndex(-1);
        if (editable)
            combo.setEditText(QStringLiteral("请选择管理权限"));
        InstallKeyFilter(&combo, KeyFilter::ListOnly);
        const QString before = combo.currentText();
        QTest::keyClicks(&combo, QStringLiteral("abc"));
        QTest::keyClick(&combo, Qt::Key_Backspace);
        QTest::keyClick(&combo, Qt::Key_Delete);
        // The same two keys again, this time through PressKey, so that both ways of sending them
        // are covered.
        PressKey(&combo, Qt::Key_Backspace);
        PressKey(&combo, Qt::Key_Delete);
        QCOMPARE(combo.currentText(), before);
        QVERIFY(shop.messages.isEmpty());
    }

    void passwordBoxesShowStars()
    {
        QLineEdit box;
        box.setEchoMode(QLineEdit::Password);
        // The character is asked of the box's style, not of the box, so this depends on the style
        // the test program runs with.
        QCOMPARE(box.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &box), int(u'*'));
    }

    // An editable combo holds a line edit of its own, so a key could be judged twice on its way.
    // From "5x" the 5 stays and the x must give exactly one box.
    void digitFilterOnAComboWarnsOnce()
    {
        TestShop shop;
        QComboBox combo;
        combo.setEditable(true);
        InstallKeyFilter(&combo, KeyFilter::DigitsAndPoint, false);
        QTest::keyClicks(&combo, QStringLiteral("5x"));
        QCOMPARE(combo.currentText(), QStringLiteral("5"));
        QCOMPARE(shop.messages.count(), 1);
    }
};

REGISTER_TEST(TestKeyFilters)
#include "tst_keyfilters.moc"
