/*
 * Checks that start returns true for the viewer that takes a name and false for a later one that
 * finds it taken, whose arguments then arrive at the first through the signal requested. Two tests
 * do this with objects in one process, the last with two runs of the real program.
 */
#include "helpinstance.h"
#include "testmain.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

// One viewer per user: a second start hands its page to the first and ends.
class TestHelpInstance : public QObject
{
    Q_OBJECT

private slots:
    void aSecondStartHandsItsRequestOver()
    {
        QTemporaryDir dir;
        // A name inside the temporary folder keeps the test away from a viewer already running for
        // this user; the space in it is part of what is tested.
        const QString name = dir.filePath(QStringLiteral("help socket"));
        HelpInstance first(name);
        QVERIFY(first.start({QStringLiteral("/a/help.chm"), QStringLiteral("index.html")}));
        // Listens before the second start, so that the signal cannot be missed.
        QSignalSpy requests(&first, &HelpInstance::requested);

        HelpInstance second(name);
        QVERIFY(!second.start({QStringLiteral("/a/帮助.chm"), QStringLiteral("rent.html#x")}));
        // Both instances live in this thread, so the first receives the request in the event loop
        // that wait runs.
        QVERIFY(requests.wait());
        QCOMPARE(requests.first().first().toStringList(), (QStringList{u"/a/帮助.chm"_qs, u"rent.html#x"_qs}));
    }

    // A socket file left by a viewer that was killed does not keep the next from starting.
    void aLeftOverSocketIsTakenOver()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("help"));
        // A plain file lies where the socket belongs, with nobody listening behind it.
        QFile stale(name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        HelpInstance viewer(name);
        QVERIFY(viewer.start({QStringLiteral("/a/help.chm"), QString()}));
        // A further start being turned away shows that the viewer really listens under the name it
        // took over.
        QVERIFY(!HelpInstance(name).start({QStringLiteral("/a/help.chm"), QString()}));
    }

    // The real program: the second start ends at once, the first goes on showing.
    void theProgramRunsOnce()
    {
        QTemporaryDir runtime;
        // The XDG rules want the runtime folder open to its owner only.
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(QStringLiteral(HELP_VIEWER), {QStringLiteral(HELP_CHM), QStringLiteral("rent.html")});
        QVERIFY(first.waitForStarted());
        // The socket file shows that the first viewer is listening. Started earlier, the second
        // could become the first.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runtime.filePath(QStringLiteral("chengyu-help"))), 20000);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(HELP_VIEWER), {QStringLiteral(HELP_CHM), QStringLiteral("return.html")});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }
};

REGISTER_TEST(TestHelpInstance)
#include "tst_helpinstance.moc"
