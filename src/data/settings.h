#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The shop's settings, kept in the table 设置 as name/value pairs. A setting that was
// never stored has its default; each is declared once with its kind and bounds.
struct IntegerSetting
{
    QString name;
    int defaultValue;
    int minimum;
    int maximum;
};

struct TextSetting
{
    QString name;
    QString defaultValue;
    int maximumLength;
};

// Rentals out longer than this many days are overdue ("逾期未还").
const IntegerSetting &OverdueDays();

// A stored value that breaks its setting's rule (the file edited by hand or by another
// program). It is read as the setting's default, and the window that read it says so.
struct BrokenSetting
{
    QString name;
    QString stored;
    QString rule;
    QString defaultValue;
};
using BrokenSettings = QList<BrokenSetting>;

// The stored value or the default. A stored value outside the setting's rule gives
// the default and is added to `broken`; a failing read throws DbError.
int ReadSetting(const QSqlDatabase &db, const IntegerSetting &setting, BrokenSettings &broken);
QString ReadSetting(const QSqlDatabase &db, const TextSetting &setting, BrokenSettings &broken);
// The stored value of a broken setting, or a null string.
QString StoredText(const BrokenSettings &broken, const QString &name);

// Stores the value; one outside the setting's rule throws DbError and stores nothing.
void WriteSetting(const QSqlDatabase &db, const IntegerSetting &setting, int value);
void WriteSetting(const QSqlDatabase &db, const TextSetting &setting, const QString &value);

// The rule of a setting as one Chinese sentence: "逾期天数必须是 1 到 3650 之间的整数".
QString SettingRule(const IntegerSetting &setting);
QString SettingRule(const TextSetting &setting);
