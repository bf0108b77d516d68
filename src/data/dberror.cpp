#include "dberror.h"

#include "dialect.h"
#include "numbers.h"

#include <QRegularExpression>

namespace {

// The engine reports in English; the clerk reads Chinese, support reads both.
QString chineseMeaning(int code)
{
    // What happened, then what to do about it: the clerk may be the one to mend it.
    if (code == DbCode::ServerGone)
        return QStringLiteral("无法连接数据库服务器，或与它的连接已断开。请检查服务器是否在运行、"
                              "服务器名和端口是否写对、网络是否连通");
    if (code == DbCode::ServerRefused)
        return QStringLiteral("数据库服务器拒绝了本帐户的操作");
    if (code == DbCode::ServerLoginRefused)
        return QStringLiteral("数据库服务器拒绝登录：用户不存在、密码不对，或服务器不允许本机登录。请检查密码文件"
                              "（~/.pgpass 或 PGPASSFILE 所指的文件）中这个用户的密码，或请服务器管理员允许本机登录");
    if (code == DbCode::ServerNoDatabase)
        return QStringLiteral("数据库服务器上没有这个数据库。请检查数据库名是否写对，或请服务器管理员创建这个数据库"
                              "（再用 chengyu-newdb 建立本系统的表）");
    switch (code & 0xff) {
    case 3: case 23: return QStringLiteral("没有访问数据库文件的权限");
    case DbCode::Busy: case DbCode::Locked: return QStringLiteral("数据库正被其他程序使用，请稍后再试");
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

// Failures whose Chinese says all the clerk needs; for the others the engine's own
// words stay in the text too, as nothing else tells what failed.
bool toldInChinese(int code)
{
    if (code == DbCode::ServerGone || code == DbCode::ServerRefused || code == DbCode::ServerLoginRefused
        || code == DbCode::ServerNoDatabase)
        return true;
    switch (code & 0xff) {
    case 3: case 23: case DbCode::Busy: case DbCode::Locked: case 8: case 10: case 11: case 13: case 14: case 26:
        return true;
    default: return false;
    }
}

// The rules of the tables, told by the column they guard: "CHECK constraint failed:
// 金额_价格" (the number rules are named by kind and column), "CHECK constraint failed:
// typeof(编号) ...", "NOT NULL constraint failed: 语言.语言", "UNIQUE constraint failed:
// 语言.语言".
QString ruleBroken(int code, const QString &detail)
{
    static const QRegularExpression numberRule(QStringLiteral("failed: (金额|数量)_([^ ,]+)"));
    static const QRegularExpression typeRule(QStringLiteral("typeof\\(([^)]+)\\)"));
    static const QRegularExpression columnRule(QStringLiteral("failed: [^.]+\\.([^ ,]+)"));
    if (code == DbCode::ConstraintCheck) {
        const QRegularExpressionMatch number = numberRule.match(detail);
        if (number.hasMatch())
            return NumberRuleMessage(number.captured(2), number.captured(1) == QStringLiteral("金额")
                                                             ? NumberKind::Money
                                                             : NumberKind::Count);
        const QRegularExpressionMatch match = typeRule.match(detail);
        if (match.hasMatch())
            return QStringLiteral("“") + match.captured(1) + QStringLiteral("”必须是数字");
    }
    const QRegularExpressionMatch match = columnRule.match(detail);
    if (!match.hasMatch())
        return {};
    if (code == DbCode::ConstraintNotNull)
        return QStringLiteral("“") + match.captured(1) + QStringLiteral("”不能为空");
    if (code == DbCode::ConstraintUnique || code == DbCode::ConstraintPrimaryKey)
        return QStringLiteral("“") + match.captured(1) + QStringLiteral("”的值已存在");
    return {};
}

QString engineDetail(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
}

// The words the rules are told by, as SQLite says them.
QString ruleDetail(const QSqlError &error)
{
    const QString translated = EngineDetail(error);
    return translated.isEmpty() ? engineDetail(error) : translated;
}

}

QString BrokenRule(const QSqlError &error)
{
    return ruleBroken(EngineCode(error), ruleDetail(error));
}

DbError::DbError(const QString &description, int code, const QString &detail)
    : std::runtime_error(description.toStdString()), m_description(description), m_code(code), m_detail(detail)
{
}

DbError DbError::fromSql(const QSqlError &error)
{
    const int code = EngineCode(error);
    // A server's words as SQLite's where they mean the same, its first line otherwise:
    // the rest repeats the statement as the driver prepared it.
    const QString detail = ruleDetail(error).trimmed();
    const QString rule = ruleBroken(code, detail);
    if (!rule.isEmpty())
        return DbError(chineseMeaning(code) + QStringLiteral("：") + rule, code, detail);
    if (toldInChinese(code) || detail.isEmpty())
        return DbError(chineseMeaning(code), code, detail);
    return DbError(chineseMeaning(code) + QStringLiteral("（") + detail + QStringLiteral("）"), code, detail);
}

bool DbError::isBusy() const
{
    const int primary = m_code & 0xff;
    return primary == DbCode::Busy || primary == DbCode::Locked;
}

bool DbError::isDuplicate() const
{
    return m_code == DbCode::ConstraintUnique || m_code == DbCode::ConstraintPrimaryKey;
}
