// bench_counter [--years N] [--runs R] [--shop FILE] [--statements] [--engines]
//
// A shop of N years (default 10: about 20 000 titles, 10 000 members, 1 000 000
// journal rows) and what a clerk waits for in it, timed through the windows' own
// code: the window built offscreen, its handler called, until its grid and labels
// show the result. Beside each figure the same statements, as the window ran them,
// run bare through the engine's interface on a twin of the database. Medians of R
// runs (default 7). --shop takes a copy of a shop made before (chengyu-newdb
// --demo-years, the first administrator "admin" with the password "bench") instead
// of making one, upgraded as the program would upgrade it.
// --statements lists, after the table, the statements each figure's last run ran.
// --engines times the same windows on the shop in its file and copied onto a
// throwaway PostgreSQL cluster, side by side, and then 1, 2 and 4 counters at once on
// each engine; with --statements it lists what each figure ran on the server.
//
// Run as `bench_counter --probe-start FOLDER` it is the program from its start to
// the main window, for the start-up figures; as `--probe-memory FOLDER YEAR` it goes
// on to the income statistics of that year and gives its resident memory.

#include "FrmChaXun.h"
#include "FrmChuZu.h"
#include "FrmGuiHuan.h"
#include "FrmHyChaXun.h"
#include "FrmHyChongZhi.h"
#include "FrmTjHuiyuan.h"
#include "FrmTongJi.h"
#include "bare.h"
#include "books.h"
#include "datasource.h"
#include "dberror.h"
#include "demo.h"
#include "engines.h"
#include "journalfill.h"
#include "messagebox.h"
#include "module1.h"
#include "peer.h"
#include "pgcluster.h"
#include "recordnumber.h"
#include "schema.h"
#include "singleinstance.h"
#include "startup.h"
#include "statementtrace.h"
#include "today.h"
#include "upgrade.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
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
    QStringList statements; // of the last run
    double drawn = -1;      // ms of `program` after the handler: painting, with the rows it reads; -1: not taken apart
    double peer = 0;        // ms of the lean Qt window running the same statements; 0: none
    double peerLimit = 1.2; // program / peer may be this much
    double bareLimit = 0;   // program / bare may be this much besides; 0: no such target
};

QString verdict(const Figure &figure)
{
    QStringList failed;
    if (figure.limit > 0 && figure.program > figure.limit)
        failed.append(QStringLiteral("time"));
    if (figure.peer > 0) {
        if (figure.program / figure.peer > figure.peerLimit)
            failed.append(QStringLiteral("peer"));
        if (figure.bareLimit > 0 && figure.bare > 0 && figure.program / figure.bare > figure.bareLimit)
            failed.append(QStringLiteral("limit"));
    } else if (figure.bare > 0 && figure.program / figure.bare > figure.ratioLimit) {
        failed.append(QStringLiteral("ratio"));
    }
    return failed.isEmpty() ? QStringLiteral("pass") : QStringLiteral("FAIL (") + failed.join(QStringLiteral(", ")) + u')';
}

// Milliseconds with three figures at least: a lookup takes microseconds.
QString shown(double ms)
{
    return QString::number(ms, 'f', ms < 1 ? 4 : ms < 10 ? 2 : 1);
}

void printTable(const std::vector<Figure> &figures)
{
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", "operation", "program ms", "of it painting",
                "peer ms", "program / peer", "limit ms", "program / limit", "target", "result");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---|---|\n");
    for (const Figure &f : figures) {
        QStringList targets;
        if (f.limit > 0)
            targets.append(QStringLiteral("≤ %1 ms").arg(f.limit));
        if (f.peer > 0) {
            targets.append(QStringLiteral("≤ %1× peer").arg(f.peerLimit));
            if (f.bareLimit > 0)
                targets.append(QStringLiteral("≤ %1× limit").arg(f.bareLimit));
        } else {
            targets.append(QStringLiteral("≤ %1×").arg(f.ratioLimit)
                           + (f.bareLabel.isEmpty() ? QString() : QStringLiteral(" of ") + f.bareLabel));
        }
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", qPrintable(f.operation),
                    qPrintable(shown(f.program)), f.drawn < 0 ? "" : qPrintable(shown(f.drawn)),
                    f.peer > 0 ? qPrintable(shown(f.peer)) : "",
                    f.peer > 0 ? qPrintable(QString::number(f.program / f.peer, 'f', 2)) : "",
                    qPrintable(shown(f.bare)), f.bare > 0 ? qPrintable(QString::number(f.program / f.bare, 'f', 2)) : "",
                    qPrintable(targets.join(QStringLiteral(", "))), qPrintable(verdict(f)));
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


