#include "FrmBackUp.h"
#include "dbfile.h"
#include "drivers.h"
#include "filedialog.h"
#include "schema.h"
#include "testmain.h"
#include "testshop.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace {

// Answers the real file dialog as a clerk does: types a name into it and presses
// Enter. Any box the dialog puts up instead of taking the name is recorded and
// cancelled, and so is the dialog.
class ClerkAtTheDialog : public QObject
{
public:
    explicit ClerkAtTheDialog(const QString &name) : m_name(name)
    {
        connect(&m_timer, &QTimer::timeout, this, &ClerkAtTheDialog::look);
        m_timer.start(10);
    }

    QStringList complaints;

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            complaints.append(box->text());
            box->reject();
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (m_typed || !edit) {
            if (!edit)
                complaints.append(QStringLiteral("no name box"));
            dialog->reject();
            return;
        }
        m_typed = true;
        TypeText(edit, m_name);
        // Enter later, outside this tick: a box the dialog shows runs a loop of its own.
        QTimer::singleShot(0, edit, [edit] { PressKey(edit, Qt::Key_Return); });
    }

    QString m_name;
    QTimer m_timer;
    bool m_typed = false;
};

}

class TestBackUpBrowse : public QObject
{
    Q_OBJECT

private slots:
    void eachBrowseAsksForItsKindOfFile_data()
    {
        QTest::addColumn<QString>("browse");
        QTest::addColumn<int>("kind");
        QTest::newRow("database") << "Command1" << int(FileDialog::Kind::Open);
        QTest::newRow("backup") << "Command2" << int(FileDialog::Kind::Save);
    }
    void eachBrowseAsksForItsKindOfFile()
    {
        QFETCH(QString, browse);
        QFETCH(int, kind);
        TestShop shop;
        FrmBackUp window;
        window.show();
        FileDialog::setNextFileName(QString());
        Driver(window).click(browse);
        QCOMPARE(int(FileDialog::lastRequest().kind), kind);
    }

    // The real dialog, as on a USB stick: a new name is taken, an old backup is taken
    // without a question.
    void theBackupFileMayBeANewName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("exists");
        QTest::newRow("new name") << "U盘备份" << "U盘备份.mdb" << false;
        QTest::newRow("new name with extension") << "月底.mdb" << "月底.mdb" << false;
        QTest::newRow("an old backup") << "旧备份.mdb" << "旧备份.mdb" << true;
    }
    void theBackupFileMayBeANewName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QFETCH(bool, exists);
        TestShop shop;
        FrmBackUp window;
        window.show();
        Driver clerk(window);
        const QString path = shop.folder() + QStringLiteral("/BackUp/") + file;
        if (exists)
            BackupDatabase(shop.databasePath(), path);

        ClerkAtTheDialog answer(typed);
        clerk.click("Command2");
        QCOMPARE(answer.complaints, QStringList());
        QCOMPARE(clerk.find<QLineEdit>("BDBPathList")->text(), path);

        clerk.click("CmdBak");
        QTRY_COMPARE(shop.messages.texts(), QStringList{QStringLiteral("已完成！")});
        QCOMPARE(CheckDatabaseFile(path), QString());
    }
};

REGISTER_TEST(TestBackUpBrowse)
#include "tst_backupbrowse.moc"
