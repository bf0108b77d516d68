// chengyu-check [--strict] [--full] FILE
// Checks the books of a database file (or a server database named as libpq names it): prints the report and exits with 0 when they
// balance, 1 when they do not (with --strict also when the journal cannot prove a
// row), 2 when the file cannot be checked. The engine's quick check of the file comes
// first; --full takes its full check instead, which also matches every index.

#include "books.h"
#include "dberror.h"
#include "dialect.h"
#include "module1.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <iostream>

namespace {

int usage(const char *why)
{
    std::cerr << "chengyu-check: " << why << "\n"
              << "usage: chengyu-check [--strict] [--full] FILE\n";
    return 2;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool strict = false;
    FileCheck fileCheck = FileCheck::Quick;
    QString file;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--strict"))
            strict = true;
        else if (arg == QLatin1String("--full"))
            fileCheck = FileCheck::Full;
        else if (arg.startsWith(QLatin1String("-")))
            return usage("unknown option");
        else if (!file.isEmpty())
            return usage("only one FILE");
        else
            file = arg;
    }
    if (file.isEmpty())
        return usage("FILE is missing");
    const bool server = IsServerDatabase(file);
    if (!server && !QFileInfo(file).isFile()) {
        std::cerr << "chengyu-check: " << file.toStdString() << " is no file\n";
        return 2;
    }
    try {
        // Opened as the program opens it: a journal left by a crash is rolled back first.
        Connection connection(ConnectionStringFor(server ? file : QFileInfo(file).absoluteFilePath()));
        const BooksReport report = CheckBooks(connection.database(), fileCheck);
        std::cout << report.text().toStdString() << std::endl;
        return report.balanced() && (!strict || report.unprovables == 0) ? 0 : 1;
    } catch (const DbError &error) {
        std::cerr << "chengyu-check: " << error.description().toStdString() << " (" << error.code() << ")\n";
        return 2;
    }
}
