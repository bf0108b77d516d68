/*
 * Carries money between whole fen and yuan as a column, a text or a typed field holds it, with
 * fromYuan as the one place that rounds.
 */
#include "money.h"

#include "numbers.h"

#include <cmath>

Money Money::fromYuan(double yuan)
{
    // Rounding, not truncation: 0.29 * 100.0 comes out just under 29 and would lose a fen.
    return Money(std::llround(yuan * 100.0));
}

Money Money::fromStored(const QVariant &yuan)
{
    return yuan.isNull() ? Money() : fromYuan(yuan.toDouble());
}

Money Money::limit()
{
    return fromYuan(MoneyLimit());
}

double Money::yuan() const
{
    return double(m_fen) / 100.0;
}

QVariant Money::stored() const
{
    return yuan();
}

QString Money::text() const
{
    const qint64 magnitude = m_fen < 0 ? -m_fen : m_fen;
    QString text = QString::number(magnitude / 100);
    // 205 fen leave 5, written as "0" and "5" for "2.05"; 450 leave 50, written as "5" alone for
    // "4.5".
    const qint64 cents = magnitude % 100;
    if (cents != 0) {
        text += QLatin1Char('.') + QString::number(cents / 10);
        if (cents % 10 != 0)
            text += QString::number(cents % 10);
    }
    return m_fen < 0 ? QLatin1Char('-') + text : text;
}

TypedMoney ParseMoney(const QString &field, const QString &text)
{
    const ParsedNumber parsed = ParseNumber(field, text, NumberKind::Money);
    TypedMoney typed;
    typed.ok = parsed.ok;
    typed.message = parsed.message;
    if (parsed.ok)
        typed.value = Money::fromYuan(parsed.value);
    return typed;
}
