#include "FrmHyChaXun.h"
#include "drivers.h"
#include "filedialog.h"
#include "memberwindows.h"
#include "module1.h"
#include "sheetfiles.h"
#include "testmain.h"
#include "windowopener.h"

// 会员管理 → 查询会员 → 显示所有 → 导出 at the shop's own file, with 是 ready for the
// question before a file is replaced: the file is refused before any question.
class TestExportTarget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowOpener::SetBlocking(false); }
    // Runs after each row, so that a file name left over from one does not reach the next.
    void cleanup() { FileDialog::resetForTesting(); }

    void theMemberListIsNeverExportedOverTheShopsFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("why");
        QTest::newRow("the database") << "/Data/Data.mdb" << "是本系统正在使用的数据库文件";
        // The path leads to the same file by a detour, so comparing the text of the paths would
        // not catch it.
        QTest::newRow("the database, another spelling") << "/Data/./../Data/Data.mdb" << "是本系统正在使用的数据库文件";
        // No such file exists yet; here the folder is the reason for the refusal.
        QTest::newRow("beside it") << "/Data/会员.xlsx" << "在本系统的数据文件夹";
    }
    void theMemberListIsNeverExportedOverTheShopsFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, why);
        TestShop shop;
        AddMembers(shop);
        // Taken after the members are added, so that they belong to the state that must survive.
        const QByteArray database = FileBytes(shop.databasePath());
        StandInMain main;
        main.show();
        auto *window = WindowOpener::OpenChild<FrmHyChaXun>(main.ClientArea());
        Driver clerk(*window);
        clerk.click("CmdALl");
        shop.messages.answer(MessageBox::Answer::Yes);
        FileDialog::setNextFileName(shop.folder() + typed);
        clerk.click("CmdDaoChu");

        // A single box, the warning: the Yes queued above was not spent on a question about
        // replacing the file.
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("不能保存到这里：“") + shop.folder() + typed
                                                      + QStringLiteral("”") + why),
                 qPrintable(shop.messages.last().text));
        QCOMPARE(FileBytes(shop.databasePath()), database);
        // Nothing was left beside the database either, not even a half-written export.
        QCOMPARE(FolderEntries(shop.folder() + QStringLiteral("/Data")), QStringList{QStringLiteral("Data.mdb")});
        QCOMPARE(shop.rows(QStringLiteral("select count(*) from 会员")), QStringList{QStringLiteral("5")});
    }
};

REGISTER_TEST(TestExportTarget)
#include "tst_exporttarget.moc"
