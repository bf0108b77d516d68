// chengyu-copy FROM TO
// Copies a shop from one database to another: a file path or a server's database as
// libpq names it ("postgresql://user@host/shop", "service=shop"), either way. TO must
// be new (no file there, or a server database without our tables). Exits with 0 when
// the copy is complete and agrees with FROM, 2 otherwise, TO then as it was.

#include "dberror.h"
#include "dialect.h"
#include "shopcopy.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <iostream>

namespace {

int usage(const char *why)
{
    std::cerr << "chengyu-copy: " << why << "\n"
              << "usage: chengyu-copy FROM TO\n";
    return 2;
}

QString named(const QString &database)
{
    return IsServerDatabase(database) ? database : QFileInfo(database).absoluteFilePath();
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1Char('-')))
            return usage("unknown option");
    }
    if (args.size() != 2)
        return usage("FROM and TO are needed");
    try {
        const ShopCopy copy = CopyShop(named(args.at(0)), named(args.at(1)));
        std::cout << "已复制：" << copy.text().toStdString() << std::endl;
        return 0;
    } catch (const DbError &error) {
        std::cerr << "chengyu-copy: " << error.description().toStdString() << " (" << error.code() << ")\n";
        return 2;
    }
}
