/*
 * Gives one target name at a time to the save dialog, the CSV export, the PDF writer and printing
 * to a file, and expects all four to agree on whether it may be written. Most data rows pick a
 * name that reaches the live database, its journal, its lock or its folder, and one row picks a
 * harmless name. A fingerprint of the Data folder taken before and after shows whether anything
 * there changed. Two further tests work the print dialog from a timer and check the name proposed
 * for a PDF. Answers for the dialogs are set through static calls, so each must be set before the
 * call that uses it.
 */
#include "export.h"
#include "filedialog.h"
#include "module1.h"
#include "printfiles.h"
#include "printing.h"
#include "queryresult.h"
#include "sheetfiles.h"
#include "sqlutil.h"
#include "testmain.h"
#include "testshop.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QPagedPaintDevice>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <optional>
#include <sys/stat.h>

namespace {

// Where a name is typed relative to: the folder the program was started in.
class StartedIn
{
public:
    // The old folder is read in the initialiser, before the body changes it. The current folder
    // belongs to the whole process, so while this object lives every relative name is resolved
    // from the new one.
    explicit StartedIn(const QString &folder) : m_before(QDir::currentPath()) { QDir::setCurrent(folder); }
    // Runs on an early return from a failed check too, so later rows do not start in a folder that
    // belonged to this one.
    ~StartedIn() { QDir::setCurrent(m_before); }
    // A copy would put the old folder back a second time, possibly while the first object still
    // needs the new one.
    StartedIn(const StartedIn &) = delete;
    StartedIn &operator=(const StartedIn &) = delete;

private:
    QString m_before;
};

// Stands in for a document's paint function. It starts no new page, so a file painted with it has
// exactly one, which the PdfPages checks below rely on. The painter ends with the function, before
// the caller goes on with the device.
bool PaintOnePage(QPagedPaintDevice &device, QString *)
{
    QPainter painter(&device);
    painter.drawText(100, 100, QStringLiteral("会员名单"));
    return true;
}

// What the program's files hold and which there are, to see that nothing was written.
QStringList DataFolderState(const TestShop &shop)
{
    // Each entry is a file's name with a hash of its bytes, so a new, missing, renamed or
    // rewritten file makes two states differ.
    QStringList state;
    const QString folder = shop.folder() + QStringLiteral("/Data");
    for (const QString &name : FolderEntries(folder))
        state.append(name + QLatin1Char(' ') + QString::number(qHash(FileBytes(folder + QLatin1Char('/') + name))));
    return state;
}

}

