#include "singleinstance.h"

#include "places.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct HeldLock
{
    QString path;
    int descriptor = -1;
    bool leftBehind = false;
};

HeldLock &heldLock()
{
    static HeldLock lock;
    return lock;
}

bool sameFile(int descriptor, const QString &path)
{
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor, &opened) == 0 && stat(QFile::encodeName(path).constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}

QString InstanceLockPath()
{
    return DatabaseLockPath();
}

bool AnotherCopyRuns()
{
    const QString path = InstanceLockPath();
    const QByteArray name = QFile::encodeName(path);
    HeldLock &lock = heldLock();
    if (lock.descriptor >= 0 && lock.path == path)
        return false;
    // A copy that is ending may remove the name between the open and the lock: then
    // the lock taken is on a file nobody else finds, and the name is tried again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        bool made = true;
        // Readable by every user of the database, as far as the umask lets it be: the
        // file holds nothing, and a copy that cannot open it cannot see the lock.
        int descriptor = open(name.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor < 0 && errno == EEXIST) {
            made = false;
            descriptor = open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (descriptor < 0 && errno == ENOENT)
                continue;
        }
        // A lock that cannot be opened at all (no Data folder, no permission) is no
        // sign of another copy, and must not keep the shop from working.
        if (descriptor < 0)
            return false;
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            close(descriptor);
            return held;
        }
        if (!sameFile(descriptor, path)) {
            close(descriptor);
            continue;
        }
        ReleaseInstanceLock();
        lock = {path, descriptor, !made};
        return false;
    }
    return false;
}

bool LockWasLeftBehind()
{
    const HeldLock &lock = heldLock();
    return lock.descriptor >= 0 && lock.path == InstanceLockPath() && lock.leftBehind;
}

void ReleaseInstanceLock()
{
    HeldLock &lock = heldLock();
    if (lock.descriptor < 0)
        return;
    // The name goes before the lock: a copy starting meanwhile then finds the name
    // free, or a lock on a removed file, which it does not take.
    ::unlink(QFile::encodeName(lock.path).constData());
    ::close(lock.descriptor);
    lock = {};
}
