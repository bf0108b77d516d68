/*
 * Opens the program's open and save file dialogs on a shop's data folder and tries, while each is
 * up, to delete, rename and create files through it. The dialog call does not return until the
 * dialog closes, so a repeating timer does the acting: on each tick it deals with an open menu, a
 * message box or the file dialog, in that order. What it finds is gathered in one Offered record,
 * which the test checks once the dialog is gone, along with the folder's entries and the
 * database's bytes.
 */
#include "drivers.h"
#include "filedialog.h"
#include "module1.h"
#include "sheetfiles.h"
#include "testmain.h"
#include "testshop.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QTimer>

namespace {

// What the dialog lets a clerk do to the files it shows, read while it is up; every
// box it puts up is answered Yes, as a hasty clerk would.
struct Offered
{
    // Object names of the controls and menu actions found usable; the test passes only if this
    // stays empty.
    QStringList enabled;
    bool fileSelected = false;
    // Set by the timer in the test, not by tryEverythingOn, because the menu is a popup of its
    // own.
    bool menuSeen = false;
    bool seen = false;
};

// Must end by rejecting the dialog: that is what lets the blocked call in the test return, with an
// empty file name.
void tryEverythingOn(QFileDialog *dialog, const QString &file, Offered &offered)
{
    auto *newFolder = dialog->findChild<QToolButton *>(QStringLiteral("newFolderButton"));
    if (newFolder && newFolder->isVisible() && newFolder->isEnabled())
        offered.enabled.append(QStringLiteral("newFolderButton"));
    auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
    auto *model = dialog->findChild<QFileSystemModel *>();
    if (list && model) {
        list->setFocus();
        list->setCurrentIndex(model->index(file));
        // Without a valid current item the keys below would act on nothing and the test would
        // prove nothing, so this is recorded and checked.
        offered.fileSelected = list->currentIndex().isValid();
        // The menu a right click on the file opens; the clerk's timer reads it and closes it.
        emit list->customContextMenuRequested(list->visualRect(list->currentIndex()).center());
        PressKey(list, Qt::Key_Delete);
        PressKey(list, Qt::Key_F2);
        // A line edit inside the list means F2 started a rename; committing another name then
        // shows up as a changed folder.
        if (auto *editor = list->findChild<QLineEdit *>()) {
            editor->setText(QStringLiteral("改名.mdb"));
            PressKey(editor, Qt::Key_Return);
        }
    }
    offered.seen = true;
    dialog->reject();
}

}

class TestFileDialog : public QObject
{
    Q_OBJECT

private slots:
    // Delete, rename and new folder are what a clerk could lose the shop's file to.
    void theDialogsLeaveTheFilesTheyShowAlone_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    void theDialogsLeaveTheFilesTheyShowAlone()
    {
        QFETCH(bool, save);
        TestShop shop;
        const QString folder = shop.folder() + QStringLiteral("/Data");
        const QStringList before = FolderEntries(folder);
        const QByteArray bytes = FileBytes(shop.databasePath());
        Offered offered;
        bool scheduled = false;
        QTimer clerk;
        connect(&clerk, &QTimer::timeout, this, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *action : menu->actions()) {
                    // The action for showing hidden files changes only the view, so it may stay
                    // enabled.
                    if (action->isEnabled() && action->objectName() != QLatin1String("qt_show_hidden_action")
                        && !action->isSeparator())
                        offered.enabled.append(action->objectName());
                }
                offered.menuSeen = true;
                menu->close();
                // One thing is handled per tick; the menu comes first because the dialog beneath
                // it is still the active modal widget.
                return;
            }
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
                return;
            }
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // The timer keeps ticking during the 300 ms wait, so the flag keeps a second attempt
            // from being queued.
            if (dialog && !scheduled) {
                scheduled = true;
                // Once the folder has been read.
                QTimer::singleShot(300, dialog, [&, dialog] { tryEverythingOn(dialog, shop.databasePath(), offered); });
            }
        });
        clerk.start(20);
        const QString chosen = save ? FileDialog::getSaveFileName(nullptr, QStringLiteral("选择备份文件"), folder,
                                                                  QStringLiteral("数据库文件(*.mdb)"))
                                    : FileDialog::getOpenFileName(nullptr, QStringLiteral("选择数据库文件"), folder,
                                                                  QStringLiteral("数据库文件(*.mdb)"));
        clerk.stop();
        // These three flags show that the attempt took place; an empty list of enabled actions
        // means nothing without them.
        QVERIFY(offered.seen);
        QVERIFY(offered.fileSelected);
        QVERIFY(offered.menuSeen);
        QCOMPARE(chosen, QString());
        QCOMPARE(offered.enabled.join(QLatin1Char(' ')), QString());
        QCOMPARE(FolderEntries(folder), before);
        QCOMPARE(FileBytes(shop.databasePath()), bytes);
    }
};

REGISTER_TEST(TestFileDialog)
#include "tst_filedialog.moc"
