#include "FrmDySheZhi.h"
#include "FrmTjDiepian.h"
#include "FrmTjHuiyuan.h"
#include "FrmXgPwd.h"
#include "FrmYyGuanli.h"

#include "drivers.h"
#include "printfiles.h"
#include "testmain.h"
#include "testshop.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// A control character pasted or committed into any box (a name, a list entry, the
// shop's name, a password, a combo box's text) is refused whole with a warning, and
// the box keeps what it had: nothing stores a text cut at a NUL or holding a bell.
namespace {

const QString Refused = u"不能输入控制字符（换行、制表符等看不见的字符）"_s;

std::unique_ptr<QWidget> Make(const QString &window)
{
    if (window == u"add member"_s)
        return std::make_unique<FrmTjHuiyuan>();
    if (window == u"add disc"_s)
        return std::make_unique<FrmTjDiepian>();
    if (window == u"languages"_s)
        return std::make_unique<FrmYyGuanli>();
    if (window == u"print settings"_s)
        return std::make_unique<FrmDySheZhi>();
    return std::make_unique<FrmXgPwd>();
}

QLineEdit *LineOf(QWidget *box)
{
    auto *combo = qobject_cast<QComboBox *>(box);
    return combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(box);
}

}

class TestControlCharacters : public QObject
{
    Q_OBJECT

private slots:
    void aControlCharacterIsRefusedInEveryBox_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("committed"); // by the input method, else pasted
        const QString nul = u"a"_s + QChar(u'\0') + u"b"_s;
        QTest::newRow("member name, NUL") << u"add member"_s << u"TxtName"_s << nul << false;
        QTest::newRow("member address, BEL") << u"add member"_s << u"TxtZhuzhi"_s << u"滨江路\a100号"_s << false;
        QTest::newRow("fee, a tab") << u"add member"_s << u"ComboHuiFei"_s << u"5\t"_s << false;
        QTest::newRow("disc title, a line break") << u"add disc"_s << u"TxtPianming"_s << u"英雄\r\n"_s << false;
        QTest::newRow("disc title, DEL") << u"add disc"_s << u"TxtPianming"_s << u"英\u007F雄"_s << false;
        QTest::newRow("disc title, by the input method") << u"add disc"_s << u"TxtPianming"_s << u"英\a雄"_s << true;
        QTest::newRow("list entry, BEL") << u"languages"_s << u"Text2"_s << u"粤\a语"_s << false;
        QTest::newRow("shop name, a C1 control") << u"print settings"_s << u"TxtDianMing"_s << u"澄屿\u0085音像"_s << false;
        QTest::newRow("password, NUL") << u"password"_s << u"TxtNPwd"_s << nul << false;
        QTest::newRow("password, NUL, nothing typed before") << u"password"_s << u"TxtPwd"_s << nul << false;
    }
    void aControlCharacterIsRefusedInEveryBox()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, committed);
        TestShop shop;
        FakePrinters printers({}, shop.folder());
        const std::unique_ptr<QWidget> form = Make(window);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        shop.messages.clear();
        Driver clerk(*form);
        QLineEdit *line = LineOf(clerk.find(box));
        QVERIFY(line);
        line->setFocus();
        if (!QByteArray(QTest::currentDataTag()).endsWith("nothing typed before"))
            TypeText(line, u"12"_s);
        const QString before = line->text();
        if (committed) {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(line, &commit);
        } else {
            QGuiApplication::clipboard()->setText(text);
            line->paste();
        }
        QCOMPARE(line->text(), before);
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, u"系统提示"_s);
        QCOMPARE(shop.messages.last().text, Refused);

        // The same without the control character goes in.
        QString clean = text;
        clean.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        QGuiApplication::clipboard()->setText(clean);
        line->paste();
        QCOMPARE(line->text(), before + clean);
        QCOMPARE(shop.messages.count(), 1);
    }

    // A stored value is shown as it is, whatever it holds: only what the clerk enters
    // is refused, and an edit that brings no control character of its own goes in.
    void aStoredValueIsShownAsItIs()
    {
        TestShop shop;
        shop.exec(u"insert into 语言 values (1, ?)"_s, {u"粤\a语"_s});
        FrmYyGuanli window;
        window.show();
        auto *line = Driver(window).find<QLineEdit>("Text2");
        QCOMPARE(line->text(), u"粤\a语"_s);
        line->setFocus();
        line->end(false);
        TypeText(line, u"言"_s);
        QCOMPARE(line->text(), u"粤\a语言"_s);
        QVERIFY(shop.messages.isEmpty());
    }
};

REGISTER_TEST(TestControlCharacters)
#include "tst_controlcharacters.moc"
