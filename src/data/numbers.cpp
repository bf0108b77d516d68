/*
 * Reads numbers out of text in two ways. ParseNumber is strict: the whole text must be a plain
 * decimal within the range and fineness of its kind, or the rule's sentence comes back.
 * LeadingNumber is lenient: it takes the number a text begins with and gives 0 when there is none.
 * Both measure with decimalLength before converting, so the conversion meets only digits and a
 * point.
 */
#include "numbers.h"

#include "money.h"

#include <QLocale>
#include <cmath>

namespace {

constexpr qint64 MoneyLimitYuan = 1000000;
constexpr qint64 CountLimitPieces = 1000000;

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit() would also accept digits of other scripts, such as the full-width "１".
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The length of the plain decimal at `from`: digits with at most one point and at
// least one digit; 0 when there is none.
qsizetype decimalLength(const QString &text, qsizetype from)
{
    // "12.5.3" gives 4, stopping at the second point; "5." and ".5" give 2; "." alone gives 0.
    qsizetype end = from;
    bool point = false;
    bool digit = false;
    for (; end < text.size(); ++end) {
        const QChar c = text.at(end);
        if (isAsciiDigit(c)) {
            digit = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    return digit ? end - from : 0;
}

// Money is counted in whole fen: a digit past the second after the point would be
// dropped without a word (0.001 stored as 0), so only zeros may stand there.
bool wholeFen(const QString &decimal)
{
    const qsizetype point = decimal.indexOf(QLatin1Char('.'));
    if (point < 0)
        return true;
    // In "1.250" the point is at 1, so the check starts at 4 and finds a 0; "1.255" fails there.
    for (qsizetype at = point + 3; at < decimal.size(); ++at) {
        if (decimal.at(at) != QLatin1Char('0'))
            return false;
    }
    return true;
}

double decimalValue(const QString &text)
{
    // The C locale reads "." as the decimal point whatever the user's settings.
    return QLocale::c().toDouble(text);
}

}

QString NumberRuleMessage(const QString &field, NumberKind kind)
{
    const QString name = QStringLiteral("“") + field + QStringLiteral("”");
    if (kind == NumberKind::Count)
        return name + QStringLiteral("必须是 0 到 %1 之间的整数").arg(CountLimit());
    return name + QStringLiteral("必须是 0 到 %1 之间的数字，最多两位小数").arg(Money::limit().text());
}

ParsedNumber ParseNumber(const QString &field, const QString &text, NumberKind kind)
{
    ParsedNumber parsed;
    // A sign, blank or exponent ends the decimal early: "-5" measures 0 of 2, "1e3" 1 of 3. Hence
    // no test for negative values follows. Empty text is tested apart, since its length would
    // match.
    if (text.isEmpty() || decimalLength(text, 0) != text.size()) {
        parsed.message = NumberRuleMessage(field, kind);
        return parsed;
    }
    const double value = decimalValue(text);
    const bool inRange = std::isfinite(value)
        && value <= (kind == NumberKind::Money ? MoneyLimit() : double(CountLimit()));
    // Money is judged on its text, as a double rarely holds cents exactly; a count is judged on
    // its value, so "5.0" passes.
    const bool whole = kind == NumberKind::Money ? wholeFen(text) : value == std::floor(value);
    if (!inRange || !whole) {
        parsed.message = NumberRuleMessage(field, kind);
        return parsed;
    }
    parsed.ok = true;
    parsed.value = kind == NumberKind::Money ? Money::fromYuan(value).yuan() : value;
    return parsed;
}

double MoneyLimit()
{
    return double(MoneyLimitYuan);
}

qint64 CountLimit()
{
    return CountLimitPieces;
}

double LeadingNumber(const QString &text)
{
    qsizetype from = 0;
    while (from < text.size() && (text.at(from) == QLatin1Char(' ') || text.at(from) == QLatin1Char('\t')
                                  || text.at(from) == QLatin1Char('\n') || text.at(from) == QLatin1Char('\r')))
        ++from;
    // The sign must touch the number: " -3.5abc" gives -3.5, but "- 5" gives 0.
    bool negative = false;
    if (from < text.size() && (text.at(from) == QLatin1Char('-') || text.at(from) == QLatin1Char('+'))) {
        negative = text.at(from) == QLatin1Char('-');
        ++from;
    }
    const qsizetype length = decimalLength(text, from);
    if (length == 0)
        return 0;
    const double value = decimalValue(text.mid(from, length));
    return negative ? -value : value;
}
