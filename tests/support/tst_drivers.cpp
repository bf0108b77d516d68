/*
 * Tests the test support itself. Failures that must happen are provoked in a separate probe
 * program, whose exit code and output are then examined, so they do not count as failures here.
 * The registration of test classes is checked by comparing the REGISTER_TEST lines in the sources
 * with what ctest lists. Key presses and the Driver's handling of controls are tried on real
 * widgets in this process.
 */
#include "drivers.h"
#include "testmain.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// How a probe run ended. The code means something only when status is NormalExit, so the tests
// compare status first.
struct Run
{
    QProcess::ExitStatus status;
    int code;
    QString output;
};

// Runs the probe with the given Qt Test arguments, such as a function name, and waits up to a
// minute before killing it.
Run RunProbe(const QStringList &arguments)
{
    QProcess probe;
    // Puts both channels into one text, so a message is found whichever of them it was written to.
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(PROBE_PATH), arguments);
    if (!probe.waitForFinished(60000))
        probe.kill();
    return {probe.exitStatus(), probe.exitCode(), QString::fromUtf8(probe.readAll())};
}

// The test classes registered in a folder's tst_*.cpp files.
QStringList RegisteredClasses(const QString &folder)
{
    QStringList classes;
    const QDir dir(QStringLiteral(TESTS_SOURCE_DIR "/") + folder);
    // With MultilineOption the ^ matches at each line start: "REGISTER_TEST(TestDrivers)" there
    // yields TestDrivers, while an indented line or the macro's own #define is passed over.
    const QRegularExpression registration(QStringLiteral("^REGISTER_TEST\\((\\w+)\\)"),
                                          QRegularExpression::MultilineOption);
    for (const QString &name : dir.entryList({QStringLiteral("tst_*.cpp")})) {
        QFile source(dir.filePath(name));
        if (!source.open(QIODevice::ReadOnly))
            continue;
        auto matches = registration.globalMatch(QString::fromUtf8(source.readAll()));
        while (matches.hasNext())
            classes.append(matches.next().captured(1));
    }
    return classes;
}

}

class TestDrivers : public QObject
{
    Q_OBJECT

private slots:
    void aControlThatCannotBeUsedFailsByName_data()
    {
        // The function is a slot of the probe's TestProbe class, the reason the text its failure
        // must show.
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missingControl" << "no control ProbeWindow.CmdNone";
        QTest::newRow("other kind") << "controlOfAnotherKind" << "ProbeWindow.TxtName is a QLineEdit, not a QPushButton";
        QTest::newRow("disabled") << "disabledButton" << "ProbeWindow.CmdOff is disabled";
        QTest::newRow("hidden") << "hiddenButton" << "ProbeWindow.CmdHidden is hidden";
        QTest::newRow("no such item") << "missingItem" << "ProbeWindow.Combo1 has no item 店长";
    }
    void aControlThatCannotBeUsedFailsByName()
    {
        QFETCH(QString, function);
        QFETCH(QString, reason);
        const Run run = RunProbe({function});
        QCOMPARE(run.status, QProcess::NormalExit);
        QVERIFY2(run.code != 0, qPrintable(run.output));
        // Function and reason are matched as one piece, as in "FAIL!  :
        // TestProbe::missingControl() no control ProbeWindow.CmdNone", so a failure for some other
        // reason does not satisfy the test.
        QVERIFY2(run.output.contains(QStringLiteral("FAIL!  : TestProbe::") + function + QStringLiteral("() ") + reason),
                 qPrintable(run.output));
        // Reported at the line of the probe that asked, not inside the driver.
        QVERIFY2(run.output.contains(QStringLiteral("probe.cpp")), qPrintable(run.output));
    }

    void aFailedControlEndsOnlyItsFunction()
    {
        const Run run = RunProbe({QStringLiteral("TestProbe")});
        QCOMPARE(run.status, QProcess::NormalExit);
        // Qt Test exits with the number of failures. Five in one run show that a failed control
        // ends its function and not the class; a further failing function in the probe changes
        // both numbers.
        QCOMPARE(run.code, 5);
        QCOMPARE(run.output.count(QStringLiteral("Caught unhandled exception")), 5);
        QVERIFY2(run.output.contains(QStringLiteral("PASS   : TestProbe::typing()")), qPrintable(run.output));
    }