// The program from its start to the login window, and from 确定 to the main window,
// each in a fresh process, as a clerk starts it: the median of several starts.
struct StartTimes
{
    double login = 0;
    double mainWindow = 0;
    QSize loginSize;
};

StartTimes startOnce(const QString &folder)
{
    QProcess probe;
    QElapsedTimer timer;
    timer.start();
    probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe-start"), folder});
    StartTimes times{-1, -1, {}};
    while (probe.state() != QProcess::NotRunning || probe.canReadLine()) {
        if (!probe.canReadLine() && !probe.waitForReadyRead(30000))
            break;
        while (probe.canReadLine()) {
            const QByteArray line = probe.readLine().trimmed();
            if (line.startsWith("login ")) {
                times.login = milliseconds(timer);
                const QList<QByteArray> size = line.split(' ');
                times.loginSize = QSize(size.value(1).toInt(), size.value(2).toInt());
            }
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

// Megabytes the program holds with a year's income statistics open.
double residentMegabytes(const QString &folder, const QString &year)
{
    QProcess probe;
    probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe-memory"), folder, year});
    if (!probe.waitForFinished(120000) || probe.exitCode() != 0)
        throw std::runtime_error("the memory probe failed: " + probe.readAllStandardError().toStdString());
    for (const QByteArray &line : probe.readAllStandardOutput().split('\n')) {
        if (line.startsWith("rss "))
            return line.mid(4).toDouble() / 1024;
    }
    throw std::runtime_error("the memory probe gave no figure");
}

// A bare Qt dialog of the login window's size, shown in a fresh process.
double bareDialogOnce(const QSize &size)
{
    QProcess probe;
    QElapsedTimer timer;
    timer.start();
    probe.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--probe-dialog"), QString::number(size.width()), QString::number(size.height())});
    double shown = -1;
    while (probe.state() != QProcess::NotRunning || probe.canReadLine()) {
        if (!probe.canReadLine() && !probe.waitForReadyRead(30000))
            break;
        while (probe.canReadLine()) {
            if (probe.readLine().trimmed() == "login")
                shown = milliseconds(timer);
        }
    }
    probe.waitForFinished(30000);
    if (shown < 0)
        throw std::runtime_error("the dialog probe showed nothing");
    return shown;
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
    return {{median(logins[0]), median(mains[0]), {}}, {median(logins[1]), median(mains[1]), {}}};
}

// Everything the windows do shows before the figure is taken: the pending events run,
// among them the paint of what changed, the grid asking for the rows it shows, as
// the event loop would paint the clerk's screen.
void settle()
{
    QCoreApplication::processEvents();
}

template<typename T>
T *control(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return found;
}

// The figures of one operation over its runs.
struct Samples
{
    std::vector<double> program;
    std::vector<double> bare;
    std::vector<double> drawn;
    std::vector<double> peer;
    QStringList statements;

    // `bareLimit`: what program / limit may be besides the peer's ratio; 0: nothing.
    Figure figure(const QString &operation, double limit, double bareLimit = 0) const
    {
        Figure figure{operation, median(program), median(bare), {}, limit, 1.5, statements, median(drawn)};
        figure.peer = median(peer);
        figure.bareLimit = bareLimit;
        return figure;
    }
};

// What the clerk does in the windows, timed: the step through the windows' own code
// until the window has shown its result, under a statement trace; then the statements
// it ran, bare on the twin. Steps taken between the timed ones only read, so the twin
// stays the shop's database. Without twins only the windows are timed.
class Counter
{
public:
    Counter(const QString &twin, const QString &peerTwin)
    {
        if (!twin.isEmpty())
            m_twin = std::make_unique<BareTwin>(twin);
        if (!peerTwin.isEmpty())
            m_peer = std::make_unique<LeanPeer>(peerTwin);
    }

    // `act` calls the handler of the window that shows the result. The boxes
    // it shows must begin with `boxes`, in order: a timed step that was refused would
    // time the refusal.
    void time(Samples &samples, const std::function<void()> &act, const QStringList &boxes = {})
    {
        m_boxes.clear();
        double program = 0;
        double drawn = 0;
        QVector<StatementTrace::Event> events;
        {
            StatementTrace trace;
            QElapsedTimer timer;
            timer.start();
            act();
            const double handled = milliseconds(timer);
            settle();
            program = milliseconds(timer);
            drawn = program - handled;
            events = trace.events();
        }
        checkBoxes(boxes);
        samples.program.push_back(program);
        samples.drawn.push_back(drawn);
        samples.bare.push_back(m_twin ? m_twin->replay(events) : 0);
        // The lean window at the size of the statistics window, the largest list.
        samples.peer.push_back(m_peer ? m_peer->replay(events, QSize(709, 619)) : 0);
        samples.statements.clear();
        for (const StatementTrace::Event &event : std::as_const(events))
            samples.statements.append(event.sql.isEmpty() ? QStringLiteral("-- a connection opened") : event.sql);
    }

    // An untimed step: it must show no box.
    void prepare(const std::function<void()> &act)
    {
        m_boxes.clear();
        act();
        checkBoxes({});
    }

private:
    void checkBoxes(const QStringList &expected)
    {
        const QStringList shown = m_boxes.texts();
        bool same = shown.size() == expected.size();
        for (int i = 0; same && i < expected.size(); ++i)
            same = shown.at(i).startsWith(expected.at(i));
        if (!same)
            throw std::runtime_error("the window showed \"" + shown.join(QStringLiteral("\", \"")).toStdString()
                                     + "\", not \"" + expected.join(QStringLiteral("\", \"")).toStdString() + "\"");
    }

    std::unique_ptr<BareTwin> m_twin;
    std::unique_ptr<LeanPeer> m_peer;
    MessageRecorder m_boxes;
};

void click(QWidget &window, const char *button)
{
    control<QAbstractButton>(window, button)->click();
}

void setText(QWidget &window, const char *box, const QString &text)
{
    control<QLineEdit>(window, box)->setText(text);
}

// The item of that text; an empty text chooses the prompt in front of the list.
void choose(QWidget &window, const char *box, const QString &item)
{
    auto *combo = control<QComboBox>(window, box);
    const int index = item.isEmpty() ? 0 : combo->findText(item);
    if (index < 0)
        throw std::runtime_error(std::string(box) + " offers no " + item.toStdString());
    combo->setCurrentIndex(index);
}

QString text(QWidget &window, const char *box)
{
    return control<QLineEdit>(window, box)->text();
}

// The first column of a query on the shop, read before the runs.
QStringList firstColumn(const QString &databasePath, const QString &sql)
{
    Connection db(ConnectionStringFor(databasePath));
    QSqlQuery query(db.database());
    if (!query.exec(sql))
        throw DbError::fromSql(query.lastError());
    QStringList values;
    while (query.next())
        values.append(query.value(0).toString());
    return values;
}

// On each run an untimed step readies the window, then a click on the button is timed.
Samples clicks(Counter &counter, int runs, QWidget &window, const char *button,
               const std::function<void(int run)> &ready = {}, const QStringList &boxes = {})
{
    Samples samples;
    for (int run = 0; run < runs; ++run) {
        if (ready)
            counter.prepare([&] { ready(run); });
        counter.time(samples, [&] { click(window, button); }, boxes);
    }
    return samples;
}

template<typename Window>
Samples opening(Counter &counter, int runs)
{
    Samples samples;
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<Window> window;
        counter.time(samples, [&] {
            window = std::make_unique<Window>();
            window->show();
        });
    }
    return samples;
}

// The statistics window counting one period.
Samples statistic(Counter &counter, FrmTongJi &window, const char *option, const QString &year,
                  const QString &month, const QString &day, int runs)
{
    Samples samples;
    for (int run = 0; run < runs; ++run) {
        counter.prepare([&] {
            click(window, option);
            choose(window, "ComboYear", year);
            choose(window, "ComboMonth", month);
            choose(window, "ComboDay", day);
        });
        counter.time(samples, [&] { click(window, "CmdTongJi"); });
        if (!control<QLabel>(window, "Label10")->text().contains(QRegularExpression(QStringLiteral("[1-9]"))))
            throw std::runtime_error("the statistics found nothing for " + year.toStdString() + '-'
                                     + month.toStdString() + '-' + day.toStdString());
    }
    return samples;
}

// Every figure of the counter windows on the shop. The day is the one after the
// shop's last: rentals stored now are returned the same day.
void counterFigures(std::vector<Figure> &figures, const QString &databasePath, const QString &twin,
                    const QString &peerTwin, int runs, bool books = true)
{
    Counter counter(twin, peerTwin);
    const QString year = DemoYearsLastDay().left(4);
    SetToday(DateFromText(DemoYearsLastDay()).addDays(1));

    // Members with nothing out and money on the account, titles with copies left.
    const QStringList members = firstColumn(
        databasePath, QStringLiteral("select 会员编号 from 会员查询 where 借阅数量 = 0 and 可借数量 > 0 "
                                     "and 帐户余额 > 20 order by 会员编号 desc limit %1")
                          .arg(runs));
    const QStringList discs = firstColumn(
        databasePath,
        QStringLiteral("select 碟片编号 from 碟片 where 库存数量 > 1 order by 碟片编号 desc limit %1").arg(runs));
    if (members.size() < runs || discs.size() < runs)
        throw std::runtime_error("the shop has too few members or titles free for the runs");

    figures.push_back(opening<FrmChaXun>(counter, runs).figure(QStringLiteral("open the disc query window"), 100));
    figures.push_back(opening<FrmHyChaXun>(counter, runs).figure(QStringLiteral("open the member query window"), 100));
    figures.push_back(opening<FrmChuZu>(counter, runs).figure(QStringLiteral("open the rent window"), 100));
    figures.push_back(opening<FrmGuiHuan>(counter, runs).figure(QStringLiteral("open the return window"), 100));
    figures.push_back(opening<FrmTongJi>(counter, runs).figure(QStringLiteral("open the statistics window"), 100));

    {
        FrmChaXun query;
        query.show();
        settle();
        // The search columns by their place in the window's list.
        constexpr int Title = 1;
        constexpr int ShortCode = 3;
        const struct { int column; QString key; QString name; } searches[] = {
            {ShortCode, QStringLiteral("DY"), QStringLiteral("disc query: 拼音简码 contains \"DY\"")},
            {Title, QStringLiteral("电影"), QStringLiteral("disc query: 片名 contains \"电影\"")},
        };
        for (const auto &search : searches) {
            figures.push_back(clicks(counter, runs, query, "CmdSearch", [&](int) {
                                  setText(query, "TxtKeyWords", search.key);
                                  control<QComboBox>(query, "ComboLeiBie")->setCurrentIndex(search.column);
                              }).figure(search.name, 100));
        }
        figures.push_back(clicks(counter, runs, query, "CmdAll").figure(QStringLiteral("disc query: 显示全部"), 100));
    }

    {
        FrmHyChaXun query;
        query.show();
        settle();
        figures.push_back(clicks(counter, runs, query, "CmdSearch", [&](int) {
                              setText(query, "TxtKeyWords", QStringLiteral("001"));
                              control<QComboBox>(query, "ComboLeiBie")->setCurrentIndex(0);
                          }).figure(QStringLiteral("member query: 会员编号 contains \"001\""), 100));
        figures.push_back(clicks(counter, runs, query, "CmdALl").figure(QStringLiteral("member query: 显示全部"), 100));
    }

    {
        FrmChuZu rent;
        rent.show();
        settle();
        Samples member;
        Samples disc;
        Samples rented;
        for (int run = 0; run < runs; ++run) {
            counter.prepare([&] { setText(rent, "TxtWords", members.at(run)); });
            counter.time(member, [&] { click(rent, "CmdHySouSuo"); });
            counter.prepare([&] { setText(rent, "TxtKeyWords", QStringLiteral("DY")); });
            counter.time(disc, [&] { click(rent, "CmdSouSuo"); });
            counter.prepare([&] {
                setText(rent, "TxtKeyWords", discs.at(run));
                click(rent, "CmdSouSuo");
            });
            counter.time(rented, [&] { click(rent, "CmdChuZu"); }, {QStringLiteral("碟片出租成功！")});
        }
        figures.push_back(member.figure(QStringLiteral("rent window: member look-up by number"), 100));
        figures.push_back(disc.figure(QStringLiteral("rent window: disc look-up \"DY\""), 100));
        figures.push_back(rented.figure(QStringLiteral("one rent, stored and shown"), 100));
    }

    {
        FrmGuiHuan giveBack;
        giveBack.show();
        settle();
        Samples open;
        Samples returned;
        for (int run = 0; run < runs; ++run) {
            counter.prepare([&] { setText(giveBack, "TxtWords", members.at(run)); });
            counter.time(open, [&] { click(giveBack, "CmdHySouSuo"); });
            if (text(giveBack, "TxtBianhao") != discs.at(run))
                throw std::runtime_error("the return window does not show the rental just stored");
            counter.time(returned, [&] { click(giveBack, "CmdGuiHuan"); }, {QStringLiteral("碟片归还成功！")});
        }
        figures.push_back(open.figure(QStringLiteral("return window: open rentals of one member"), 3));
        figures.push_back(returned.figure(QStringLiteral("one return, stored and shown"), 100));
    }

    {
        FrmTjHuiyuan add;
        add.show();
        settle();
        const auto fill = [&](int) {
            setText(add, "TxtName", QStringLiteral("王大明"));
            click(add, "Option1");
            setText(add, "TxtZhuzhi", QStringLiteral("人民路1号"));
            setText(add, "TxtTel", QStringLiteral("13800000000"));
            control<QComboBox>(add, "ComboxLeiXing")->setCurrentIndex(0);
            choose(add, "ComboHuiFei", QStringLiteral("50"));
        };
        figures.push_back(clicks(counter, runs, add, "Command1", fill, {QStringLiteral("会员添加成功！")})
                              .figure(QStringLiteral("one registration, stored and shown"), 100));
    }

    {
        FrmHyChongZhi recharge;
        recharge.show();
        settle();
        const auto find = [&](int run) {
            setText(recharge, "TxtKeyWords", members.at(run));
            click(recharge, "CmdSouSuo");
            setText(recharge, "TxtJinE", QStringLiteral("50"));
        };
        figures.push_back(clicks(counter, runs, recharge, "CmdChongZhi", find, {QStringLiteral("会员冲值成功！")})
                              .figure(QStringLiteral("one recharge, stored and shown"), 100));
    }

    {
        FrmTongJi statistics;
        statistics.show();
        settle();
        const QString june = QStringLiteral("6");
        figures.push_back(statistic(counter, statistics, "Option1", year, {}, {}, runs)
                              .figure(QStringLiteral("statistics: rentals of a year"), 300));
        figures.push_back(statistic(counter, statistics, "Option2", year, june, {}, runs)
                              .figure(QStringLiteral("statistics: returns of a month"), 12));
        figures.push_back(statistic(counter, statistics, "Option3", year, june, QStringLiteral("15"), runs)
                              .figure(QStringLiteral("statistics: income of a day, with totals"), 100));
        figures.push_back(statistic(counter, statistics, "Option3", year, june, {}, runs)
                              .figure(QStringLiteral("statistics: income of a month, with totals"), 12));
        figures.push_back(statistic(counter, statistics, "Option3", year, {}, {}, runs)
                              .figure(QStringLiteral("statistics: income of a year, with totals"), 60, 2));
    }
    SetToday({});

    if (!books)
        return;
    // The books check as 数据检查 runs it: the engine's quick check, then the rows.
    Samples checked;
    const int checks = std::min(runs, 3);
    for (int run = 0; run < checks; ++run) {
        counter.time(checked, [&] {
            Connection connection(ConnectionStringFor(databasePath));
            if (!CheckBooks(connection.database()).balanced())
                throw std::runtime_error("the books of the shop do not balance");
        });
    }
    Figure check = checked.figure(QStringLiteral("books check (quick check of the file)"), 3000);
    check.peer = 0;
    check.ratioLimit = 2;
    figures.push_back(check);
}

// Kilobytes of resident memory, from the kernel's account of the process.
long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The income of a year open in the statistics window over the main window, the grid
// scrolled through to its last row.
int probeMemory(QWidget &mainWindow, const QString &year)
{
    FrmTongJi statistics(&mainWindow);
    statistics.show();
    settle();
    click(statistics, "Option3");
    choose(statistics, "ComboYear", year);
    click(statistics, "CmdTongJi");
    settle();
    QScrollBar *scroll = control<QAbstractItemView>(statistics, "DataGrid1")->verticalScrollBar();
    for (int step = 1; step <= 20; ++step) {
        scroll->setValue(scroll->maximum() * step / 20);
        settle();
    }
    std::printf("rss %ld\n", residentKilobytes());
    std::fflush(stdout);
    return 0;
}

// The same size as the login window, nothing in it: what any Qt program pays to show one.
int probeDialog(const QSize &size)
{
    QDialog dialog;
    dialog.resize(size);
    dialog.show();
    settle();
    std::printf("login\n");
    std::fflush(stdout);
    return 0;
}

int probeStart(QApplication &app, const QString &folder, const QString &year)
{
    SetDataFolder(folder);
    MessageRecorder boxes;
    ProgramStart start(app);
    if (!start.ok()) {
        std::fprintf(stderr, "the program did not start: %s\n", qPrintable(boxes.texts().join(u'\n')));
        return 1;
    }
    FrmLogin &login = start.login();
    login.show();
    settle();
    std::printf("login %d %d\n", login.width(), login.height());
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
    settle();
    std::printf("main %.3f\n", milliseconds(timer));
    std::fflush(stdout);
    const int result = year.isEmpty() ? 0 : probeMemory(*mainWindow, year);
    // Ended as the program ends, so that the next start finds no unclean end to check.
    ReleaseInstanceLock();
    return result;
}

struct Options
{
    int years = 10;
    int runs = 7;
    QString shop;
    bool statements = false;
    bool engines = false;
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
        else if (arg == QLatin1String("--statements")) {
            options.statements = true;
            continue;
        } else if (arg == QLatin1String("--engines")) {
            options.engines = true;
            continue;
        } else
            throw std::runtime_error("usage: bench_counter [--years N] [--runs R] [--shop FILE] [--statements] [--engines]");
        if (!number || value.isEmpty() || options.runs < 1 || options.years < 1 || options.years > DemoYearsLimit)
            throw std::runtime_error("bad value for " + arg.toStdString());
        ++i;
    }
    return options;
}

// The shop of the options in a new folder under root; gives the folder.
QString makeShop(const QString &root, const Options &options)
{
    const QString shop = makeFolder(root, QStringLiteral("十年 店"));
    QElapsedTimer made;
    made.start();
    if (options.shop.isEmpty()) {
        CreateDatabaseFile(databaseOf(shop), Account, Password,
                           [&](DataSource &db) { AddDemoYears(db, options.years); });
        std::fprintf(stderr, "made a shop of %d years in %.1f s\n", options.years, milliseconds(made) / 1000);
    } else {
        copyFile(options.shop, databaseOf(shop));
        // As the program brings it up to this version when it starts.
        Connection connection(ConnectionStringFor(databaseOf(shop)));
        UpgradeSchema(connection.database());
    }
    return shop;
}

// The windows on the shop in its file and on a server, and counters at once on both.
int engines(const Options &options)
{
    QTemporaryDir root;
    if (!root.isValid())
        throw std::runtime_error("no temporary folder");
    { StatementTrace follow; }
    const QString shop = makeShop(root.path(), options);
    PgCluster cluster;
    cluster.createDatabase(QStringLiteral("shop"));
    const QString server = cluster.database(QStringLiteral("shop"));
    QElapsedTimer copied;
    copied.start();
    CreateDatabaseFile(server, Account, Password);
    CopyShopToServer(databaseOf(shop), server);
    std::fprintf(stderr, "copied the shop onto the server in %.1f s\n", milliseconds(copied) / 1000);
    // The test cluster does without flushing to disk; a shop's server flushes each commit,
    // as SQLite does.
    for (const char *setting : {"fsync", "synchronous_commit", "full_page_writes"})
        cluster.admin(QStringLiteral("alter system set %1 = on").arg(QLatin1String(setting)));
    cluster.admin(QStringLiteral("select pg_reload_conf()"));

    SetDataFolder(shop);
    std::vector<Figure> onFile;
    // The books check reads in a transaction of its own that only a file takes yet.
    counterFigures(onFile, databaseOf(shop), {}, {}, options.runs, false);
    SetDatabase(server);
    std::vector<Figure> onServer;
    counterFigures(onServer, server, {}, {}, options.runs, false);
    SetDatabase({});

    // What each window pays first: a connection of its own.
    const auto connecting = [&](const QString &database) {
        std::vector<double> times;
        for (int run = 0; run < options.runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            Connection connection(ConnectionStringFor(database));
            times.push_back(milliseconds(timer));
        }
        Figure figure;
        figure.operation = QStringLiteral("open a connection");
        figure.program = median(times);
        return figure;
    };
    onFile.push_back(connecting(databaseOf(shop)));
    onServer.push_back(connecting(server));

    constexpr double RatioLimit = 2;
    std::printf("| operation | SQLite ms | PostgreSQL ms | PostgreSQL / SQLite | target | result |\n");
    std::printf("|---|---:|---:|---:|---|---|\n");
    for (size_t i = 0; i < onFile.size(); ++i) {
        const double ratio = onServer[i].program / onFile[i].program;
        std::printf("| %s | %s | %s | %.2f | ≤ %.0f× | %s |\n", qPrintable(onFile[i].operation),
                    qPrintable(shown(onFile[i].program)), qPrintable(shown(onServer[i].program)), ratio, RatioLimit,
                    ratio <= RatioLimit ? "pass" : "FAIL");
    }

    if (options.statements) {
        for (const Figure &figure : onServer) {
            std::fprintf(stderr, "\n%s:\n", qPrintable(figure.operation));
            for (const QString &statement : figure.statements)
                std::fprintf(stderr, "  %s\n", qPrintable(statement));
        }
    }

    // Each counter rents, returns and recharges on its own member and disc.
    const int cycles = 100;
    std::printf("\n| counters at once | SQLite actions/s | PostgreSQL actions/s |\n|---:|---:|---:|\n");
    for (const int counters : {1, 2, 4}) {
        const double onFileRate = CountersThroughput(databaseOf(shop), counters, cycles);
        const double onServerRate = CountersThroughput(server, counters, cycles);
        std::printf("| %d | %.0f | %.0f |\n", counters, onFileRate, onServerRate);
        std::fflush(stdout);
    }
    return 0;
}

int bench(const Options &options)
{
    QTemporaryDir root;
    if (!root.isValid())
        throw std::runtime_error("no temporary folder");
    // Every connection from here on is followed by the traces.
    { StatementTrace follow; }
    const QString shop = makeShop(root.path(), options);
    const QString twin = root.filePath(QStringLiteral("twin.mdb"));
    copyFile(databaseOf(shop), twin);
    const QString peerTwin = root.filePath(QStringLiteral("peer.mdb"));
    copyFile(databaseOf(shop), peerTwin);
    const QString empty = makeFolder(root.path(), QStringLiteral("空 店"));
    CreateDatabaseFile(databaseOf(empty), Account, Password);
    const QString ten = makeFolder(root.path(), QStringLiteral("十行"));
    CreateDatabaseFile(databaseOf(ten), Account, Password);
    // Ten journal rows: registrations of ten members.
    FillJournal(databaseOf(ten), 10,
                "insert into 交易 (交易编号, 会员编号, 注册会费, 日期, 备注) "
                "values (printf('JY%08d', ?1), printf('HY%06d', ?1), 50, '2015-01-01', '注册')");

    std::vector<Figure> figures;
    SetDataFolder(shop);
    counterFigures(figures, databaseOf(shop), twin, peerTwin, options.runs);

    const double onMillion = nextNumberMilliseconds(databaseOf(shop), options.runs);
    const double onTen = nextNumberMilliseconds(databaseOf(ten), options.runs);
    figures.push_back({QStringLiteral("next transaction number (whole journal)"), onMillion, onTen,
                       QStringLiteral("ten rows"), 0, 1.2, {}});

    // Start-up last: the probes read the shop as the windows left it.
    const auto [startEmpty, startShop] = startTimes(empty, shop, options.runs);
    figures.push_back({QStringLiteral("start to the login window"), startShop.login, startEmpty.login,
                       QStringLiteral("an empty database"), 0, 1.3, {}});
    std::vector<double> dialogs;
    const QSize loginSize = startOnce(shop).loginSize;
    for (int run = 0; run < options.runs; ++run)
        dialogs.push_back(bareDialogOnce(loginSize));
    figures.push_back({QStringLiteral("start to the login window, beside a bare dialog"), startShop.login,
                       median(dialogs), QStringLiteral("a bare Qt dialog of its size"), 0, 1.3, {}});
    figures.push_back({QStringLiteral("确定 to the main window"), startShop.mainWindow, startEmpty.mainWindow,
                       QStringLiteral("an empty database"), 0, 1.3, {}});

    printTable(figures);
    if (options.statements) {
        for (const Figure &figure : figures) {
            std::fprintf(stderr, "\n%s:\n", qPrintable(figure.operation));
            for (const QString &statement : figure.statements)
                std::fprintf(stderr, "  %s\n", qPrintable(statement));
        }
    }

    constexpr double MemoryLimit = 150;
    const double memory = residentMegabytes(shop, DemoYearsLastDay().left(4));
    std::printf("\nresident memory with a year's income statistics open: %.1f MB (≤ %.0f MB): %s\n", memory,
                MemoryLimit, memory <= MemoryLimit ? "pass" : "FAIL");
    return 0;
}

}

int main(int argc, char *argv[])
{
    // The windows are built offscreen, with nothing shown, unless a platform is named
    // (xcb under Xvfb, for the accessibility bus).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    try {
        if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--probe-dialog"))
            return probeDialog(QSize(arguments.at(2).toInt(), arguments.at(3).toInt()));
        if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--probe-start"))
            return probeStart(app, arguments.at(2), {});
        if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--probe-memory"))
            return probeStart(app, arguments.at(2), arguments.at(3));
        if (arguments.size() == 5 && arguments.at(1) == QLatin1String("--probe-clerk"))
            return ProbeClerk(arguments.at(2), arguments.at(3).toInt(), arguments.at(4).toInt());
        const Options options = parse(arguments);
        return options.engines ? engines(options) : bench(options);
    } catch (const DbError &error) {
        std::cerr << "bench_counter: " << error.description().toStdString() << " (" << error.code() << ")\n";
    } catch (const std::exception &error) {
        std::cerr << "bench_counter: " << error.what() << "\n";
    }
    return 1;
}
