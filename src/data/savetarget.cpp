#include "savetarget.h"

#include "besidefile.h"
#include "places.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString shown(const QString &path)
{
    return QStringLiteral("“") + QDir::toNativeSeparators(path) + QStringLiteral("”");
}

// True when `path` is the folder `folder` or lies somewhere below it. Each folder on
// the way up is compared as a file, so that a link or another spelling of the folder
// is caught too.
bool liesIn(const QString &path, const QString &folder)
{
    QString step = QFileInfo(path).absoluteFilePath();
    // The part of the path that exists: a file about to be made has none of its own.
    while (!QFileInfo::exists(step)) {
        const QString up = QFileInfo(step).absolutePath();
        if (up == step)
            return false;
        step = up;
    }
    for (QString at = QFileInfo(step).canonicalFilePath(); !at.isEmpty();) {
        if (SameFile(at, folder))
            return true;
        const QString up = QFileInfo(at).absolutePath();
        if (up == at)
            break;
        at = up;
    }
    return false;
}

QString refusalFor(const QString &path)
{
    switch (LiveFileAt(path)) {
    case LiveFile::Database: return shown(path) + QStringLiteral("是本系统正在使用的数据库文件");
    case LiveFile::Journal: return shown(path) + QStringLiteral("是本系统正在使用的数据库的日志文件");
    case LiveFile::Lock: return shown(path) + QStringLiteral("是本系统运行时使用的锁文件");
    case LiveFile::None: break;
    }
    if (liesIn(path, DatabaseFolder()))
        return shown(path) + QStringLiteral("在本系统的数据文件夹") + shown(DatabaseFolder())
            + QStringLiteral("中，那里只放本系统的数据库");
    return {};
}

}

LiveFile LiveFileAt(const QString &path)
{
    const QString database = GetDatabasePath();
    if (SameFile(path, database))
        return LiveFile::Database;
    for (const QString &suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (SameFile(path, database + suffix))
            return LiveFile::Journal;
    }
    if (SameFile(path, DatabaseLockPath()))
        return LiveFile::Lock;
    return LiveFile::None;
}

QString SaveTargetRefusal(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString refusal = refusalFor(path);
    if (!refusal.isEmpty())
        return refusal;
    // A link is written through by some writers: where it leads counts as well.
    QFileInfo link(path);
    for (int depth = 0; link.isSymLink() && depth < 16; ++depth) {
        const QString target = link.symLinkTarget();
        const QString targetRefusal = refusalFor(target);
        if (!targetRefusal.isEmpty())
            return shown(path) + QStringLiteral("指向") + targetRefusal;
        link = QFileInfo(target);
    }
    return {};
}
