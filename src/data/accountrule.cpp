/*
 * Trims the space character alone and names the first rule a value breaks, spaces before
 * apostrophe.
 */
#include "accountrule.h"

QString TrimLoginSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    // Stops at first, so a text of spaces alone comes out empty.
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QString LoginRuleProblem(const QString &value, const QString &what)
{
    if (TrimLoginSpaces(value) != value)
        return what + QStringLiteral("的前后不能有空格");
    if (value.contains(u'\''))
        return what + QStringLiteral("中不能有单引号（'）");
    return {};
}
