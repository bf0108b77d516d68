#include "MDIMain.h"
#include "appwindows.h"
#include "drivers.h"
#include "startup.h"
#include "testmain.h"
#include "testshop.h"

#include <QApplication>
#include <QLineEdit>

// The program's own start, as main() runs it, up to the main window, on the shop's
// engine: nothing on the way may speak only to a file.
class TestProgramStart : public QObject
{
    Q_OBJECT

    static QString firstText(const TestShop &shop)
    {
        return shop.messages.isEmpty() ? QString() : shop.messages.shown().first().text;
    }

private slots:
    void cleanup() { DeleteAllWindows(); }

    void theStartLeadsToTheMainWindowByKeys()
    {
        TestShop shop(TestShop::Data::Demo);
        ProgramStart start(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        QVERIFY(start.ok());
        QVERIFY2(shop.messages.isEmpty(), qPrintable(firstText(shop)));

        FrmLogin &login = start.login();
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        TypeText(nullptr, QStringLiteral("admin"));
        PressKey(nullptr, Qt::Key_Tab);
        TypeText(nullptr, QStringLiteral("secret"));
        PressKey(nullptr, Qt::Key_Return);

        QVERIFY2(shop.messages.isEmpty(), qPrintable(firstText(shop)));
        QCOMPARE(OpenWindows<MDIMain>().size(), 1);
        QCOMPARE(OpenWindows<MDIMain>().first()->Panel(1)->text(), QStringLiteral("管理员登陆"));
    }
};

REGISTER_TEST(TestProgramStart)
#include "tst_programstart.moc"
