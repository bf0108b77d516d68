#include "dbfile.h"

#include "besidefile.h"
#include "dberror.h"
#include "module1.h"
#include "savetarget.h"
#include "schema.h"
#include "sqlutil.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// A waiting writer elsewhere gets this long before the copy gives up.
constexpr int BusyTimeoutMs = 5000;

DbError engineError(const QString &what, sqlite3 *db, int rc)
{
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const DbError base = DbError::fromSql(QSqlError(QString(), detail, QSqlError::UnknownError, QString::number(code)));
    return DbError(what + QStringLiteral("：") + base.description(), base.code(), base.detail());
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
    if (SameFile(from, to))
        throw DbError(QStringLiteral("备份文件与数据库文件是同一个文件"), DbCode::CantOpen);
}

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

// The accounts of the database `live` replace those of the restored copy, so that
// no file brought in can add an account or change a role.
void keepAccounts(const QString &live, const QString &copy)
{
    if (!QFileInfo::exists(live) || !IsOurDatabaseFile(live))
        return;
    QList<QVariantList> accounts;
    QVariant sequence;
    {
        Connection source(ConnectionStringFor(live));
        QSqlQuery rows = RunPrepared(source.database(),
                                     QStringLiteral("select 编号, 管理帐号, 管理密码, 管理权限 from 管理员 order by 编号"));
        while (rows.next())
            accounts.append({rows.value(0), rows.value(1), rows.value(2), rows.value(3)});
        sequence = RunScalar(source.database(), QStringLiteral("select seq from sqlite_sequence where name = '管理员'"));
    }
    Connection target(ConnectionStringFor(copy));
    QSqlDatabase db = target.database();
    if (!db.transaction())
        throw DbError::fromSql(db.lastError());
    // The copy is private: a failure leaves it to be removed, nothing to roll back.
    RunPrepared(db, QStringLiteral("delete from 管理员"));
    for (const QVariantList &account : accounts)
        RunPrepared(db, QStringLiteral("insert into 管理员 (编号, 管理帐号, 管理密码, 管理权限) values (?, ?, ?, ?)"),
                    account);
    if (sequence.isValid())
        RunPrepared(db, QStringLiteral("update sqlite_sequence set seq = max(seq, ?) where name = '管理员'"), {sequence});
    if (!db.commit())
        throw DbError::fromSql(db.lastError());
}


}

void BackupDatabase(const QString &from, const QString &to)
{
    requireDifferentFiles(from, to);
    struct stat target {};
    if (stat(QFile::encodeName(to).constData(), &target) == 0 && !S_ISREG(target.st_mode))
        throw DbError(QStringLiteral("备份位置不是普通文件：") + to, DbCode::CantOpen);
    // A backup over the program's database would be a restore without its checks, and
    // one into its folder would sit among the files the engine keeps there.
    const QString refusal = SaveTargetRefusal(to);
    if (!refusal.isEmpty())
        throw DbError(QStringLiteral("不能备份到这里：") + refusal, DbCode::CantOpen);
    FileBeside copy(to);
    // Read-write, so that the engine can first roll back a journal a crash left behind;
    // a write-protected file is still opened, read-only.
    copyInto(from, SQLITE_OPEN_READWRITE, copy.path(), SQLITE_OPEN_READWRITE, QStringLiteral("备份失败"));
    copy.renameOver(to);
}

QString KeepDatedCopy(const QString &path, const QString &folder, const QString &occasion)
{
    if (!QFileInfo::exists(path))
        return {};
    const QString stem = folder + QLatin1Char('/') + QFileInfo(path).completeBaseName()
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + occasion;
    QString name = stem + QStringLiteral(".mdb");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QStringLiteral("-%1.mdb").arg(n);
    FileBeside copy(name);
    if (isDatabaseHeader(path))
        copyInto(path, SQLITE_OPEN_READWRITE, copy.path(), SQLITE_OPEN_READWRITE, QStringLiteral("无法保存") + occasion + QStringLiteral("的数据库"));
    else
        CopyBytes(path, copy.path());
    copy.renameTo(name);
    return name;
}

RestoreOutcome RestoreDatabase(const QString &from, const QString &to, const QString &keepFolder)
{
    requireDifferentFiles(from, to);
    // Checked and written is one private copy: the chosen file may change meanwhile.
    FileBeside chosen(to);
    CopyBytes(from, chosen.path());
    RestoreOutcome outcome;
    outcome.refusal = AdmitDatabaseFile(chosen.path());
    if (!outcome.refusal.isEmpty())
        return outcome;
    keepAccounts(to, chosen.path());
    outcome.keptCopy = KeepDatedCopy(to, keepFolder, QStringLiteral("还原前"));

    // No database yet (an installed program's first start): the checked copy takes the
    // name whole, so an interrupted restore never leaves half a database under it.
    if (!QFileInfo::exists(to)) {
        chosen.renameTo(to);
        return outcome;
    }
    if (isDatabaseHeader(to)) {
        copyInto(chosen.path(), SQLITE_OPEN_READONLY, to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                 QStringLiteral("还原失败"));
        return outcome;
    }
    // Not a database: no connection can be working on it, so the copy may replace it.
    // A journal left beside it would be rolled into the new file.
    const QString journal = to + QStringLiteral("-journal");
    if (QFileInfo::exists(journal) && !QFile::remove(journal))
        throw DbError(QStringLiteral("无法删除旧的日志文件：") + journal, DbCode::CantOpen);
    chosen.renameOver(to);
    return outcome;
}
