#include "singleinstance.h"

#include "module1.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

namespace {

std::unique_ptr<QLockFile> &heldLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

}

QString InstanceLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key = QCryptographicHash::hash(QDir::cleanPath(ProgramFolder()).toUtf8(),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(16);
    return folder + QStringLiteral("/chengyu-") + QString::fromLatin1(key) + QStringLiteral(".lock");
}

bool AnotherCopyRuns()
{
    const QString path = InstanceLockPath();
    std::unique_ptr<QLockFile> &lock = heldLock();
    if (lock && lock->fileName() == path)
        return false;
    auto candidate = std::make_unique<QLockFile>(path);
    // Only a lock whose process is gone is stale: a copy may run for days.
    candidate->setStaleLockTime(0);
    if (candidate->tryLock()) {
        lock = std::move(candidate);
        return false;
    }
    // Held by a running copy. A lock that cannot be written at all (no runtime folder,
    // no permission) is no sign of another copy, and must not keep the shop from working.
    return candidate->error() == QLockFile::LockFailedError;
}
