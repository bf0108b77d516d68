#include "dberror.h"

namespace {

// The engine reports in English; the clerk reads Chinese, support reads both.
QString chineseMeaning(int code)
{
    switch (code & 0xff) {
    case 5: case 6: return QStringLiteral("数据库正被其他程序使用，请稍后再试");
    case 8: return QStringLiteral("数据库文件只读，无法保存");
    case 10: return QStringLiteral("读写数据库文件时出错");
    case 11: return QStringLiteral("数据库文件已损坏");
    case 13: return QStringLiteral("磁盘已满，无法保存");
    case 14: return QStringLiteral("无法打开数据库文件");
    case 19: return QStringLiteral("数据不符合表的规则");
    case 26: return QStringLiteral("文件不是有效的数据库");
    default: return QStringLiteral("数据库操作失败");
    }
}

}

DbError::DbError(const QString &description, int code)
    : std::runtime_error(description.toStdString()), m_description(description), m_code(code)
{
}

DbError DbError::fromSql(const QSqlError &error)
{
    bool ok = false;
    int code = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        code = DbCode::Error;
    QString detail = error.databaseText();
    if (detail.isEmpty())
        detail = error.driverText();
    return DbError(chineseMeaning(code) + QStringLiteral("（") + detail + QStringLiteral("）"), code);
}

bool DbError::isDuplicate() const
{
    return m_code == DbCode::ConstraintUnique || m_code == DbCode::ConstraintPrimaryKey;
}
