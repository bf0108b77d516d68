#include "dbfile.h"

#include "dberror.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

// A waiting writer elsewhere gets this long before the copy gives up.
constexpr int BusyTimeoutMs = 5000;

DbError engineError(const QString &what, sqlite3 *db, int rc)
{
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const DbError base = DbError::fromSql(QSqlError(QString(), detail, QSqlError::UnknownError, QString::number(code)));
    return DbError(what + QStringLiteral("：") + base.description(), base.code());
}

class Handle
{
public:
    Handle(const QString &path, int flags, const QString &what)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const DbError error = engineError(what, m_db, rc);
            sqlite3_close(m_db);
            throw error;
        }
        sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    }
    ~Handle() { sqlite3_close(m_db); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    sqlite3 *get() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// Every page of `from` into `to`, as one write transaction on `to`. Gives the
// engine's result code and leaves the message on `to`.
int copyPages(const Handle &from, const Handle &to)
{
    sqlite3_backup *backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        return sqlite3_errcode(to.get());
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    return step == SQLITE_DONE ? finish : step;
}

void requireDifferentFiles(const QString &from, const QString &to)
{
    const QString a = QFileInfo(from).canonicalFilePath();
    if (!a.isEmpty() && a == QFileInfo(to).canonicalFilePath())
        throw DbError(QStringLiteral("备份文件与数据库文件是同一个文件"), DbCode::CantOpen);
}

// A file beside the target, removed again unless it has been renamed over it.
class Beside
{
public:
    explicit Beside(const QString &target) : m_file(target + QStringLiteral(".XXXXXX"))
    {
        const QString folder = QFileInfo(target).absolutePath();
        if (!QFileInfo(folder).isDir())
            throw DbError(QStringLiteral("文件夹不存在：") + folder, DbCode::CantOpen);
        if (!m_file.open())
            throw DbError(QStringLiteral("无法在文件夹中写入文件：") + folder + QStringLiteral("（")
                              + m_file.errorString() + QStringLiteral("）"),
                          DbCode::CantOpen);
        m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        m_file.close();
    }

    QString path() const { return m_file.fileName(); }

    void renameOver(const QString &target)
    {
        // rename(2) replaces the target in one step; QFile::rename refuses an existing one.
        if (std::rename(QFile::encodeName(path()).constData(), QFile::encodeName(target).constData()) != 0)
            throw DbError(QStringLiteral("无法写入文件：") + target + QStringLiteral("（")
                              + QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral("）"),
                          DbCode::CantOpen);
        m_file.setAutoRemove(false);
    }

private:
    QTemporaryFile m_file;
};

bool isDatabaseHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    // An empty file is an empty database to the engine.
    return head.isEmpty() || head == QByteArray("SQLite format 3", 16);
}

void copyInto(const QString &from, int fromFlags, const QString &to, int toFlags, const QString &what)
{
    Handle source(from, fromFlags, QStringLiteral("无法打开数据库文件"));
    Handle target(to, toFlags, what);
    const int rc = copyPages(source, target);
    if (rc != SQLITE_OK)
        throw engineError(what, target.get(), rc);
}

}

void BackupDatabase(const QString &from, const QString &to)
{
    requireDifferentFiles(from, to);
    Beside copy(to);
    // Read-write, so that the engine can first roll back a journal a crash left behind;
    // a write-protected file is still opened, read-only.
    copyInto(from, SQLITE_OPEN_READWRITE, copy.path(), SQLITE_OPEN_READWRITE, QStringLiteral("备份失败"));
    copy.renameOver(to);
}

void RestoreDatabase(const QString &from, const QString &to)
{
    requireDifferentFiles(from, to);
    if (!QFileInfo::exists(to) || isDatabaseHeader(to)) {
        copyInto(from, SQLITE_OPEN_READONLY, to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, QStringLiteral("还原失败"));
        return;
    }
    // Not a database: no connection can be working on it, so a renamed copy may
    // replace it. A journal left beside it would be rolled into the new file.
    Beside copy(to);
    copyInto(from, SQLITE_OPEN_READONLY, copy.path(), SQLITE_OPEN_READWRITE, QStringLiteral("还原失败"));
    const QString journal = to + QStringLiteral("-journal");
    if (QFileInfo::exists(journal) && !QFile::remove(journal))
        throw DbError(QStringLiteral("无法删除旧的日志文件：") + journal, DbCode::CantOpen);
    copy.renameOver(to);
}
