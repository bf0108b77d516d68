/*
 * Checks what ShowHelp does when the help file is missing, when the viewer program is missing and
 * when both are there. Each case lays out a folder and runs ShowHelp with PATH and the read-only
 * folder pointed at places of its choosing. The first two cases read the message box that results;
 * the last puts a small shell script in the viewer's place and reads back the arguments it was
 * given.
 */
#include "helpviewer.h"
#include "places.h"
#include "shownboxes.h"
#include "testmain.h"
#include "testshop.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

class TestHelpViewer : public QObject
{
    Q_OBJECT

    // Runs ShowHelp for a window of class FrmChuZu with the help in `helpFolder` and
    // only `path` on PATH, so that no installed viewer is found.
    static void showWithPath(const QString &path, const QString &helpFolder)
    {
        const QByteArray saved = qgetenv("PATH");
        // Runs on leaving the function, so neither the changed PATH nor the help folder carries
        // over into the next test.
        const auto restore = qScopeGuard([&saved] {
            qputenv("PATH", saved);
            SetReadOnlyFolder(QString());
        });
        qputenv("PATH", QFile::encodeName(path));
        SetReadOnlyFolder(helpFolder);
        QWidget window;
        ShowHelp(&window);
    }

    // Gives an empty string if the file can't be created. The file has no content, since the test
    // using it needs only its existence.
    static QString emptyFile(const QTemporaryDir &dir, const QString &name)
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        return file.fileName();
    }

private slots:
    void aMissingFileIsNamed()
    {
        TestShop shop;
        showWithPath(QString(), shop.folder());
        QCOMPARE(shop.messages.shown(),
                 QList{Box(MessageBox::Icon::Warning, QStringLiteral("系统提示"),
                           QStringLiteral("找不到帮助文件：") + shop.folder() + QStringLiteral("/help.chm"))});
    }

    void aMissingViewerIsSaid()
    {
        TestShop shop;
        QTemporaryDir dir;
        // With the help file present, the viewer is the one thing left to be missing.
        emptyFile(dir, QStringLiteral("help.chm"));
        showWithPath(dir.path(), dir.path());
        QCOMPARE(shop.messages.texts(), QStringList{u"无法打开帮助：找不到帮助程序 chengyu-help，请重新安装程序。"_qs});
    }

    // The viewer gets the file and the page; a window without a page of its own gets
    // the first page. The program goes on without waiting.
    void theViewerGetsTheFileAndThePage()
    {
        TestShop shop;
        QTemporaryDir dir;
        // The blank and the Chinese characters show that the path arrives whole, as a single
        // argument.
        const QString folder = dir.filePath(QStringLiteral("帮助 文件"));
        QVERIFY(QDir().mkpath(folder));
        const QString out = dir.filePath(QStringLiteral("arguments"));
        QFile viewer(dir.filePath(QStringLiteral("chengyu-help")));
        QVERIFY(viewer.open(QIODevice::WriteOnly));
        // The script writes its two arguments joined by a bar, so a file F and page P are recorded
        // as "F|P".
        viewer.write("#!/bin/sh\nprintf '%s|%s' \"$1\" \"$2\" > '" + QFile::encodeName(out) + "'\n");
        viewer.close();
        viewer.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        QFile chm(folder + QStringLiteral("/help.chm"));
        QVERIFY(chm.open(QIODevice::WriteOnly));
        chm.close();
        showWithPath(dir.path(), folder);
        QVERIFY(shop.messages.isEmpty());
        const auto arguments = [&out] {
            QFile file(out);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // The viewer runs on its own, so its output may come later; until the file exists
        // arguments() gives an empty string and the comparison is tried again.
        QTRY_COMPARE(arguments(), chm.fileName() + QStringLiteral("|index.html"));
    }
};

REGISTER_TEST(TestHelpViewer)
#include "tst_helpviewer.moc"
