/*
 * Checks how LocatePlaces picks the folder for the data and the one for the read-only files. A
 * marker beside the executable decides both; without it the user's conf is asked for DataFolder,
 * then the system's, then the user's data folder is taken, while the read-only files stay under
 * share. The later tests cover the paths built from the two folders, which belong to the whole
 * process and have to be reset after a change.
 */
#include "places.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

void WriteText(const QString &path, const QByteArray &text)
{
    // QFile creates the file but not its folders, so these are made first. A file that does not
    // open fails the running test with its path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(text);
}

}

// Where the data and the read-only files are, from a marker beside the executable,
// chengyu.conf in the user's and the system's config folders and the user's data
// folder, each set up in a temporary folder that stands in for the computer.
class TestPlaces : public QObject
{
    Q_OBJECT

private slots:
    void placesFromMarkerConfAndEnvironment_data()
    {
        QTest::addColumn<bool>("marker");
        QTest::addColumn<QByteArray>("userConf");
        QTest::addColumn<QByteArray>("systemConf");
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<QString>("readOnlyFolder");

        // Paths in the expectations are relative to the stand-in computer's root.
        const QString beside = QStringLiteral("/程序 目录/bin");
        // Laid out like an installed program: bin and share have the same parent.
        const QString share = QStringLiteral("/程序 目录/share/chengyu");
        const QString userData = QStringLiteral("/数据/chengyu");
        QTest::newRow("marker") << true << QByteArray() << QByteArray() << beside << beside;
        // Neither folder under /srv is expected, so these two need no @ for the temporary root.
        QTest::newRow("marker wins over a conf")
            << true << QByteArray("DataFolder=/srv/店\n") << QByteArray("DataFolder=/srv/总店\n") << beside << beside;
        QTest::newRow("neither") << false << QByteArray() << QByteArray() << userData << share;
        QTest::newRow("user conf") << false << QByteArray("DataFolder=@/店 数据\n") << QByteArray() << QStringLiteral("/店 数据")
                                   << share;
        QTest::newRow("system conf") << false << QByteArray() << QByteArray("DataFolder = @/共用/店\n")
                                     << QStringLiteral("/共用/店") << share;
        QTest::newRow("user conf wins over the system's")
            << false << QByteArray("DataFolder=@/我的店\n") << QByteArray("DataFolder=@/共用/店\n") << QStringLiteral("/我的店")
            << share;
        // A conf that exists but does not set DataFolder does not end the search: the system's
        // conf is asked next.
        QTest::newRow("user conf without the key")
            << false << QByteArray("# 别的设置\nDatabase=postgresql://\n") << QByteArray("DataFolder=@/共用/店\n")
            << QStringLiteral("/共用/店") << share;
        QTest::newRow("empty value counts as none")
            << false << QByteArray("DataFolder=\n") << QByteArray() << userData << share;
        // The conf is in /config, so 店/../门店 becomes /config/店/../门店 and is cleaned to /config/门店.
        QTest::newRow("relative to the conf's folder")
            << false << QByteArray("DataFolder=店/../门店\n") << QByteArray() << QStringLiteral("/config/门店") << share;
        QTest::newRow("home folder") << false << QByteArray("DataFolder=~/澄屿\n") << QByteArray()
                                     << QStringLiteral("/home/澄屿") << share;
        // A section header, an empty line and an indented comment come before the setting, which
        // must still be found.
        QTest::newRow("lines that are no setting are left out")
            << false << QByteArray("[General]\n\n  # 注释\nDataFolder=@/店\n") << QByteArray() << QStringLiteral("/店") << share;
    }

    void placesFromMarkerConfAndEnvironment()
    {
        QFETCH(bool, marker);
        QFETCH(QByteArray, userConf);
        QFETCH(QByteArray, systemConf);
        QFETCH(QString, dataFolder);
        QFETCH(QString, readOnlyFolder);

        QTemporaryDir computer;
        const QString root = computer.path();
        const QByteArray names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME"};
        QList<QByteArray> saved;
        for (const QByteArray &name : names)
            saved.append(qgetenv(name));
        // The environment belongs to the process, so the variables are put back however the test
        // ends; a failed QCOMPARE returns from the middle of it.
        const auto restore = qScopeGuard([&] {
            for (int i = 0; i < saved.size(); ++i)
                qputenv(names[i], saved[i]);
        });
        qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root + QStringLiteral("/etc/xdg")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/数据")));

        const QString executable = root + QStringLiteral("/程序 目录/bin");
        QVERIFY(QDir().mkpath(executable));
        // The marker is an empty file: that it exists is what counts.
        if (marker)
            WriteText(executable + QStringLiteral("/portable"), QByteArray());
        // The rows are written before the temporary folder exists, so @ stands for its path until
        // here.
        if (!userConf.isEmpty())
            WriteText(root + QStringLiteral("/config/chengyu.conf"), userConf.replace('@', QFile::encodeName(root)));
        if (!systemConf.isEmpty())
            WriteText(root + QStringLiteral("/etc/xdg/chengyu.conf"), systemConf.replace('@', QFile::encodeName(root)));

        const ProgramPlaces places = LocatePlaces(executable);
        QCOMPARE(places.portable, marker);
        QCOMPARE(places.dataFolder, root + dataFolder);
        QCOMPARE(places.readOnlyFolder, root + readOnlyFolder);
    }

    // The paths the windows use are built from the two folders alone.
    void pathsFollowTheFolders()
    {
        SetDataFolder(QStringLiteral("/店/数据"));
        // The slash at the end must not show up twice in the help file's path below.
        SetReadOnlyFolder(QStringLiteral("/usr/share/chengyu/"));
        // Reset even when a comparison fails, since theBuildFolderIsPortable runs after this test
        // and expects the folder the program finds by itself.
        const auto restore = qScopeGuard([] {
            SetDataFolder(QString());
            SetReadOnlyFolder(QString());
        });
        QCOMPARE(GetDatabasePath(), QStringLiteral("/店/数据/Data/Data.mdb"));
        QCOMPARE(DatabaseFolder(), QStringLiteral("/店/数据/Data"));
        QCOMPARE(BackUpFolder(), QStringLiteral("/店/数据/BackUp"));
        QCOMPARE(HelpFilePath(), QStringLiteral("/usr/share/chengyu/help.chm"));
    }

    // The build folders carry the marker, so the programs and the tests built there
    // keep their data beside them.
    void theBuildFolderIsPortable()
    {
        QVERIFY(Places().portable);
        QCOMPARE(DataFolder(), QCoreApplication::applicationDirPath());
    }
};

REGISTER_TEST(TestPlaces)
#include "tst_places.moc"
