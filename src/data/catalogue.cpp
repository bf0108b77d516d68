/*
 * Deletes one title through DeleteAsRead(), giving it a fixed rule: the table, its key column and
 * the columns that must still hold what was read.
 */
#include "catalogue.h"

Deletion DeleteDisc(const QSqlDatabase &db, const QVariantMap &disc)
{
    static const DeletionRule rule{QStringLiteral("碟片"),
                                   QStringLiteral("碟片编号"),
                                   {QStringLiteral("片名"), QStringLiteral("拼音简码"), QStringLiteral("主演"),
                                    QStringLiteral("语言"), QStringLiteral("类别"), QStringLiteral("价格"),
                                    QStringLiteral("供货商"), QStringLiteral("入库日期")},
                                   {}};
    return DeleteAsRead(db, rule, disc);
}
