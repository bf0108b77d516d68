// bench_counter [--years N] [--runs R] [--shop FILE]
//
// A shop of N years (default 10: about 20 000 titles, 10 000 members, 1 000 000
// journal rows) and what a clerk waits for in it, timed through the windows' own
// code: the window built offscreen, its handler called, until its grid and labels
// show the result. Beside each figure the same statements, as the window ran them,
// run bare through the engine's interface on a twin of the database. Medians of R
// runs (default 7). --shop takes a shop made before (chengyu-newdb --demo-years, the
// first administrator "admin" with the password "bench") instead of making one.
//
// Run as `bench_counter --probe-start FOLDER` it is the program from its start to
// the main window, for the start-up figures.

#include "bare.h"
#include "dberror.h"
#include "demo.h"
#include "messagebox.h"
#include "module1.h"
#include "recordnumber.h"
#include "datasource.h"
#include "schema.h"
#include "startup.h"
#include "statementtrace.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sqlite3.h>
#include <vector>

namespace {

const QString Account = QStringLiteral("admin");
const QString Password = QStringLiteral("bench");

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// One line of the table: a figure beside what it is held against.
struct Figure
{
    QString operation;
    double program = 0; // ms through the windows' code
    double bare = 0;    // ms of the same statements, or of the reference case
    QString bareLabel;  // what `bare` is when it is not the bare statements
    double limit = 0;   // ms the program's figure may take; 0: no limit
    double ratioLimit = 1.5;
};

QString verdict(const Figure &figure)
{
    QStringList failed;
    if (figure.limit > 0 && figure.program > figure.limit)
        failed.append(QStringLiteral("time"));
    if (figure.bare > 0 && figure.program / figure.bare > figure.ratioLimit)
        failed.append(QStringLiteral("ratio"));
    return failed.isEmpty() ? QStringLiteral("pass") : QStringLiteral("FAIL (") + failed.join(QStringLiteral(", ")) + u')';
}

// Milliseconds with three figures at least: a lookup takes microseconds.
QString shown(double ms)
{
    return QString::number(ms, 'f', ms < 1 ? 4 : ms < 10 ? 2 : 1);
}

void printTable(const std::vector<Figure> &figures)
{
    std::printf("| %s | %s | %s | %s | %s | %s |\n", "operation", "program ms", "bare ms", "ratio", "target",
                "result");
    std::printf("|---|---:|---:|---:|---|---|\n");
    for (const Figure &f : figures) {
        QString target;
        if (f.limit > 0)
            target = QStringLiteral("≤ %1 ms, ").arg(f.limit);
        target += QStringLiteral("≤ %1×").arg(f.ratioLimit);
        if (!f.bareLabel.isEmpty())
            target += QStringLiteral(" of ") + f.bareLabel;
        std::printf("| %s | %s | %s | %.2f | %s | %s |\n", qPrintable(f.operation), qPrintable(shown(f.program)),
                    qPrintable(shown(f.bare)), f.bare > 0 ? f.program / f.bare : 0.0, qPrintable(target),
                    qPrintable(verdict(f)));
    }
    std::fflush(stdout);
}

// Copies a file whole; the twin must be byte for byte what the windows start from.
void copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString() + " to " + to.toStdString());
}

// A program folder with its database.
QString makeFolder(const QString &root, const QString &name)
{
    const QString folder = root + u'/' + name;
    if (!QDir().mkpath(folder + QStringLiteral("/Data")))
        throw std::runtime_error("cannot make " + folder.toStdString());
    return folder;
}

QString databaseOf(const QString &folder)
{
    return folder + QStringLiteral("/Data/Data.mdb");
}

// The next journal number on the shop's journal, through the code the windows use.
double nextNumberMilliseconds(const QString &databasePath, int runs)
{
    DataSource window;
    window.setConnectionString(ConnectionStringFor(databasePath));
    std::vector<double> times;
    // Many lookups per run: one takes a few microseconds.
    constexpr int Lookups = 200;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Lookups; ++i)
            NextRecordNumber(RecordNumberKind::Transaction, window);
        times.push_back(milliseconds(timer) / Lookups);
    }
    return median(times);
}

// Ten journal rows: registrations of ten members.
void addTenRows(const QString &databasePath)
{
    DataSource db;
    db.setConnectionString(ConnectionStringFor(databasePath));
    db.beginTransaction();
    DataSource journal;
    journal.shareConnection(db);
    journal.openForAppend(QStringLiteral("交易"));
    for (int i = 1; i <= 10; ++i) {
        journal.addNew();
        journal.setValue(QStringLiteral("交易编号"), QStringLiteral("JY%1").arg(i, 8, 10, QLatin1Char('0')));
        journal.setValue(QStringLiteral("会员编号"), QStringLiteral("HY%1").arg(i, 6, 10, QLatin1Char('0')));
        journal.setValue(QStringLiteral("注册会费"), 50);
        journal.setValue(QStringLiteral("日期"), QStringLiteral("2015-01-01"));
        journal.setValue(QStringLiteral("备注"), QStringLiteral("注册"));
        journal.update();
    }
    db.commit();
}

// The program from its start to the login window, and from 确定 to the main window,
// each in a fresh process, as a clerk starts it: the median of several starts.
struct StartTimes
{
    double login = 0;
    double mainWindow = 0;
};

