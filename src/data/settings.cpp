/*
 * Reads and writes shop settings as text in a name/value table, checking each value against the
 * bounds of its setting in both directions. A read falls back to the default when the name has no
 * row or the stored value breaks the rule, and notes the second case in the caller's list. A write
 * checks first and throws before the table is touched. Both take the wording of a broken rule from
 * SettingRule.
 */
#include "settings.h"

#include "dberror.h"
#include "sqlutil.h"

namespace {

// The stored text, or a null string when the name is not stored.
QString stored(const QSqlDatabase &db, const QString &name)
{
    return RunScalar(db, QStringLiteral("select 值 from 设置 where 名称 = ?"), {name}).toString();
}

void store(const QSqlDatabase &db, const QString &name, const QString &value)
{
    // The upsert keeps one row per name. It needs a unique key on 名称, since "on conflict" has
    // nothing to act on without one.
    RunPrepared(db, QStringLiteral("insert into 设置 (名称, 值) values (?, ?) on conflict (名称) do update set 值 = excluded.值"),
                {name, value});
}

DbError broken(const QString &rule, const QString &value)
{
    return DbError(QStringLiteral("设置的值“") + value + QStringLiteral("”不符合规则：") + rule, DbCode::Mismatch);
}

bool fits(const IntegerSetting &setting, qint64 value)
{
    return value >= setting.minimum && value <= setting.maximum;
}

}

const IntegerSetting &OverdueDays()
{
    static const IntegerSetting setting{QStringLiteral("逾期天数"), 7, 1, 3650};
    return setting;
}

QString SettingRule(const IntegerSetting &setting)
{
    return setting.name + QStringLiteral("必须是 %1 到 %2 之间的整数").arg(setting.minimum).arg(setting.maximum);
}

QString SettingRule(const TextSetting &setting)
{
    return setting.name + QStringLiteral("最多 %1 个字").arg(setting.maximumLength);
}

int ReadSetting(const QSqlDatabase &db, const IntegerSetting &setting, BrokenSettings &broken)
{
    const QString text = stored(db, setting.name);
    if (text.isNull())
        return setting.defaultValue;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Converting is not enough: "07" gives 7 but prints back as "7", so it counts as broken. The
    // bounds are checked on 64 bits, before the narrowing to int below.
    if (!ok || !fits(setting, value) || QString::number(value) != text) {
        broken.append({setting.name, text, SettingRule(setting), QString::number(setting.defaultValue)});
        return setting.defaultValue;
    }
    return int(value);
}

QString ReadSetting(const QSqlDatabase &db, const TextSetting &setting, BrokenSettings &broken)
{
    const QString text = stored(db, setting.name);
    if (text.isNull())
        return setting.defaultValue;
    // The length is counted in UTF-16 units, so a character outside the basic plane takes two.
    if (text.size() > setting.maximumLength) {
        broken.append({setting.name, text, SettingRule(setting), setting.defaultValue});
        return setting.defaultValue;
    }
    return text;
}

QString StoredText(const BrokenSettings &broken, const QString &name)
{
    for (const BrokenSetting &setting : broken) {
        if (setting.name == name)
            return setting.stored;
    }
    return {};
}

void WriteSetting(const QSqlDatabase &db, const IntegerSetting &setting, int value)
{
    if (!fits(setting, value))
        throw broken(SettingRule(setting), QString::number(value));
    store(db, setting.name, QString::number(value));
}

void WriteSetting(const QSqlDatabase &db, const TextSetting &setting, const QString &value)
{
    if (value.size() > setting.maximumLength)
        throw broken(SettingRule(setting), value);
    // A null string would be bound as no value, which the table refuses.
    store(db, setting.name, value.isNull() ? QStringLiteral("") : value);
}
