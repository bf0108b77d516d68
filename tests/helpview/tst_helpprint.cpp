/*
 * Prints the help window to a file, once onto the shop's database and once onto a path of its own.
 * The printers and the file choice are set up beforehand, then the print action is triggered and
 * the outcome is read from the message boxes, the dialogs and the files.
 */
#include "FrmBangZhu.h"
#include "printfiles.h"
#include "sheetfiles.h"
#include "testmain.h"
#include "testshop.h"

#include <QAction>

// The help viewer prints through the program's print dialog: a file it prints to is
// never the shop's database.
class TestHelpPrint : public QObject
{
    Q_OBJECT

private slots:
    void printingToAFileKeepsClearOfTheDatabase_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the database") << "/Data/Data.mdb" << true;
        QTest::newRow("a file of its own") << "/帮助.pdf" << false;
    }
    void printingToAFileKeepsClearOfTheDatabase()
    {
        QFETCH(QString, file);
        QFETCH(bool, refused);
        TestShop shop;
        // Taken before printing, so that comparing the bytes afterwards shows a single changed
        // byte.
        const QByteArray database = FileBytes(shop.databasePath());
        FrmBangZhu window;
        QVERIFY(window.openFile(QStringLiteral(HELP_CHM)));
        FakePrinters printers({QStringLiteral("办公室")}, shop.folder());
        // Has to be set before the trigger, because the choice is used up while the action runs.
        PrintSystem::SetNextFileChoice(shop.folder() + file);
        window.findChild<QAction *>(QStringLiteral("DaYin"))->trigger();

        QCOMPARE(FileBytes(shop.databasePath()), database);
        if (refused) {
            QCOMPARE(shop.messages.count(), 1);
            QCOMPARE(shop.messages.last().title, QStringLiteral("打印帮助"));
            QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("不能打印到这个文件：“") + shop.folder() + file
                                                          + QStringLiteral("”是本系统正在使用的数据库文件")),
                     qPrintable(shop.messages.last().text));
            // The refusal does not end printing: the dialog comes up a second time after the
            // message.
            QCOMPARE(printers.dialogs().size(), 2);
        } else {
            QCOMPARE(shop.messages.texts(), QStringList());
            // At least one page proves that a readable PDF was written, not just that no message
            // came.
            QVERIFY(PdfPages(shop.folder() + file) >= 1);
        }
    }
};

REGISTER_TEST(TestHelpPrint)
#include "tst_helpprint.moc"
