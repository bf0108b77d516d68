// chengyu-newdb [--demo | --demo-years N] [--admin NAME] FILE
// Makes a new database file for the counter program. The first administrator's
// password is asked twice on a terminal, or read as the first line of standard
// input when that is not a terminal. The file is built under a temporary name beside
// FILE and renamed to FILE only when complete.

#include "dberror.h"
#include "demo.h"
#include "schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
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

// The file being built, removed when the maker is interrupted.
QByteArray BuildingPath;
QByteArray BuildingJournal;

void removeBuildingFile(int)
{
    unlink(BuildingPath.constData());
    unlink(BuildingJournal.constData());
    _exit(1);
}

// A name beside the target that nothing holds yet.
QString buildingName(const QString &target)
{
    QTemporaryFile reserve(QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName()
                           + QStringLiteral(".XXXXXX"));
    if (!reserve.open())
        return {};
    const QString name = reserve.fileName();
    reserve.close();
    return name; // free again once the reservation goes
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
    if (QFileInfo::exists(file)) {
        std::cerr << "chengyu-newdb: " << file.toStdString() << " exists; it is not overwritten\n";
        return 1;
    }
    QString password;
    if (!readPassword(password))
        return 1;
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        std::cerr << "chengyu-newdb: cannot make the folder of " << file.toStdString() << "\n";
        return 1;
    }
    const QString building = buildingName(file);
    if (building.isEmpty()) {
        std::cerr << "chengyu-newdb: cannot write beside " << file.toStdString() << "\n";
        return 1;
    }
    BuildingPath = QFile::encodeName(building);
    BuildingJournal = QFile::encodeName(building + QStringLiteral("-journal"));
    std::signal(SIGINT, removeBuildingFile);
    std::signal(SIGTERM, removeBuildingFile);
    std::signal(SIGHUP, removeBuildingFile);
    try {
        CreateDatabaseFile(building, admin, password);
        if (demo)
            AddDemoData(building);
        if (years > 0)
            AddDemoYears(building, years);
    } catch (const DbError &error) {
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-journal"));
        std::cerr << "chengyu-newdb: " << error.description().toStdString() << " (" << error.code() << ")\n";
        return 1;
    }
    // Never over a file that appeared meanwhile.
    if (!QFile::rename(building, file)) {
        QFile::remove(building);
        std::cerr << "chengyu-newdb: " << file.toStdString() << " could not be written; nothing was made\n";
        return 1;
    }
    return 0;
}
