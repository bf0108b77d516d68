#pragma once

#include <QList>
#include <QString>
#include <optional>

// The four kinds of row in the journal "交易", told apart by the column 备注.
enum class JournalKind { Registration, Rental, Return, Recharge };

// Every kind, in the order above.
const QList<JournalKind> &JournalKinds();
// The kind as 备注 stores it: 注册, 租出, 归还, 冲值.
QString StoredText(JournalKind kind);
// The stored text as an SQL literal, for a fixed condition where nothing is bound
// (the views' conditions the program repeats).
QString SqlLiteral(JournalKind kind);
// The kind a stored 备注 names; none for any other text.
std::optional<JournalKind> JournalKindOf(const QString &stored);
