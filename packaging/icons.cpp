// Writes the program's icon in the hicolor sizes: FOLDER/NxN/apps/chengyu.png.

#include "artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Constructed before the argument check: Qt takes the options it recognises out of argc and
    // argv, so only the rest are counted.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: chengyu-icons FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        // An existing folder is fine for mkpath. The first failure ends the run, leaving the
        // smaller sizes already written.
        if (!QDir().mkpath(apps) || !DiscPicture(size).save(apps + QStringLiteral("/chengyu.png"))) {
            std::fprintf(stderr, "chengyu-icons: cannot write %s\n", qPrintable(apps));
            return 1;
        }
    }
    return 0;
}
