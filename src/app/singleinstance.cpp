#include "singleinstance.h"

#include "module1.h"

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
};

HeldLock &heldLock()
{
    static HeldLock lock;
    return lock;
}

}

QString InstanceLockPath()
{
    return GetDatabasePath() + QStringLiteral(".lock");
}

bool AnotherCopyRuns()
{
    const QString path = InstanceLockPath();
    HeldLock &lock = heldLock();
    if (lock.descriptor >= 0 && lock.path == path)
        return false;
    const int descriptor = open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    // A lock that cannot be opened at all (no Data folder, no permission) is no sign of
    // another copy, and must not keep the shop from working.
    if (descriptor < 0)
        return false;
    // Readable by every user of the database, whatever the first one's umask.
    fchmod(descriptor, 0644);
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(descriptor);
        return held;
    }
    if (lock.descriptor >= 0)
        close(lock.descriptor);
    lock = {path, descriptor};
    return false;
}
