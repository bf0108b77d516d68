// chengyu-newdb [--demo | --demo-years N] [--admin NAME] FILE
// Makes a new database file for the counter program, or its tables in a server
// database named as libpq names it ("postgresql://user@host/shop"). The first administrator's
// password is asked twice on a terminal, or read as the first line of standard
// input when that is not a terminal.

#include "accountrule.h"
#include "dberror.h"
#include "demo.h"
#include "dialect.h"
#include "schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

int usage(const std::string &why)
{
    std::cerr << "chengyu-newdb: " << why << "\n"
              << "usage: chengyu-newdb [--demo | --demo-years N] [--admin NAME] FILE\n";
    return 2;
}

termios savedTerminal{};
volatile std::sig_atomic_t echoIsOff = 0;

// Ctrl-C (or a hang-up) while the password is typed: the terminal gets its echo back,
// then the signal ends the tool as it would have.
void restoreEchoAndEnd(int signal)
{
    if (echoIsOff)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::string askHidden(const char *prompt)
{
    std::cerr << prompt << std::flush;
    tcgetattr(STDIN_FILENO, &savedTerminal);
    termios quiet = savedTerminal;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction action {};
        action.sa_handler = restoreEchoAndEnd;
        sigaction(signal, &action, nullptr);
    }
    echoIsOff = 1;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::string line;
    std::getline(std::cin, line);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    echoIsOff = 0;
    std::cerr << "\n";
    return line;
}

// The login removes spaces around what is typed and cannot take an apostrophe: an
// account made otherwise could never log in.
bool keepsLoginRule(const QString &value, const QString &what)
{
    const QString problem = LoginRuleProblem(value, what);
    if (problem.isEmpty())
        return true;
    std::cerr << "chengyu-newdb: " << problem.toStdString() << "\n";
    return false;
}

bool readPassword(QString &password)
{
    if (isatty(STDIN_FILENO)) {
        const std::string first = askHidden("Password for the first administrator: ");
        const std::string second = askHidden("Repeat the password: ");
        if (first != second) {
            std::cerr << "chengyu-newdb: the two passwords differ\n";
            return false;
        }
        password = QString::fromStdString(first);
    } else {
        std::string line;
        std::getline(std::cin, line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        password = QString::fromStdString(line);
    }
    if (password.isEmpty()) {
        std::cerr << "chengyu-newdb: the password must not be empty\n";
        return false;
    }
    return keepsLoginRule(password, QStringLiteral("密码"));
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool demo = false;
    int years = 0;
    QString admin = QStringLiteral("admin");
    QString file;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--demo")) {
            demo = true;
        } else if (arg == QLatin1String("--demo-years")) {
            bool number = false;
            years = args.isEmpty() ? 0 : args.takeFirst().toInt(&number);
            if (!number || years < 1 || years > DemoYearsLimit)
                return usage("--demo-years needs a whole number of years from 1 to " + std::to_string(DemoYearsLimit));
        } else if (arg == QLatin1String("--admin")) {
            if (args.isEmpty() || args.first().trimmed().isEmpty())
                return usage("--admin needs a name");
            admin = args.takeFirst();
        } else if (arg.startsWith(QLatin1String("-"))) {
            return usage("unknown option");
        } else if (!file.isEmpty()) {
            return usage("only one FILE");
        } else {
            file = arg;
        }
    }
    if (file.isEmpty())
        return usage("FILE is missing");
    if (demo && years > 0)
        return usage("--demo and --demo-years exclude each other");
    if (!keepsLoginRule(admin, QStringLiteral("帐号")))
        return 2;
    const bool server = IsServerDatabase(file);
    if (!server && QFileInfo::exists(file)) {
        std::cerr << "chengyu-newdb: " << file.toStdString() << " exists; it is not overwritten\n";
        return 1;
    }
    QString password;
    if (!readPassword(password))
        return 1;
    try {
        if (!server)
            QDir().mkpath(QFileInfo(file).absolutePath());
        CreateDatabaseFile(file, admin, password, [demo, years](DataSource &db) {
            if (demo)
                AddDemoData(db);
            if (years > 0)
                AddDemoYears(db, years);
        });
    } catch (const DbError &error) {
        // Nothing is left under the name: the file is made aside and renamed when whole.
        std::cerr << "chengyu-newdb: " << error.description().toStdString() << " (" << error.code() << ")\n";
        return 1;
    }
    return 0;
}
