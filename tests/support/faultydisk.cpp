/*
 * Puts a SQLite VFS in front of the default one that forwards file calls and adds faults. Open
 * wraps each real file in a FaultyFile whose method table passes calls on. Writes, truncates,
 * syncs and deletes go through Counting, which compares one count for the whole process with the
 * kill point; the full-disk flag matters only in Write. Install comes before the connections that
 * are to be affected.
 */
#include "faultydisk.h"

#include <csignal>
#include <cstring>
#include <sqlite3.h>

namespace {

// Also marks the layer as installed: null until Install has run.
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_faulty;
long g_writes = 0;
long g_killAt = 0;
bool g_killAfter = false;
bool g_full = false;

void Counted(bool after)
{
    if (g_killAt > 0 && after == g_killAfter && g_writes == g_killAt)
        raise(SIGKILL);
}

// One counted write: the kill comes before it or after it.
template <class Call>
int Counting(Call call)
{
    ++g_writes;
    Counted(false);
    const int rc = call();
    Counted(true);
    return rc;
}

// SQLite allocates szOsFile bytes and knows them only as a sqlite3_file, so base must stay the
// first member for the casts to hold.
struct FaultyFile
{
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *Real(sqlite3_file *file)
{
    return reinterpret_cast<FaultyFile *>(file)->real;
}

// Frees the memory Open allocated, even when the real close reports an error.
int Close(sqlite3_file *f)
{
    const int rc = Real(f)->pMethods->xClose(Real(f));
    sqlite3_free(Real(f));
    return rc;
}
int Read(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    if (g_full) {
        sqlite3_int64 size = 0;
        const int rc = Real(f)->pMethods->xFileSize(Real(f), &size);
        if (rc != SQLITE_OK)
            return rc;
        // In a file of 4096 bytes, 4096 bytes at offset 0 pass, while the same amount at 4096 is
        // refused. A refused write is not counted.
        if (offset + amount > size)
            return SQLITE_FULL;
    }
    return Counting([&] { return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset); });
}
int Truncate(sqlite3_file *f, sqlite3_int64 size)
{
    return Counting([&] { return Real(f)->pMethods->xTruncate(Real(f), size); });
}
int Sync(sqlite3_file *f, int flags)
{
    return Counting([&] { return Real(f)->pMethods->xSync(Real(f), flags); });
}
int FileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file *f, int level)
{
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file *f, int level)
{
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file *f, int *out)
{
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file *f, int op, void *arg)
{
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file *f)
{
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file *f)
{
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}

// Version 1: no shared memory and no memory map, neither of which a rollback journal
// uses.
const sqlite3_io_methods Methods = {
    1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
    DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int Open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *faulty = reinterpret_cast<FaultyFile *>(file);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the real
    // file is open.
    faulty->base.pMethods = nullptr;
    faulty->real = static_cast<sqlite3_file *>(sqlite3_malloc(g_real->szOsFile));
    if (!faulty->real)
        return SQLITE_NOMEM;
    // Zeroed so that pMethods tells, after a failed xOpen, whether the real file still needs
    // closing.
    std::memset(faulty->real, 0, size_t(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, name, faulty->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (faulty->real->pMethods)
            faulty->real->pMethods->xClose(faulty->real);
        sqlite3_free(faulty->real);
        return rc;
    }
    faulty->base.pMethods = &Methods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs *, const char *name, int syncDir)
{
    return Counting([&] { return g_real->xDelete(g_real, name, syncDir); });
}

}

void FaultyDisk::Install()
{
    if (g_real)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    // The copy keeps the real layer's other functions; only opening and deleting are replaced.
    g_faulty = *g_real;
    g_faulty.zName = "faultydisk";
    g_faulty.szOsFile = sizeof(FaultyFile);
    g_faulty.xOpen = Open;
    g_faulty.xDelete = Delete;
    g_faulty.pAppData = nullptr;
    g_faulty.pNext = nullptr;
    // The 1 makes it the default, so connections that name no VFS get it.
    sqlite3_vfs_register(&g_faulty, 1);
}

// The count is not reset: after 10 counted operations, KillAtWrite(12, false) lets one more
// through and kills before the twelfth.
void FaultyDisk::KillAtWrite(long write, bool afterIt)
{
    g_killAt = write;
    g_killAfter = afterIt;
}

void FaultyDisk::SetFull(bool full)
{
    g_full = full;
}
