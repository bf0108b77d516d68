#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

// An amount of money. It is held in whole fen, so sums and comparisons are exact and
// no binary tail is ever stored; the database keeps money as REAL yuan, and a value
// crosses into and out of a column only through fromStored() and stored().
class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromFen(qint64 fen) { return Money(fen); }
    // Rounded to the nearest fen, halves away from zero. The amount must be finite and
    // within ±10^13 yuan.
    static Money fromYuan(double yuan);
    // A column's value; an empty one is 0.
    static Money fromStored(const QVariant &yuan);
    // The most a box or a balance holds: 1 000 000 yuan.
    static Money limit();

    constexpr qint64 fen() const { return m_fen; }
    // For a chart's axis or a number cell of a sheet.
    double yuan() const;
    // The value bound into a REAL yuan column.
    QVariant stored() const;
    // As the clerk reads it: 4.5, 10, 0.3, 1000000, -2.05.
    QString text() const;

    constexpr Money operator+(Money other) const { return Money(m_fen + other.m_fen); }
    constexpr Money operator-(Money other) const { return Money(m_fen - other.m_fen); }
    constexpr Money operator*(qint64 times) const { return Money(m_fen * times); }
    Money &operator+=(Money other)
    {
        m_fen += other.m_fen;
        return *this;
    }
    constexpr bool operator==(Money other) const { return m_fen == other.m_fen; }
    constexpr bool operator!=(Money other) const { return m_fen != other.m_fen; }
    constexpr bool operator<(Money other) const { return m_fen < other.m_fen; }
    constexpr bool operator<=(Money other) const { return m_fen <= other.m_fen; }
    constexpr bool operator>(Money other) const { return m_fen > other.m_fen; }
    constexpr bool operator>=(Money other) const { return m_fen >= other.m_fen; }

private:
    constexpr explicit Money(qint64 fen) : m_fen(fen) {}
    qint64 m_fen = 0;
};

// What the clerk typed into a money box, read by the number rule (numbers.h). On
// failure `message` is the rule's sentence naming the field.
struct TypedMoney
{
    bool ok = false;
    Money value;
    QString message;
};
TypedMoney ParseMoney(const QString &field, const QString &text);

// For QCOMPARE and the test tables.
Q_DECLARE_METATYPE(Money)
