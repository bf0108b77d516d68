/*
 * Gives file copies a way to appear under their final name only when complete. A FileBeside makes
 * a marked temporary file in the target's folder, the caller fills it by its path, and one of the
 * two renames publishes it; without a rename the destructor removes it. The remaining functions
 * clear leftovers by that mark, copy bytes, make private folders and compare files. Failures are
 * thrown as DbError with a Chinese reason.
 */
#include "besidefile.h"

#include "dberror.h"
#include "reasons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Shared by the constructor and RemoveUnfinishedCopies: changed in one place only, leftovers would
// no longer be found.
const QString Mark = QStringLiteral(".partial-");

// "what: path（the reason in Chinese）", the system's words kept for the details.
DbError fileError(const QString &what, const QString &path, const QString &systemWords)
{
    return DbError(what + path + QStringLiteral("（") + ChineseSystemReason(systemWords) + QStringLiteral("）"),
                   DbCode::CantOpen, systemWords);
}

DbError cannotWrite(const QString &path, const QString &systemWords)
{
    return fileError(QStringLiteral("无法写入文件："), path, systemWords);
}

DbError cannotRead(const QString &path, const QString &systemWords)
{
    return fileError(QStringLiteral("无法读取文件："), path, systemWords);
}

}

FileBeside::FileBeside(const QString &target) : m_file(target + Mark + QStringLiteral("XXXXXX"))
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw DbError(QStringLiteral("文件夹不存在：") + folder, DbCode::CantOpen);
    if (!m_file.open())
        throw fileError(QStringLiteral("无法在文件夹中写入文件："), folder, m_file.errorString());
    // Made 0600 less what the umask takes away, and kept so through the rename: a
    // copy of the shop's file is nobody else's to read.
    m_file.close();
}

void FileBeside::renameOver(const QString &target)
{
    // rename(2) replaces the target in one step; QFile::rename refuses an existing one.
    if (std::rename(QFile::encodeName(path()).constData(), QFile::encodeName(target).constData()) != 0)
        throw cannotWrite(target, SystemWords());
    // The temporary name is no longer this object's, so the destructor must not remove it.
    m_file.setAutoRemove(false);
}

void FileBeside::renameTo(const QString &target)
{
    // Qt renames without replacing (renameat2 or link), so a file that appeared
    // meanwhile under the name is never lost.
    QFile file(path());
    if (!file.rename(target))
        throw cannotWrite(target, file.errorString());
    m_file.setAutoRemove(false);
}

void RemoveUnfinishedCopies(const QString &folder)
{
    // The six characters are what replaces XXXXXX; the optional ending catches the database
    // journal left beside such a copy.
    static const QRegularExpression leftOver(QRegularExpression::escape(Mark)
                                             + QStringLiteral("[A-Za-z0-9]{6}(-journal)?$"));
    QStringList kept;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files) {
        // A file that resists is noted and the loop goes on, so one failure does not keep the
        // others.
        if (leftOver.match(file.fileName()).hasMatch() && !QFile::remove(file.absoluteFilePath()))
            kept.append(file.absoluteFilePath());
    }
    if (!kept.isEmpty())
        throw DbError(QStringLiteral("无法删除未完成的备份文件：") + kept.join(QStringLiteral("、")), DbCode::CantOpen);
}

void CopyBytes(const QString &from, const QString &to)
{
    // Opened before the target is truncated: an unreadable source leaves the target's content
    // alone.
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw cannotRead(from, source.errorString());
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw cannotWrite(to, target.errorString());
    constexpr qint64 Chunk = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray part = source.read(Chunk);
        if (part.isEmpty() && source.error() != QFileDevice::NoError)
            throw cannotRead(from, source.errorString());
        // A short write counts as a failure, as does -1.
        if (target.write(part) != part.size())
            throw cannotWrite(to, target.errorString());
    }
    // Buffered bytes may fail only here, for instance on a full disk; the destructor could not
    // report it.
    if (!target.flush())
        throw cannotWrite(to, target.errorString());
}

void MakePrivateFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return;
    const QString parent = QFileInfo(folder).absolutePath();
    // The root is its own parent, which ends the recursion.
    if (parent != folder)
        MakePrivateFolder(parent);
    // Another process may have made the folder since the test above; that is accepted, a plain
    // file of that name is not.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0
        && !(errno == EEXIST && QFileInfo(folder).isDir()))
        throw fileError(QStringLiteral("无法创建文件夹："), folder, SystemWords());
}

bool SameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    // Device and inode decide, so links to one file count as the same; a name that cannot be
    // reached gives false.
    return stat(QFile::encodeName(a).constData(), &first) == 0 && stat(QFile::encodeName(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
