/*
 * Translates system errors into short Chinese reasons through one table. The number overload
 * compares codes directly; the text overload has no code, so it searches the message for the
 * strerror wording of the table's entries. Both fall back to the same general phrase.
 */
#include "reasons.h"

#include <cerrno>
#include <cstring>

namespace {

struct Known
{
    int errnoValue;
    const char16_t *chinese;
};

constexpr Known KnownReasons[] = {
    {ENOSPC, u"磁盘已满"},
    {EDQUOT, u"磁盘配额已用完"},
    {EFBIG, u"文件超过了系统允许的大小"},
    {EROFS, u"磁盘只读，不能写入"},
    {EACCES, u"没有访问权限"},
    {EPERM, u"没有访问权限"},
    {ENOENT, u"文件或文件夹不存在"},
    {ENOTDIR, u"路径中有一段不是文件夹"},
    {ENAMETOOLONG, u"文件名太长"},
    {EISDIR, u"这是一个文件夹"},
    {EEXIST, u"文件已存在"},
    {EBUSY, u"文件正被其他程序使用"},
    {ETXTBSY, u"文件正被其他程序使用"},
    {EIO, u"读写磁盘时出错，磁盘可能已损坏"},
    {EMFILE, u"打开的文件过多"},
    {ENFILE, u"打开的文件过多"},
};

QString wordsOf(int errnoValue)
{
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

}

QString ChineseSystemReason(int errnoValue)
{
    for (const Known &known : KnownReasons) {
        if (known.errnoValue == errnoValue)
            return QString::fromUtf16(known.chinese);
    }
    return QStringLiteral("系统错误");
}

QString ChineseSystemReason(const QString &systemWords)
{
    for (const Known &known : KnownReasons) {
        // Contained rather than equal, so words around the system's own do not matter; the
        // earliest matching entry in the table wins.
        if (systemWords.contains(wordsOf(known.errnoValue), Qt::CaseInsensitive))
            return QString::fromUtf16(known.chinese);
    }
    return QStringLiteral("系统错误");
}

QString SystemWords()
{
    return wordsOf(errno);
}