class TestSaveTargets : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this after each data row, so a file name left over from one row cannot answer a
    // dialog in the next.
    void cleanup() { FileDialog::resetForTesting(); }

    // Every way a file of the program can be saved, at each kind of name.
    void theLiveDatabaseAndItsFolderAreNeverWritten_data()
    {
        // kind selects the setup branch in the test, and why is the part of the refusal that must
        // appear. An empty why marks a name that has to be accepted.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("database, absolute path") << "absolute" << "是本系统正在使用的数据库文件";
        QTest::newRow("database, relative path") << "relative" << "是本系统正在使用的数据库文件";
        QTest::newRow("database, through a link") << "link" << "是本系统正在使用的数据库文件";
        // The reason expected here is the folder's, not the database's: DATA.MDB need not be the
        // same file as Data.mdb, but it still lies in the Data folder.
        QTest::newRow("database, other case") << "case" << "在本系统的数据文件夹";
        QTest::newRow("its journal") << "journal" << "是本系统正在使用的数据库的日志文件";
        QTest::newRow("its lock") << "lock" << "是本系统运行时使用的锁文件";
        QTest::newRow("a file in its folder") << "folder" << "在本系统的数据文件夹";
        QTest::newRow("its folder through a link") << "linked folder" << "在本系统的数据文件夹";
        QTest::newRow("a sound path") << "sound" << "";
    }
    void theLiveDatabaseAndItsFolderAreNeverWritten()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        TestShop shop;
        shop.exec(QStringLiteral("insert into 语言 (编号, 语言) values (1, '国语')"));
        const QString data = shop.folder() + QStringLiteral("/Data");
        QString path = shop.folder() + QStringLiteral("/导出/名单");
        // Both are declared outside the branches so that what they set up lasts through every save
        // below. Coming after shop, they are destroyed before it, so the old folder is back and
        // the writing connection closed by the time the shop goes.
        std::optional<StartedIn> startedIn;
        std::optional<Connection> writer;
        if (kind == QLatin1String("absolute"))
            path = shop.databasePath();
        if (kind == QLatin1String("relative")) {
            QVERIFY(QDir().mkpath(shop.folder() + QStringLiteral("/BackUp")));
            startedIn.emplace(shop.folder() + QStringLiteral("/BackUp"));
            // setCurrent's result is not looked at in StartedIn, so this makes sure that
            // ../Data/Data.mdb, taken from BackUp, really leads to the shop's database.
            QCOMPARE(QDir::currentPath(), shop.folder() + QStringLiteral("/BackUp"));
            path = QStringLiteral("../Data/Data.mdb");
        }
        if (kind == QLatin1String("link")) {
            path = shop.folder() + QStringLiteral("/名单.xlsx");
            QVERIFY(QFile::link(shop.databasePath(), path));
        }
        if (kind == QLatin1String("case"))
            path = data + QStringLiteral("/DATA.MDB");
        if (kind == QLatin1String("journal")) {
            // A write under way: its journal is beside the file.
            writer.emplace(GetConnectionString());
            // The transaction stays open until the end of the test. Committing or rolling back
            // here would end the write, and the journal name would no longer stand for a file in
            // use.
            QVERIFY(writer->database().transaction());
            RunPrepared(writer->database(), QStringLiteral("update 语言 set 语言 = '粤语'"));
            path = shop.databasePath() + QStringLiteral("-journal");
            QVERIFY(QFile::exists(path));
        }
        if (kind == QLatin1String("lock")) {
            path = DatabaseLockPath();
            // Opening for writing creates the file, and the temporary QFile closes it again at the
            // end of the statement. It therefore exists before the folder's state is taken.
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        }
        if (kind == QLatin1String("folder"))
            path = data + QStringLiteral("/名单");
        if (kind == QLatin1String("linked folder")) {
            QVERIFY(QFile::link(data, shop.folder() + QStringLiteral("/捷径")));
            path = shop.folder() + QStringLiteral("/捷径/名单");
        }
        // Only this row keeps the path it started with, and its folder does not exist yet. Without
        // it the export and the PDF would fail for a reason that has nothing to do with the name.
        if (kind == QLatin1String("sound"))
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // Taken after the setup, so the lock file and the journal made above count as part of the
        // starting state and only the saves can make a difference.
        const QStringList before = DataFolderState(shop);
        const bool refused = !why.isEmpty();
        // The message must quote the name as it was handed in. For the relative row that is
        // ../Data/Data.mdb, not the absolute path it leads to.
        const auto named = [&](const QString &text) {
            return text.contains(QStringLiteral("“") + path) && text.contains(why);
        };

        // The shared file dialog refuses the name and comes again; here the clerk then cancels.
        FileDialog::setNextFileName(path + QStringLiteral(".xlsx"));
        // With .xlsx added, the link row asks for 名单.xlsx.xlsx, which is not the link and may be
        // accepted. That is why this result is compared only for the harmless name, while the
        // second request, without the addition, is checked in each row.
        const QString chosen = FileDialog::getSaveFileName(nullptr, QStringLiteral("导出"), shop.folder(),
                                                           QStringLiteral("XLSX 工作簿 (*.xlsx)"));
        FileDialog::setNextFileName(path);
        const QString chosenAsTyped = FileDialog::getSaveFileName(nullptr, QStringLiteral("导出"), shop.folder(),
                                                                  QStringLiteral("XLSX 工作簿 (*.xlsx)"));
        if (refused) {
            QCOMPARE(chosenAsTyped, QString());
            QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
            QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("不能保存到这里：")) && named(shop.messages.last().text),
                     qPrintable(shop.messages.last().text));
            QVERIFY2(shop.messages.last().text.endsWith(QStringLiteral("。\n请选择其他位置。")), qPrintable(shop.messages.last().text));
        } else {
            QCOMPARE(chosen, path + QStringLiteral(".xlsx"));
            // The name comes back without .xlsx although the filter names that type, so the dialog
            // leaves a typed name as it is.
            QCOMPARE(chosenAsTyped, path);
            QCOMPARE(shop.messages.texts(), QStringList());
        }

        // The export itself, whatever name it is handed.
        QueryResult rows;
        rows.setConnectionString(GetConnectionString());
        rows.open(QStringLiteral("select 语言 from 语言"));
        QString exportRefusal;
        // The path goes straight to the export without passing the dialog, so the refusal has to
        // come from the export's own check. No exception leaves exportRefusal empty, which is what
        // the harmless row expects.
        try {
            ExportRows(rows, {path, ExportFormat::Csv, QStringLiteral("语言"), {{0, QStringLiteral("语言")}}, {}});
        } catch (const ExportError &error) {
            exportRefusal = error.description();
        }
        QVERIFY2(refused ? named(exportRefusal) : exportRefusal.isEmpty(), qPrintable(exportRefusal));

        // A PDF, saved or printed to a file from the print dialog.
        QString pdfRefusal;
        const bool pdfWritten = WritePdfFile(path, QStringLiteral("会员名单"), PaintOnePage, &pdfRefusal);
        QCOMPARE(pdfWritten, !refused);
        QVERIFY2(refused ? named(pdfRefusal) : pdfRefusal.isEmpty(), qPrintable(pdfRefusal));
        // Drops the messages from the file dialog, so that the count of one below covers printing
        // alone.
        shop.messages.clear();
        FakePrinters printers({QStringLiteral("办公室")}, shop.folder());
        PrintSystem::SetNextFileChoice(path);
        // The lambda limits the settings connection to the print call, so it is closed before the
        // folder is compared and the data read back.
        const bool printed = [&] {
            Connection settings(GetConnectionString());
            return PrintDocument(nullptr, settings.database(), QStringLiteral("会员名单"), PaintOnePage, {});
        }();
        QCOMPARE(printed, !refused);
        if (refused) {
            QCOMPARE(shop.messages.count(), 1);
            QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("不能打印到这个文件：")) && named(shop.messages.last().text),
                     qPrintable(shop.messages.last().text));
            // Asked again, then cancelled by the clerk.
            QCOMPARE(printers.dialogs(), (QStringList{QStringLiteral("会员名单"), QStringLiteral("会员名单")}));
        } else {
            QCOMPARE(shop.messages.texts(), QStringList());
            // The export, the PDF writer and the printer all wrote to this same path in turn.
            // Finding a PDF of one page shows that the last of them replaced what was there.
            QCOMPARE(PdfPages(path), 1);
        }

        // This has to come before the rollback: in the journal row the journal is part of the
        // state taken earlier, and the rollback ends it.
        QCOMPARE(DataFolderState(shop), before);
        if (writer)
            QVERIFY(writer->database().rollback());
        // Still the value inserted at the start: neither a save nor the update that was rolled
        // back has changed the table.
        QCOMPARE(shop.rows(QStringLiteral("select 语言 from 语言")), QStringList{QStringLiteral("国语")});
    }

    // The system's print dialog: its browse button opens the program's file dialog, and
    // the file it would print to is checked as every save target is.
    void thePrintDialogBrowsesAndPrintsToFilesAsTheProgramDoes()
    {
        TestShop shop;
        const QString chosen = shop.folder() + QStringLiteral("/打印.pdf");
        FileDialog::setNextFileName(chosen);
        QStringList seen;
        int step = 0;
        QTimer clerk;
        // Each press later, outside the tick: a dialog or box it opens runs a loop of its own.
        const auto pressLater = [](QAbstractButton *button) { QTimer::singleShot(0, button, &QAbstractButton::click); };
        // ChoosePrinter blocks in the dialog's own event loop, so the clerk has to act from timer
        // ticks inside it. The box and the file dialog are looked for first because they open on
        // top of the print dialog. step moves on only when the print dialog itself is in front, so
        // answering them does not use up a step.
        connect(&clerk, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // The dialog's own question before it prints over a file that exists.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                seen.append(QStringLiteral("asked"));
                box->button(QMessageBox::Yes)->click();
                return;
            }
            if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                // Seen only if the browse button opens Qt's dialog instead of the program's. The
                // entry makes the comparison of seen fail, and the reject keeps the test from
                // hanging.
                seen.append(QStringLiteral("Qt's own file dialog"));
                files->reject();
                return;
            }
            auto *dialog = qobject_cast<QPrintDialog *>(modal);
            if (!dialog)
                return;
            // The line edit and the browse button are found by the object names Qt gives them
            // inside its print dialog, so this test depends on that dialog's layout.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            if (step == 0) {
                pressLater(dialog->findChild<QToolButton *>(QStringLiteral("fileBrowser")));
            } else if (step == 1) {
                seen.append(name->text());
                name->setText(shop.databasePath());
                pressLater(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok));
            } else {
                seen.append(QStringLiteral("again"));
                dialog->reject();
            }
            ++step;
        });
        clerk.start(20);
        QPrinter printer;
        const std::optional<QString> printed = PrintSystem::ChoosePrinter(nullptr, printer);
        clerk.stop();

        QVERIFY(!printed);
        QCOMPARE(FileDialog::lastRequest().caption, QStringLiteral("打印到文件"));
        // Step 0 browses and gets the scripted name, and step 1 records it, enters the database
        // path and presses OK. Qt asks about overwriting and is told yes, then the program refuses
        // with its one message. The dialog comes back and step 2 rejects it, which leaves printed
        // empty.
        QCOMPARE(seen, (QStringList{chosen, QStringLiteral("asked"), QStringLiteral("again")}));
        QCOMPARE(shop.messages.count(), 1);
        QVERIFY2(shop.messages.last().text.startsWith(QStringLiteral("不能打印到这个文件：“") + shop.databasePath()
                                                      + QStringLiteral("”是本系统正在使用的数据库文件")),
                 qPrintable(shop.messages.last().text));
    }

    // Never the program's folder: the documents folder, then where the clerk saved last,
    // with the document's name.
    void aPdfIsProposedInTheDocumentsFolderUnderItsName()
    {
        TestShop shop;
        QTemporaryDir home;
        const QByteArray homeBefore = qgetenv("HOME");
        // Points the documents folder at a temporary home, so the test does not depend on, or
        // write to, the one of whoever runs it.
        qputenv("HOME", QFile::encodeName(home.path()));
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("Documents"))));
        QVERIFY(QDir().mkpath(shop.folder() + QStringLiteral("/单据")));
        const QString saved = shop.folder() + QStringLiteral("/单据/第一张.pdf");
        FileDialog::setNextFileName(saved);
        const bool written = SaveAsPdf(nullptr, QStringLiteral("出租单/JY00000001"), PaintOnePage);
        const QString firstProposed = FileDialog::lastRequest().folder;
        // An empty name plays a cancelled dialog. Nothing is saved the second time, but the
        // request is still recorded with the path it proposed.
        FileDialog::setNextFileName(QString());
        SaveAsPdf(nullptr, QStringLiteral("会员卡"), PaintOnePage);
        const QString secondProposed = FileDialog::lastRequest().folder;
        // Put back before the checks, since a failed one returns at once and would leave the
        // changed HOME to later tests.
        qputenv("HOME", homeBefore);

        QVERIFY(written);
        QCOMPARE(PdfPages(saved), 1);
        // The slash in 出租单/JY00000001 has become an underscore; left in, it would have named a
        // subfolder.
        QCOMPARE(firstProposed, home.filePath(QStringLiteral("Documents/出租单_JY00000001.pdf")));
        QCOMPARE(secondProposed, shop.folder() + QStringLiteral("/单据/会员卡.pdf"));
    }
};

REGISTER_TEST(TestSaveTargets)
#include "tst_savetargets.moc"
