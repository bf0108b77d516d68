/*
 * Logs in to the main window as two kinds of user and checks the print items of its menus: where
 * they stand, what they are called, which windows they open and who may use them. The
 * administrator's test triggers the items and counts the open windows; the staff test only reads
 * whether the items are enabled.
 */
#include "FrmCdXiaoPiao.h"
#include "FrmDySheZhi.h"

#include "appwindows.h"
#include "passwords.h"
#include "testmain.h"
#include "testshop.h"
#include "windowopener.h"

#include <QMenu>

namespace {

// The last item of the menu.
QAction *Last(MDIMain *main, const char *menu)
{
    // An empty menu gives null, so callers verify the pointer before they read the name.
    const QList<QAction *> items = Driver(*main).find<QMenu>(menu)->actions();
    return items.isEmpty() ? nullptr : items.last();
}

}

// The two print items: "重打小票" at the end of 交易管理 for every clerk, "打印设置" at
// the end of 设置 for the administrator only, as the rest of that menu.
class TestPrintMenu : public QObject
{
    Q_OBJECT

private slots:
    // The tests go on to count windows while these are open, so opening one must not wait for it
    // to close.
    void initTestCase() { WindowOpener::SetBlocking(false); }
    void cleanup() { DeleteAllWindows(); }

    void itemsOpenTheirWindowsOnce()
    {
        TestShop shop;
        MDIMain *main = LogIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(main);
        QAction *reprint = Last(main, "GYGL");
        QVERIFY(reprint);
        QCOMPARE(reprint->objectName(), QStringLiteral("CdXiaoPiao"));
        QCOMPARE(reprint->text(), QStringLiteral("重打小票"));
        QAction *settings = Last(main, "SheZhi");
        QVERIFY(settings);
        QCOMPARE(settings->objectName(), QStringLiteral("DySheZhi"));
        QCOMPARE(settings->text(), QStringLiteral("打印设置"));

        const Driver clerk(*main);
        clerk.trigger("CdXiaoPiao");
        // The first window is still open here; the count below must stay at one.
        clerk.trigger("CdXiaoPiao");
        QCOMPARE(OpenWindows<FrmCdXiaoPiao>().size(), 1);
        QCOMPARE(OpenWindows<FrmCdXiaoPiao>().first()->windowModality(), Qt::ApplicationModal);
        clerk.trigger("DySheZhi");
        QCOMPARE(OpenWindows<FrmDySheZhi>().size(), 1);
        QCOMPARE(OpenWindows<FrmDySheZhi>().first()->windowModality(), Qt::ApplicationModal);
        QCOMPARE(shop.programEnds, 0);
    }

    void staffReprintButDoNotSetUp()
    {
        TestShop shop;
        // Stores the hash; the login below types the plain password.
        shop.exec(QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values ('clerk', ?, '普通员工')"),
                  {HashPassword(QStringLiteral("counter"))});
        MDIMain *main = LogIn(QStringLiteral("clerk"), QStringLiteral("counter"));
        QVERIFY(main);
        QVERIFY(Driver(*main).find<QAction>("CdXiaoPiao")->isEnabled());
        QVERIFY(!Driver(*main).find<QAction>("DySheZhi")->isEnabled());
    }
};

REGISTER_TEST(TestPrintMenu)

#include "tst_printmenu.moc"
