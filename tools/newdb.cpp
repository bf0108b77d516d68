// chengyu-newdb [--demo] [--admin NAME] FILE
// Makes a new database file for the counter program. The first administrator's
// password is asked twice on a terminal, or read as the first line of standard
// input when that is not a terminal.

#include "dberror.h"
#include "demo.h"
#include "schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

int usage(const char *why)
{
    std::cerr << "chengyu-newdb: " << why << "\n"
              << "usage: chengyu-newdb [--demo] [--admin NAME] FILE\n";
    return 2;
}

std::string askHidden(const char *prompt)
{
    std::cerr << prompt << std::flush;
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::string line;
    std::getline(std::cin, line);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    std::cerr << "\n";
    return line;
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
    return true;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool demo = false;
    QString admin = QStringLiteral("admin");
    QString file;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--demo")) {
            demo = true;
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
    if (QFileInfo::exists(file)) {
        std::cerr << "chengyu-newdb: " << file.toStdString() << " exists; it is not overwritten\n";
        return 1;
    }
    QString password;
    if (!readPassword(password))
        return 1;
    try {
        QDir().mkpath(QFileInfo(file).absolutePath());
        CreateDatabaseFile(file, admin, password);
        if (demo)
            AddDemoData(file);
    } catch (const DbError &error) {
        QFile::remove(file);
        std::cerr << "chengyu-newdb: " << error.description().toStdString() << " (" << error.code() << ")\n";
        return 1;
    }
    return 0;
}
