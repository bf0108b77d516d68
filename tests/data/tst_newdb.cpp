/*
 * Runs the program at NEWDB_PATH as a separate process and judges it from outside, by its exit
 * code, its error output and the files it leaves. The plain cases share one helper that feeds the
 * password through standard input; the kill and terminal cases start the process themselves,
 * because they need strace or a pseudo-terminal around it. A finished database is opened again
 * with CheckDatabaseFile or DataSource, so the checks read what reached the disk. Each case works
 * in a QTemporaryDir of its own, and no state passes between cases.
 */
#include "datasource.h"
#include "module1.h"
#include "passwords.h"
#include "pinyin.h"
#include "schema.h"
#include "testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

class TestNewDb : public QObject
{
    Q_OBJECT

    struct Run
    {
        // -1 when the process did not exit normally, so a crash cannot compare equal to the 0 or 1
        // that cases ask for.
        int exitCode;
        QString errors;
    };

    static Run newdb(const QStringList &arguments, const QByteArray &input)
    {
        QProcess process;
        process.start(QStringLiteral(NEWDB_PATH), arguments);
        process.write(input);
        // Gives the child end of file after the password line; a child that reads on would
        // otherwise wait for more input until the timeout.
        process.closeWriteChannel();
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    void makesADatabaseWithTheGivenAdministrator()
    {
        QTemporaryDir dir;
        // Neither of the two folder levels exists yet, so the run has to create both, and the
        // space and the Chinese characters have to survive the passing of arguments.
        const QString path = dir.path() + QStringLiteral("/新 店/Data/Data.mdb");
        const Run run = newdb({QStringLiteral("--admin"), QStringLiteral("老板"), path}, "pass word\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(CheckDatabaseFile(path), QString());
        DataSource db;
        db.setConnectionString(ConnectionStringFor(path));
        db.openTable(QStringLiteral("管理员"));
        QCOMPARE(db.count(), 1);
        QCOMPARE(db.text(QStringLiteral("编号")), QStringLiteral("1"));
        QCOMPARE(db.text(QStringLiteral("管理帐号")), QStringLiteral("老板"));
        QCOMPARE(db.text(QStringLiteral("管理权限")), QStringLiteral("管理员"));
        // Checked through VerifyPassword instead of compared as text, so the case does not depend
        // on the stored form. The space inside the password counts; the newline that ended the
        // input does not.
        QVERIFY(VerifyPassword(QStringLiteral("pass word"), db.text(QStringLiteral("管理密码"))));
        db.openTable(QStringLiteral("碟片"));
        QCOMPARE(db.count(), 0);
    }

    void demoDataHasCorrectShortCodes()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Data.mdb");
        QCOMPARE(newdb({QStringLiteral("--demo"), path}, "pw\n").exitCode, 0);
        DataSource db;
        db.setConnectionString(ConnectionStringFor(path));
        db.openTable(QStringLiteral("碟片"));
        QVERIFY(db.count() >= 5);
        for (int row = 0; row < db.count(); ++row) {
            db.setCurrentRow(row);
            QCOMPARE(db.text(QStringLiteral("拼音简码")), BuildPinyinCode(db.text(QStringLiteral("片名"))));
            // Row 0 must hold DP000001 and row 5 DP000006: the rows have to come back in number
            // order and without a gap.
            QCOMPARE(db.text(QStringLiteral("碟片编号")), QStringLiteral("DP%1").arg(row + 1, 6, 10, QLatin1Char('0')));
        }
        for (const char16_t *table : {u"会员类型", u"语言", u"类别", u"供货商", u"会员"}) {
            db.openTable(QString::fromUtf16(table));
            QVERIFY2(db.count() > 0, qPrintable(QString::fromUtf16(table)));
        }
        db.openQuery(QStringLiteral("select count(*) from 交易 where 备注 = '注册'"));
        QCOMPARE(db.valueAt(0, 0).toInt(), 3);
    }

    // Each row ends with a fragment of the error text. It ties the refusal to its cause, since
    // refusesBadUse() accepts any nonzero exit code and an unrelated failure would otherwise pass.
    void refusesBadUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("told");
        QTest::newRow("no file") << QStringList{} << QByteArray("pw\n") << "FILE is missing";
        QTest::newRow("unknown option") << QStringList{u"--force"_qs, u"x.mdb"_qs} << QByteArray("pw\n") << "unknown option";
        QTest::newRow("admin without name") << QStringList{u"x.mdb"_qs, u"--admin"_qs} << QByteArray("pw\n")
                                            << "--admin needs a name";
        QTest::newRow("two files") << QStringList{u"a.mdb"_qs, u"b.mdb"_qs} << QByteArray("pw\n") << "only one FILE";
        QTest::newRow("empty password") << QStringList{u"x.mdb"_qs} << QByteArray("\n") << "must not be empty";
        // What the login could never match.
        QTest::newRow("account with a space") << QStringList{u"--admin"_qs, u" boss"_qs, u"x.mdb"_qs} << QByteArray("pw\n")
                                              << "帐号的前后不能有空格";
        QTest::newRow("account with an apostrophe") << QStringList{u"--admin"_qs, u"boss's"_qs, u"x.mdb"_qs}
                                                    << QByteArray("pw\n") << "帐号中不能有单引号（'）";
        // Only a space at the edge is refused; the one inside "pass word" is accepted in the first
        // case.
        QTest::newRow("password with a space") << QStringList{u"x.mdb"_qs} << QByteArray("pw \n") << "密码的前后不能有空格";
        QTest::newRow("password with an apostrophe") << QStringList{u"x.mdb"_qs} << QByteArray("it's\n")
                                                     << "密码中不能有单引号（'）";
    }
    void refusesBadUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QString, told);
        QTemporaryDir dir;
        QStringList absolute;
        // File names move into the temporary folder, so a file made by mistake lands where the
        // listing at the end finds it. Options and account names pass unchanged.
        for (const QString &arg : arguments)
            absolute.append(arg.endsWith(QLatin1String(".mdb")) ? dir.filePath(arg) : arg);
        const Run run = newdb(absolute, input);
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.errors.contains(told), qPrintable(run.errors));
        // Hidden files are listed too, so a work file left behind under a dot name also fails the
        // case.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Killed at each call that writes, syncs, renames or removes a file in turn, until a
    // run gets through: every run leaves no file under the name, or a whole one.
    void aKillAtAnyWritePointLeavesNoFileOrAWholeOne()
    {
        const QString calls = QStringLiteral("write,pwrite64,fsync,fdatasync,ftruncate,rename,renameat,renameat2,"
                                             "link,linkat,unlink,unlinkat");
        QTemporaryDir dir;
        int killed = 0;
        // With point 1 the process dies at its first matching call, with point 2 at its second.
        // Once point is past the number of calls made, nothing is injected and the run ends with
        // code 0, which ends the loop. A fresh folder for each point keeps the remains of one kill
        // away from the next run.
        for (int point = 1;; ++point) {
            QVERIFY2(point < 1000, "the maker never got through");
            const QString folder = dir.filePath(QString::number(point));
            QVERIFY(QDir().mkpath(folder));
            const QString path = folder + QStringLiteral("/Data.mdb");
            QProcess strace;
            strace.start(QStringLiteral("strace"),
                         {QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                          QStringLiteral("--inject=%1:signal=SIGKILL:when=%2").arg(calls).arg(point),
                          QStringLiteral(NEWDB_PATH), QStringLiteral("--demo"), path});
            QVERIFY2(strace.waitForStarted(), "strace (scripts/deps.sh installs it) cannot be started");
            strace.write("pw\n");
            strace.closeWriteChannel();
            QVERIFY(strace.waitForFinished(60000));
            // strace ends itself with the signal that killed the program it traced, so CrashExit
            // here means the injected kill. A normal exit with another code means that strace or
            // the program failed by itself, and its error output is shown.
            const bool through = strace.exitStatus() == QProcess::NormalExit && strace.exitCode() == 0;
            QVERIFY2(through || strace.exitStatus() == QProcess::CrashExit,
                     qPrintable(QString::fromUtf8(strace.readAllStandardError())));
            if (QFileInfo::exists(path)) {
                QCOMPARE(CheckDatabaseFile(path), QString());
                DataSource db;
                db.setConnectionString(ConnectionStringFor(path));
                db.openQuery(QStringLiteral("select (select count(*) from 管理员), (select count(*) from 碟片), "
                                            "(select count(*) from 交易)"));
                // One administrator, six discs, three registrations: the demo data is whole.
                QCOMPARE(QStringLiteral("%1 %2 %3").arg(db.valueAt(0, 0).toInt()).arg(db.valueAt(0, 1).toInt()).arg(
                             db.valueAt(0, 2).toInt()),
                         QStringLiteral("1 6 3"));
            } else {
                // A missing file is acceptable only after a kill; a run that got through must have
                // made one.
                QVERIFY(!through);
            }
            if (through)
                break;
            ++killed;
        }
        // If strace matched none of the calls, the first run would get through and the loop would
        // have proved nothing.
        QVERIFY(killed > 10);
    }

    void anInterruptAtThePasswordPromptGivesTheTerminalItsEchoBack()
    {
        int master = -1;
        int terminal = -1;
        QCOMPARE(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
        // Without this, read() in prompted() would block while the child is silent, and the
        // timeout of QTRY_VERIFY_WITH_TIMEOUT could not take effect.
        fcntl(master, F_SETFL, O_NONBLOCK);
        // The echo flag belongs to the terminal, not to a process, so this descriptor shows what
        // the child changed, even after the child has died.
        const auto echoing = [terminal] {
            termios settings {};
            tcgetattr(terminal, &settings);
            return (settings.c_lflag & ECHO) != 0;
        };
        QVERIFY(echoing());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.mdb"));
        QByteArray program(NEWDB_PATH);
        QByteArray file = QFile::encodeName(path);
        char *arguments[] = {program.data(), file.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (int fd : {0, 1, 2})
            posix_spawn_file_actions_adddup2(&actions, terminal, fd);
        // The child gets the terminal side only; descriptors without close-on-exec would otherwise
        // stay open in it.
        posix_spawn_file_actions_addclose(&actions, master);
        pid_t pid = 0;
        QCOMPARE(posix_spawn(&pid, program.constData(), &actions, nullptr, arguments, environ), 0);
        posix_spawn_file_actions_destroy(&actions);

        QByteArray shown;
        const auto prompted = [&] {
            char buffer[256];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0)
                shown.append(buffer, n);
            // The prompt may arrive in pieces, hence the collected text. Echo must be off as well:
            // a signal sent before the child switches it off would make the last echo check pass
            // without any restoring.
            return shown.contains("Password") && !echoing();
        };
        QTRY_VERIFY_WITH_TIMEOUT(prompted(), 30000);
        kill(pid, SIGINT);
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        // The child must die of SIGINT itself, not exit with a code, so that its parent can tell
        // an interrupt from a failure.
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGINT);
        QVERIFY(echoing());
        QVERIFY(!QFileInfo::exists(path));
        close(master);
        close(terminal);
    }

    // Both rows aim at a file that already exists, once with the plain call and once with the demo
    // option that takes a number, so the refusal has to hold on both ways of filling a database.
    void neverOverwrites_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("an empty shop") << QStringList();
        QTest::newRow("years of a shop") << QStringList{QStringLiteral("--demo-years"), QStringLiteral("1")};
    }
    void neverOverwrites()
    {
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.mdb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        file.close();
        const Run run = newdb(options + QStringList{path}, "pw\n");
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("exists")), qPrintable(run.errors));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
        // The listing must show the old file alone: a refused run may not leave a work file or
        // folder beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Data.mdb")});
    }
};

REGISTER_TEST(TestNewDb)
#include "tst_newdb.moc"
