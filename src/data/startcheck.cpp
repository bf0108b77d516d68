/*
 * Finds out at start whether an interrupted write may have harmed the database file, and which
 * backup could replace it. The journal test looks only at the file system, while the quick check
 * opens a connection that closes when the function returns. Both text answers use an empty string
 * for "nothing to report".
 */
#include "startcheck.h"

#include "dberror.h"
#include "module1.h"
#include "sqlutil.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// The engine's primary codes of a file that is damaged or no database.
constexpr int Corrupt = 11;

bool isDamage(const DbError &error)
{
    // An extended code keeps its primary code in the low byte: 267 is 256 + 11, so it counts as
    // 11.
    const int primary = error.code() & 0xff;
    return primary == Corrupt || primary == DbCode::NotADatabase;
}

}

bool JournalLeftBehind(const QString &path)
{
    // A missing file has size 0 too, so an absent journal and an emptied one both give false.
    return QFileInfo(path + QStringLiteral("-journal")).size() > 0;
}

QString QuickCheckDamage(const QString &path)
{
    const QString damaged = QStringLiteral("数据库文件“") + QDir::toNativeSeparators(path) + QStringLiteral("”已损坏");
    try {
        Connection connection(ConnectionStringFor(path));
        QSqlQuery findings = RunPrepared(connection.database(), QStringLiteral("PRAGMA quick_check(1)"));
        // A sound file yields the single row "ok"; no row, or other text, falls through to the
        // damage message.
        if (findings.next() && findings.value(0).toString() == QLatin1String("ok"))
            return {};
    } catch (const DbError &error) {
        if (!isDamage(error))
            throw;
    }
    return damaged;
}

QString NewestBackup(const QString &folder)
{
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Readable, QDir::Time);
    // QDir::Time sorts newest first, so the first name that passes is the answer.
    for (const QFileInfo &file : files) {
        // "Data20240315-142501还原前.mdb", "…还原前-2.mdb": what a restore replaced.
        if (!file.completeBaseName().contains(QStringLiteral("还原前")))
            return file.absoluteFilePath();
    }
    return {};
}
