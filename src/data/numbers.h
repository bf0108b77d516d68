#pragma once

#include <QString>
#include <QtGlobal>

// Money is in yuan, counts in pieces. Both are finite, never negative and bounded, so
// that every stored number fits the grids and the sums stay exact in fen.
enum class NumberKind { Money, Count };

struct ParsedNumber
{
    bool ok = false;
    double value = 0;
    QString message;
};

// A number the clerk typed or a file holds: the whole text is a plain decimal (digits,
// at most one point; no sign, exponent, spaces or other characters), finite, not
// negative, at most the kind's limit; a Count must be whole, Money whole fen (no digit
// but 0 past the second decimal), so what is stored is what Money shows (money.h). On
// failure `message` is one Chinese sentence naming the field and what is needed.
ParsedNumber ParseNumber(const QString &field, const QString &text, NumberKind kind);
// That sentence alone, for the database's own refusals of the same rule.
QString NumberRuleMessage(const QString &field, NumberKind kind);

// 1 000 000 yuan and 1 000 000 pieces: far above what one shop holds, and small
// enough for every grid column and for exact sums in fen.
double MoneyLimit();
qint64 CountLimit();

// A number read from a box by its leading numeric part, as the classic Val() reads it:
// leading blanks skipped, an optional sign, digits with at most one point; the rest
// ignored, and no number at all counts as 0 ("3元" -> 3, "1.2.3" -> 1.2, "abc" -> 0).
// An overlong digit run gives infinity, which every limit refuses.
double LeadingNumber(const QString &text);
