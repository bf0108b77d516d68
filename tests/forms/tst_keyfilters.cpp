#include "keyfilters.h"
#include "testmain.h"
#include "testshop.h"

#include <QComboBox>
#include <QLineEdit>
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
        QTest::newRow("point refused in digits only") << digits << "1.5" << "15" << 1;
        QTest::newRow("letter refused") << digits << "a1" << "1" << 1;
        QTest::newRow("point passes in price") << point << "12.50" << "12.50" << 0;
        QTest::newRow("points are not counted") << point << "1..2" << "1..2" << 0;
        QTest::newRow("minus refused") << point << "-3" << "3" << 1;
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
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.text(), QStringLiteral("12"));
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
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        box->setFocus();
        shop.messages.onShow([](const MessageBox::Shown &) { if (QWidget *w = QApplication::focusWidget()) w->nextInFocusChain()->setFocus(); });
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
        combo.setCurrentIndex(-1);
        if (editable)
            combo.setEditText(QStringLiteral("请选择管理权限"));
        InstallKeyFilter(&combo, KeyFilter::ListOnly);
        const QString before = combo.currentText();
        QTest::keyClicks(&combo, QStringLiteral("abc"));
        QTest::keyClick(&combo, Qt::Key_Backspace);
        QTest::keyClick(&combo, Qt::Key_Delete);
        QCOMPARE(combo.currentText(), before);
        QVERIFY(shop.messages.isEmpty());
    }

    void passwordBoxesShowStars()
    {
        QLineEdit box;
        box.setEchoMode(QLineEdit::Password);
        QCOMPARE(box.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &box), int(u'*'));
    }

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