    void aClassThatDoesNotExistFails_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("class") << "TestNoSuchWindow";
        QTest::newRow("function") << "TestProbe::noSuchFunction";
    }
    void aClassThatDoesNotExistFails()
    {
        QFETCH(QString, name);
        const Run run = RunProbe({name});
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.code, 1);
        QVERIFY2(run.output.contains(QStringLiteral("no test class or function named ") + name), qPrintable(run.output));
        // Qt Test prints PASS even for initTestCase(), so the missing word shows that no class was
        // started.
        QVERIFY(!run.output.contains(QStringLiteral("PASS")));
    }

    void everyTestClassIsATestOfItsOwn_data()
    {
        QTest::addColumn<QString>("folder");
        // Written out by hand: a new test folder is checked once its name is added here. The name
        // is also part of the ctest name.
        for (const char *folder : {"data", "forms", "settings", "admin", "app", "support"})
            QTest::newRow(folder) << QString::fromLatin1(folder);
    }
    void everyTestClassIsATestOfItsOwn()
    {
        QFETCH(QString, folder);
        QProcess ctest;
        ctest.setWorkingDirectory(QStringLiteral(TESTS_BINARY_DIR));
        // -N lists the tests without running them; otherwise this test would start itself again.
        ctest.start(QStringLiteral("ctest"), {QStringLiteral("-N")});
        QVERIFY(ctest.waitForFinished(60000));
        const QString listed = QString::fromUtf8(ctest.readAllStandardOutput());
        const QStringList classes = RegisteredClasses(folder);
        // Without this a wrong folder or pattern would leave the loop nothing to check, and the
        // test would pass.
        QVERIFY(!classes.isEmpty());
        for (const QString &name : classes) {
            // The colon before and the line end after pin the whole name, so a class whose name
            // merely begins the same way is not taken for it.
            const QString test = QStringLiteral(": test_") + folder + QLatin1Char('.') + name + QLatin1Char('\n');
            QVERIFY2(listed.contains(test), qPrintable(test + listed));
        }
        // A line with the bare folder name would mean that its classes are also run together as
        // one test.
        QVERIFY2(!listed.contains(QStringLiteral(": test_") + folder + QLatin1Char('\n')), qPrintable(listed));
    }

    void keysCarryTheCharactersOfARealKeyboard_data()
    {
        // Qt's enums travel through the table as int and are turned back at the PressKey() call.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << QString(QChar(0x7f));
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << QString(QChar(0x08));
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << QStringLiteral("\r");
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QStringLiteral("\r");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << QString(QChar(0x1b));
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << QStringLiteral("\t");
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << QStringLiteral("a");
        QTest::newRow("capital") << int(Qt::Key_A) << int(Qt::ShiftModifier) << QStringLiteral("A");
        // Ctrl with a letter gives the control character at the letter's place in the alphabet, so
        // A gives 0x01.
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << QString(QChar(0x01));
        QTest::newRow("digit") << int(Qt::Key_7) << 0 << QStringLiteral("7");
        QTest::newRow("arrow") << int(Qt::Key_Down) << 0 << QString();
    }
    void keysCarryTheCharactersOfARealKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QLineEdit box;
        QString received;
        // Notes the text of the key press before the box handles it, so the test sees what
        // PressKey() sent and not what the QLineEdit made of it. The pointer's target is declared
        // earlier and outlives the spy.
        struct Spy : QObject
        {
            QString *text;
            explicit Spy(QString *t) : text(t) {}
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::KeyPress)
                    *text = static_cast<QKeyEvent *>(event)->text();
                // False lets the event go on to the box as if no filter were there.
                return false;
            }
        } spy(&received);
        box.installEventFilter(&spy);
        PressKey(&box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(received, text);
    }

    void choosingAndListingAsAClerk()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *roles = new QComboBox;
        roles->setObjectName(QStringLiteral("Combo1"));
        roles->addItems({QStringLiteral("管理员"), QStringLiteral("普通员工")});
        // Nothing is chosen at first, so even the first entry is a step away.
        roles->setCurrentIndex(-1);
        auto *save = new QPushButton(QStringLiteral("保存"));
        save->setObjectName(QStringLiteral("CmdSave"));
        auto *off = new QPushButton(QStringLiteral("删除"));
        off->setObjectName(QStringLiteral("CmdDel"));
        off->setEnabled(false);
        auto *label = new QLabel(QStringLiteral("权限"));
        label->setObjectName(QStringLiteral("Label1"));
        for (QWidget *control : std::initializer_list<QWidget *>{label, roles, save, off})
            layout->addWidget(control);
        Driver clerk(window);
        int activations = 0;
        // QComboBox emits activated for a user's choice and not for setCurrentIndex(), so this
        // counts what the driver does as a user.
        connect(roles, &QComboBox::activated, this, [&activations] { ++activations; });
        clerk.choose("Combo1", QStringLiteral("普通员工"));
        QCOMPARE(roles->currentText(), QStringLiteral("普通员工"));
        clerk.choose("Combo1", QStringLiteral("管理员"));
        QCOMPARE(roles->currentText(), QStringLiteral("管理员"));
        // Two choices make three activations: from nothing over 管理员 to 普通员工 is two steps, and back
        // to 管理员 is one.
        QCOMPARE(activations, 3);
        // Expected in order of name, not of layout, where Combo1 comes before CmdSave. The
        // disabled CmdDel and the label are left out.
        QCOMPARE(clerk.enabledControls(), (QStringList{QStringLiteral("CmdSave"), QStringLiteral("Combo1")}));
    }
};

REGISTER_TEST(TestDrivers)
#include "tst_drivers.moc"
