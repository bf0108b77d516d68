#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

// A failure of the database or of the data it holds, with a description for the
// clerk (Chinese), a numeric code (the engine's extended result code where it has
// one) and the engine's or system's own words, for the details of the box.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &description, int code, const QString &detail = {});
    static DbError fromSql(const QSqlError &error);

    const QString &description() const { return m_description; }
    int code() const { return m_code; }
    const QString &detail() const { return m_detail; }
    // Another connection or program holds the file: worth trying again later.
    bool isBusy() const;
    // The engine refused a value that a unique column already holds.
    bool isDuplicate() const;

private:
    QString m_description;
    int m_code;
    QString m_detail;
};

// What a refused value breaks, in the clerk's words ("“价格”必须是 0 到 1000000 之间的
// 数字", "“类别”不能为空"); empty when the engine names no rule of the tables.
QString BrokenRule(const QSqlError &error);

// Codes of our own failures, taken from the engine's code list so that one box
// reads the same for both.
namespace DbCode {
constexpr int Error = 1;              // generic failure
constexpr int Busy = 5;               // another connection holds the file
constexpr int Locked = 6;
constexpr int Interrupted = 9;        // stopped on request (StatementWatch)
constexpr int IoError = 10;
constexpr int Corrupt = 11;
constexpr int Full = 13;
constexpr int NotFound = 12;          // the row to write is gone
constexpr int CantOpen = 14;
constexpr int Constraint = 19;        // a rule of a table; the extended codes below tell which
constexpr int Mismatch = 20;          // malformed data, e.g. a record number without a counter
constexpr int NotADatabase = 26;
constexpr int ConstraintUnique = 2067;
constexpr int ConstraintPrimaryKey = 1555;
constexpr int ConstraintCheck = 275;
constexpr int ConstraintNotNull = 1299;
// A server's own: it cannot be reached or the connection broke; it refused the action;
// it refused the login (the user, the password or this computer); it has no database of
// that name. Their low byte names no failure of a file, for the checks of primary codes.
constexpr int ServerGone = 0x10000;
constexpr int ServerRefused = 0x10001;
constexpr int ServerLoginRefused = 0x10101;
constexpr int ServerNoDatabase = 0x10201;
}
