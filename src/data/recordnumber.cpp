/*
 * Builds, advances and recognises record numbers, which are two letters followed by a decimal
 * counter kept as text. The table, key column, letters and width come from info. NextRecordNumber
 * reads the newest key and passes it to IncrementRecordNumber, which needs no database. The search
 * helpers work the other way and let IsWholeNumber decide whether typed text is looked up exactly.
 */
#include "recordnumber.h"

#include "datasource.h"
#include "dberror.h"
#include "searchquery.h"
#include "sqlutil.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

struct KindInfo
{
    const char16_t *table;
    const char16_t *keyColumn;
    const char16_t *prefix;
    int width;
};

KindInfo info(RecordNumberKind kind)
{
    switch (kind) {
    case RecordNumberKind::Disc: return {u"碟片", u"碟片编号", u"DP", 6};
    case RecordNumberKind::Member: return {u"会员", u"会员编号", u"HY", 6};
    case RecordNumberKind::Transaction: return {u"交易", u"交易编号", u"JY", 8};
    }
    return {u"", u"", u"", 0};
}

DbError malformed(const QString &number)
{
    return DbError(QStringLiteral("编号“") + number + QStringLiteral("”不是有效的编号"), DbCode::Mismatch);
}

// Decimal text plus one, to any length: a counter never overflows.
QString plusOne(QString digits)
{
    int i = int(digits.size()) - 1;
    // Trailing nines become zeros and carry to the left, so 0199 gives 0200. When the text is all
    // nines, i ends below zero and a new leading digit is added: 999 gives 1000.
    while (i >= 0 && digits.at(i) == u'9') {
        digits[i] = u'0';
        --i;
    }
    if (i < 0)
        return QLatin1Char('1') + digits;
    digits[i] = QChar(digits.at(i).unicode() + 1);
    return digits;
}

}

QString IncrementRecordNumber(RecordNumberKind kind, const QString &number)
{
    const KindInfo k = info(kind);
    // The first two characters are skipped without being compared with the kind's letters; the
    // result carries the kind's own prefix in any case.
    const QString counter = number.mid(2);
    if (counter.isEmpty())
        throw malformed(number);
    for (const QChar c : counter) {
        if (c < u'0' || c > u'9')
            throw malformed(number);
    }
    QString sum = plusOne(counter);
    while (sum.size() > 1 && sum.startsWith(QLatin1Char('0')))
        sum.remove(0, 1);
    if (sum.size() < k.width) {
        // The padding restores the length of the old number, not the kind's width: DP000009 leaves
        // the sum 10 and gets four zeros, DP000010, while DP9 becomes DP10.
        const int zeros = int(number.size()) - 2 - int(sum.size());
        if (zeros > 0)
            sum.prepend(QString(zeros, QLatin1Char('0')));
    }
    return QString::fromUtf16(k.prefix) + sum;
}

QString NextRecordNumber(RecordNumberKind kind, const DataSource &connection)
{
    return NextRecordNumber(kind, connection.database());
}

QString NextRecordNumber(RecordNumberKind kind, const QSqlDatabase &db)
{
    const KindInfo k = info(kind);
    // The row stored last by rowid: one index step, however long the journal.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select \"%1\" from \"%2\" order by rowid desc limit 1")
                        .arg(QString::fromUtf16(k.keyColumn), QString::fromUtf16(k.table))))
        throw DbError::fromSql(query.lastError());
    // An empty table starts the count at one, padded to the width: DP000001 for a disc, JY00000001
    // for a transaction.
    if (!query.next())
        return QString::fromUtf16(k.prefix) + QString(k.width - 1, QLatin1Char('0')) + QLatin1Char('1');
    const QVariant last = query.value(0);
    if (last.isNull())
        throw DbError(QStringLiteral("最后一条记录没有编号"), DbCode::Mismatch);
    return IncrementRecordNumber(kind, last.toString());
}

QString RecordNumberPrefix(RecordNumberKind kind)
{
    return QString::fromUtf16(info(kind).prefix);
}

SearchQuery NumberSearchQuery(RecordNumberKind kind)
{
    const KindInfo k = info(kind);
    return {QStringLiteral("select * from ") + QString::fromUtf16(k.table), {QString::fromUtf16(k.keyColumn)}, {}, {},
            QStringLiteral("rowid")};
}

bool IsWholeNumber(RecordNumberKind kind, const QString &text)
{
    const KindInfo k = info(kind);
    const QString prefix = QString::fromUtf16(k.prefix);
    const QString digits = text.mid(prefix.size());
    // As numbering writes them: the width with leading zeros, or more digits once the
    // counter has outgrown it.
    const bool width = digits.size() == k.width || (digits.size() > k.width && !digits.startsWith(u'0'));
    return text.startsWith(prefix) && width
        && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

SearchQuery NumberLookUp(SearchQuery query, RecordNumberKind kind, const QString &column, const QString &typed)
{
    if (!IsWholeNumber(kind, typed))
        return query;
    // The exact match replaces the contained-in search. An earlier condition is put in brackets so
    // that an "or" inside it cannot escape the added "and", and the typed value goes last because
    // its placeholder does.
    query.columns.clear();
    const QString equals = QuoteIdentifier(column) + QStringLiteral(" = ?");
    query.condition = query.condition.isEmpty() ? equals : QLatin1Char('(') + query.condition + QStringLiteral(") and ") + equals;
    query.values.append(typed);
    return query;
}

QString WithoutPresetLetters(RecordNumberKind kind, const QString &text)
{
    const QString prefix = RecordNumberPrefix(kind);
    if (!text.startsWith(prefix + prefix))
        return text;
    const QString digits = text.mid(2 * prefix.size());
    // Only letters doubled in front of pure digits are cut. The width is not checked here: HYHY12
    // gives HY12, while HYHY alone stays as typed.
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return text;
    return text.mid(prefix.size());
}
