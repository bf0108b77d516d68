/*
 * Ties each kind of journal row to its stored text in one switch, which the SQL literal and the
 * reverse lookup both go through, so the three cannot disagree.
 */
#include "journalkind.h"

const QList<JournalKind> &JournalKinds()
{
    // JournalKindOf searches this list: a kind left out here could be stored but not recognised
    // when read back.
    static const QList<JournalKind> kinds{JournalKind::Registration, JournalKind::Rental, JournalKind::Return,
                                          JournalKind::Recharge};
    return kinds;
}

QString StoredText(JournalKind kind)
{
    switch (kind) {
    case JournalKind::Registration: return QStringLiteral("注册");
    case JournalKind::Rental: return QStringLiteral("租出");
    case JournalKind::Return: return QStringLiteral("归还");
    case JournalKind::Recharge: return QStringLiteral("冲值");
    }
    return {};
}

QString SqlLiteral(JournalKind kind)
{
    return QLatin1Char('\'') + StoredText(kind).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

std::optional<JournalKind> JournalKindOf(const QString &stored)
{
    for (const JournalKind kind : JournalKinds()) {
        if (StoredText(kind) == stored)
            return kind;
    }
    return std::nullopt;
}
