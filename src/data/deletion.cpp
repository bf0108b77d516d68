/*
 * Deletes a record only while it still holds what the caller read and has no open rentals,
 * checking and deleting within one write transaction.
 */
#include "deletion.h"

#include "journalkind.h"
#include "sqlutil.h"

#include <QSqlQuery>

Deletion DeleteAsRead(const QSqlDatabase &db, const DeletionRule &rule, const QVariantMap &read)
{
    const QVariant number = read.value(rule.key);
    QVariantList details;
    for (const QString &column : rule.compared)
        details.append(read.value(column));
    const QString key = QuoteIdentifier(rule.key);
    const QString table = QuoteIdentifier(rule.table);
    QString out = QStringLiteral("exists (select 1 from 交易 where ") + key + QStringLiteral(" = ? and 备注 = ?)");
    // The extra condition is spliced in unbound: a placeholder in it would shift the values bound
    // below.
    if (!rule.alsoOut.isEmpty())
        out = rule.alsoOut + QStringLiteral(" or ") + out;
    WriteTransaction transaction(db);
    // Values bind in text order: the compared columns, the journal's number and kind, then the
    // row's number.
    QSqlQuery found = RunPrepared(db,
                                  QStringLiteral("select ") + HoldsValues(db, rule.compared) + QStringLiteral(", ") + out
                                      + QStringLiteral(" from ") + table + QStringLiteral(" where ") + key
                                      + QStringLiteral(" = ?"),
                                  details + QVariantList{number, StoredText(JournalKind::Rental), number});
    if (!found.next())
        return Deletion::Gone;
    // Tested before the rentals, since a number now naming another record says nothing about the
    // one read.
    if (!found.value(0).toBool())
        return Deletion::Changed;
    if (found.value(1).toBool())
        return Deletion::StillOut;
    found.finish();
    RunPrepared(db, QStringLiteral("delete from ") + table + QStringLiteral(" where ") + key + QStringLiteral(" = ?"),
                {number});
    transaction.commit();
    return Deletion::Deleted;
}
