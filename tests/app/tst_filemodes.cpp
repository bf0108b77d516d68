/*
 * Makes the program write files of many kinds in one temporary shop and checks the permission bits
 * each ends up with. Each step stores a mode as octal text in a map under a label, and a single
 * comparison at the end judges them all, so one run shows the whole map. The test runs under two
 * umasks: the lock's expected mode changes with the umask, while the other files must be 600 and
 * the backup folder 700 under both.
 */
#include "FrmBackUp.h"
#include "FrmLogin.h"
#include "dbfile.h"
#include "export.h"
#include "module1.h"
#include "printfiles.h"
#include "printing.h"
#include "queryresult.h"
#include "schema.h"
#include "singleinstance.h"
#include "sqlutil.h"
#include "testmain.h"
#include "testshop.h"
#include "windowopener.h"

#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <sys/stat.h>

namespace {

// Masks off the file type and keeps the permission bits as octal text without a leading zero:
// st_mode 0100600 gives "600". A path that cannot be read gives "missing", which then fails the
// final comparison under its label.
QString ModeOf(const QString &path)
{
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("missing");
    return QString::number(info.st_mode & 07777, 8);
}

// Holds the process-wide umask for one scope. The destructor puts the old value back even when a
// QVERIFY returns early; a copy would restore it a second time, so copying is deleted.
class Umask
{
public:
    explicit Umask(mode_t mask) : m_before(::umask(mask)) {}
    ~Umask() { ::umask(m_before); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t m_before;
};

bool PaintOnePage(QPagedPaintDevice &device, QString *)
{
    QPainter painter(&device);
    painter.drawText(100, 100, QStringLiteral("会员名单"));
    return true;
}

}

class TestFileModes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowOpener::SetBlocking(false); }

    // Members' names, addresses and telephones are in every one of these files.
    void everyFileIsItsOwnersOnlyAndTheUmaskHolds_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("lock");
        // The lock's expected mode is what the umask leaves of 0666: 0666 & ~022 is 644, and 0666
        // & ~077 is 600.
        QTest::newRow("umask 022") << 0022 << "644";
        QTest::newRow("umask 077") << 0077 << "600";
    }
    void everyFileIsItsOwnersOnlyAndTheUmaskHolds()
    {
        QFETCH(int, mask);
        QFETCH(QString, lock);
        TestShop shop;
        // Set after the shop is built, so the steps below run under the row's umask, and undone
        // before the shop is torn down.
        const Umask withMask{mode_t(mask)};
        const QString folder = shop.folder();
        QMap<QString, QString> modes;

        const QString made = folder + QStringLiteral("/新店.mdb");
        CreateDatabaseFile(made, QStringLiteral("店长"), QStringLiteral("pw"));
        modes.insert(QStringLiteral("new database"), ModeOf(made));
        {
            Connection writer(ConnectionStringFor(made));
            // SQLite keeps its rollback journal only while a write transaction is open, so the
            // mode has to be read between the insert and the commit.
            QVERIFY(writer.database().transaction());
            RunPrepared(writer.database(), QStringLiteral("insert into 语言 (编号, 语言) values (1, '国语')"));
            modes.insert(QStringLiteral("journal"), ModeOf(made + QStringLiteral("-journal")));
            QVERIFY(writer.database().commit());
        }

        // The folder must be gone first, or the mode read would be that of a folder made earlier
        // and not of the one the window makes when constructed.
        QVERIFY(QDir(folder + QStringLiteral("/BackUp")).removeRecursively());
        {
            FrmBackUp window;
            modes.insert(QStringLiteral("backup folder"), ModeOf(folder + QStringLiteral("/BackUp")));
        }
        const QString backup = folder + QStringLiteral("/BackUp/备份.mdb");
        BackupDatabase(shop.databasePath(), backup);
        modes.insert(QStringLiteral("backup"), ModeOf(backup));
        const QString restored = folder + QStringLiteral("/还原到这里.mdb");
        RestoreDatabase(backup, restored, folder + QStringLiteral("/BackUp"));
        modes.insert(QStringLiteral("restored where none was"), ModeOf(restored));
        // Unlike the restore above, this one goes over an existing database, which is what yields
        // a kept copy to measure.
        const RestoreOutcome outcome = RestoreDatabase(backup, shop.databasePath(), folder + QStringLiteral("/BackUp"));
        QVERIFY(!outcome.keptCopy.isEmpty());
        modes.insert(QStringLiteral("copy kept before a restore"), ModeOf(outcome.keptCopy));

        QueryResult rows;
        rows.setConnectionString(GetConnectionString());
        rows.open(QStringLiteral("select 管理帐号 from 管理员"));
        for (const ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Csv}) {
            const QString name = folder + (format == ExportFormat::Xlsx ? QStringLiteral("/名单.xlsx") : QStringLiteral("/名单.csv"));
            ExportRows(rows, {name, format, QStringLiteral("名单"), {{0, QStringLiteral("帐号")}}, {}});
            modes.insert(QStringLiteral("export ") + QFileInfo(name).suffix(), ModeOf(name));
        }

        QString error;
        QVERIFY(WritePdfFile(folder + QStringLiteral("/名单.pdf"), QStringLiteral("名单"), PaintOnePage, &error));
        modes.insert(QStringLiteral("pdf"), ModeOf(folder + QStringLiteral("/名单.pdf")));
        {
            FakePrinters printers({QStringLiteral("办公室")}, folder);
            PrintSystem::SetNextFileChoice(folder + QStringLiteral("/打印.pdf"));
            Connection settings(GetConnectionString());
            QVERIFY(PrintDocument(nullptr, settings.database(), QStringLiteral("名单"), PaintOnePage, {}));
            modes.insert(QStringLiteral("printed to a file"), ModeOf(folder + QStringLiteral("/打印.pdf")));
        }

        {
            FrmLogin login;
            QVERIFY(login.started());
            modes.insert(QStringLiteral("lock"), ModeOf(InstanceLockPath()));
        }

        // Expects 600 for each label collected, then overwrites the two exceptions. A folder needs
        // the execute bit to be entered, hence 700.
        QMap<QString, QString> expected;
        for (const QString &file : modes.keys())
            expected.insert(file, QStringLiteral("600"));
        expected.insert(QStringLiteral("backup folder"), QStringLiteral("700"));
        expected.insert(QStringLiteral("lock"), lock);
        QCOMPARE(modes, expected);
    }
};

REGISTER_TEST(TestFileModes)
#include "tst_filemodes.moc"