StartTimes startOnce(const QString &folder)
{
    QProcess probe;
    QElapsedTimer timer;
    timer.start();
    probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe-start"), folder});
    StartTimes times{-1, -1};
    while (probe.state() != QProcess::NotRunning || probe.canReadLine()) {
        if (!probe.canReadLine() && !probe.waitForReadyRead(30000))
            break;
        while (probe.canReadLine()) {
            const QByteArray line = probe.readLine().trimmed();
            if (line == "login")
                times.login = milliseconds(timer);
            else if (line.startsWith("main "))
                times.mainWindow = line.mid(5).toDouble();
        }
    }
    probe.waitForFinished(30000);
    if (times.login < 0 || times.mainWindow < 0)
        throw std::runtime_error("the start-up probe did not reach the main window: "
                                 + probe.readAllStandardError().toStdString());
    return times;
}

// Both folders in turn, so that what else the machine does falls on both alike.
std::pair<StartTimes, StartTimes> startTimes(const QString &first, const QString &second, int runs)
{
    std::vector<double> logins[2];
    std::vector<double> mains[2];
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < 2; ++i) {
            const StartTimes times = startOnce(i == 0 ? first : second);
            logins[i].push_back(times.login);
            mains[i].push_back(times.mainWindow);
        }
    }
    return {{median(logins[0]), median(mains[0])}, {median(logins[1]), median(mains[1])}};
}

// Everything the windows do shows before the figure is taken: pending events run and
// the window painted, its grid asking for the rows it shows.
void settle(QWidget &window)
{
    QCoreApplication::processEvents();
    window.repaint();
}

template<typename T>
T *control(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return found;
}

int probeStart(QApplication &app, const QString &folder)
{
    SetProgramFolder(folder);
    MessageRecorder boxes;
    ProgramStart start(app);
    if (!start.ok()) {
        std::fprintf(stderr, "the program did not start: %s\n", qPrintable(boxes.texts().join(u'\n')));
        return 1;
    }
    FrmLogin &login = start.login();
    login.show();
    settle(login);
    std::printf("login\n");
    std::fflush(stdout);

    control<QLineEdit>(login, "txtUserName")->setText(Account);
    control<QLineEdit>(login, "txtPassword")->setText(Password);
    QElapsedTimer timer;
    timer.start();
    control<QPushButton>(login, "cmdOK")->click();
    QWidget *mainWindow = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits("MDIMain") && window->isVisible())
            mainWindow = window;
    }
    if (!mainWindow) {
        std::fprintf(stderr, "no main window after the login: %s\n", qPrintable(boxes.texts().join(u'\n')));
        return 1;
    }
    settle(*mainWindow);
    std::printf("main %.3f\n", milliseconds(timer));
    std::fflush(stdout);
    return 0;
}

struct Options
{
    int years = 10;
    int runs = 7;
    QString shop;
};

Options parse(const QStringList &arguments)
{
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        const QString value = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        bool number = true;
        if (arg == QLatin1String("--years"))
            options.years = value.toInt(&number);
        else if (arg == QLatin1String("--runs"))
            options.runs = value.toInt(&number);
        else if (arg == QLatin1String("--shop"))
            options.shop = value;
        else
            throw std::runtime_error("usage: bench_counter [--years N] [--runs R] [--shop FILE]");
        if (!number || value.isEmpty() || options.runs < 1 || options.years < 1 || options.years > DemoYearsLimit)
            throw std::runtime_error("bad value for " + arg.toStdString());
        ++i;
    }
    return options;
}

int bench(const Options &options)
{
    QTemporaryDir root;
    if (!root.isValid())
        throw std::runtime_error("no temporary folder");
    const QString shop = makeFolder(root.path(), QStringLiteral("十年 店"));
    QElapsedTimer made;
    made.start();
    if (options.shop.isEmpty()) {
        CreateDatabaseFile(databaseOf(shop), Account, Password);
        AddDemoYears(databaseOf(shop), options.years);
        std::fprintf(stderr, "made a shop of %d years in %.1f s\n", options.years, milliseconds(made) / 1000);
    } else {
        copyFile(options.shop, databaseOf(shop));
    }
    const QString twin = root.filePath(QStringLiteral("twin.mdb"));
    copyFile(databaseOf(shop), twin);
    const QString empty = makeFolder(root.path(), QStringLiteral("空 店"));
    CreateDatabaseFile(databaseOf(empty), Account, Password);
    const QString ten = makeFolder(root.path(), QStringLiteral("十行"));
    CreateDatabaseFile(databaseOf(ten), Account, Password);
    addTenRows(databaseOf(ten));

    std::vector<Figure> figures;

    const double onMillion = nextNumberMilliseconds(databaseOf(shop), options.runs);
    const double onTen = nextNumberMilliseconds(databaseOf(ten), options.runs);
    figures.push_back({QStringLiteral("next transaction number (whole journal)"), onMillion, onTen,
                       QStringLiteral("ten rows"), 0, 1.2});

    // Start-up last: the probes read the shop as the windows left it.
    const auto [startEmpty, startShop] = startTimes(empty, shop, options.runs);
    figures.push_back({QStringLiteral("start to the login window"), startShop.login, startEmpty.login,
                       QStringLiteral("an empty database"), 0, 1.3});
    figures.push_back({QStringLiteral("确定 to the main window"), startShop.mainWindow, startEmpty.mainWindow,
                       QStringLiteral("an empty database"), 0, 1.3});

    printTable(figures);
    return 0;
}

}

int main(int argc, char *argv[])
{
    // The windows are built offscreen, with nothing shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    try {
        if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--probe-start"))
            return probeStart(app, arguments.at(2));
        return bench(parse(arguments));
    } catch (const DbError &error) {
        std::cerr << "bench_counter: " << error.description().toStdString() << " (" << error.code() << ")\n";
    } catch (const std::exception &error) {
        std::cerr << "bench_counter: " << error.what() << "\n";
    }
    return 1;
}
