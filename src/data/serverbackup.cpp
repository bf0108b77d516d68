#include "serverbackup.h"

#include "besidefile.h"
#include "dberror.h"
#include "dialect.h"
#include "savetarget.h"

#include <QFileInfo>
#include <QProcess>

void BackupServerDatabase(const QString &database, const QString &to)
{
    if (QFileInfo::exists(to) && !QFileInfo(to).isFile())
        throw DbError(QStringLiteral("备份位置不是普通文件：") + to, DbCode::CantOpen);
    const QString refusal = SaveTargetRefusal(to);
    if (!refusal.isEmpty())
        throw DbError(QStringLiteral("不能备份到这里：") + refusal, DbCode::CantOpen);
    const QString connection = ServerConnectionInfo(database);
    FileBeside copy(to);
    QProcess dump;
    dump.setProcessChannelMode(QProcess::SeparateChannels);
    // --no-password: a missing ~/.pgpass entry fails at once instead of waiting on a prompt.
    dump.start(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                                           QStringLiteral("--file=") + copy.path(),
                                           QStringLiteral("--dbname=") + connection});
    if (!dump.waitForStarted())
        throw DbError(QStringLiteral("备份失败：无法运行 pg_dump"), DbCode::CantOpen, dump.errorString());
    dump.waitForFinished(-1);
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0)
        throw DbError(QStringLiteral("备份失败：pg_dump 没有完成"), DbCode::IoError,
                      QString::fromLocal8Bit(dump.readAllStandardError()).trimmed());
    copy.renameOver(to);
}
