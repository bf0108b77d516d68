#include "helpviewer.h"
#include "testmain.h"
#include "testshop.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

class TestHelpViewer : public QObject
{
    Q_OBJECT

    // Runs ShowHelp with only `folder` on PATH, so that no real viewer is found.
    static void showWithPath(const QString &folder, const QString &chm)
    {
        const QByteArray path = qgetenv("PATH");
        // Restores PATH on leaving the function, so the later tests see the real one.
        const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
        qputenv("PATH", QFile::encodeName(folder));
        QWidget window;
        ShowHelp(&window, chm);
    }

    // Leaves an empty file and returns its path, or an empty string if it cannot be created. An
    // empty file is enough here, as no real viewer reads it.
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
        showWithPath(QString(), shop.folder() + QStringLiteral("/help.chm"));
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().text, QStringLiteral("找不到帮助文件：") + shop.folder() + QStringLiteral("/help.chm"));
        QCOMPARE(shop.messages.last().title, QStringLiteral("系统提示"));
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
    }

    // The help file exists this time and the folder on PATH holds no program, so the message must
    // be about the viewer.
    void aMissingViewerIsSaid()
    {
        TestShop shop;
        QTemporaryDir dir;
        showWithPath(dir.path(), emptyFile(dir, QStringLiteral("help.chm")));
        QCOMPARE(shop.messages.texts(), QStringList{u"无法打开帮助文件，请安装帮助查看程序 xchm。"_qs});
    }

    void theViewerGetsTheFileAndTheProgramGoesOn()
    {
        TestShop shop;
        QTemporaryDir dir;
        // The space and the Chinese characters show that the path arrives whole as one argument; a
        // split at the space would leave only the first part in "$1".
        const QString chm = emptyFile(dir, QStringLiteral("帮助 文件.chm"));
        const QString out = dir.filePath(QStringLiteral("arguments"));
        QFile viewer(dir.filePath(QStringLiteral("kchmviewer")));
        QVERIFY(viewer.open(QIODevice::WriteOnly));
        viewer.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + QFile::encodeName(out) + "'\n");
        viewer.close();
        viewer.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        showWithPath(dir.path(), chm);
        QVERIFY(shop.messages.isEmpty());
        const auto arguments = [&out] {
            QFile file(out);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // Polled, because the script runs on its own after ShowHelp has returned.
        QTRY_COMPARE(arguments(), chm);
    }
};

REGISTER_TEST(TestHelpViewer)
#include "tst_helpviewer.moc"
