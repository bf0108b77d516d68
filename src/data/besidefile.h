#pragma once

#include <QString>
#include <QTemporaryFile>

// A temporary file in the folder of `target`, its owner's only (0600, less what the
// umask takes away, also after the rename), removed again unless it has been
// renamed onto the target. Its name carries a mark, so that what an interrupted copy
// leaves behind can be found and removed (RemoveUnfinishedCopies). Throws DbError.
class FileBeside
{
public:
    explicit FileBeside(const QString &target);

    QString path() const { return m_file.fileName(); }

    // Replaces the target in one step.
    void renameOver(const QString &target);
    // Takes the target's name only while no file has it.
    void renameTo(const QString &target);

private:
    QTemporaryFile m_file;
};

// Removes the temporary files of copies that were interrupted (a crash, a kill)
// from `folder`. Throws DbError naming the files it could not remove.
void RemoveUnfinishedCopies(const QString &folder);

// The bytes of `from` into the existing file `to`. Throws DbError.
void CopyBytes(const QString &from, const QString &to);

// Makes `folder` and the folders above it that are missing, each its owner's only
// (0700, less what the umask takes away). Throws DbError.
void MakePrivateFolder(const QString &folder);

// True when both names reach one and the same file.
bool SameFile(const QString &a, const QString &b);
