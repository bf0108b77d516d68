/*
 * Turns stored values into display text and gathers the current row into a map.
 */
#include "rowsource.h"

QString RowSource::displayText(const QVariant &value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QVariantMap RowSource::currentValues() const
{
    QVariantMap values;
    if (currentRow() < 0)
        return values;
    for (const QString &column : columns())
        values.insert(column, value(column));
    return values;
}
