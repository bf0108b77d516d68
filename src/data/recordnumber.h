#pragma once

#include <QSqlDatabase>
#include <QString>

class DataSource;
struct SearchQuery;

enum class RecordNumberKind { Disc, Member, Transaction };

// The number for the next row of the kind's table: one more than the row stored
// last, or the kind's first number for an empty table. Reads through the window's
// own connection; changes nothing. Throws DbError when the last number has no
// counter.
QString NextRecordNumber(RecordNumberKind kind, const DataSource &connection);
// The same on a connection of the caller's, e.g. inside the transaction that stores
// the row.
QString NextRecordNumber(RecordNumberKind kind, const QSqlDatabase &db);
// The kind's letters, "DP", "HY" or "JY".
QString RecordNumberPrefix(RecordNumberKind kind);
// The look-up of the kind's rows by their number, in stored order.
SearchQuery NumberSearchQuery(RecordNumberKind kind);
// Whether the text is a whole number of the kind as numbering writes it: its letters
// and its digits ("HY000123", "HY1000000"); anything else is at most a part of one.
bool IsWholeNumber(RecordNumberKind kind, const QString &text);
// A search in `query` by what the clerk typed, to be run with ContainsPattern(typed):
// a whole number is matched exactly on the key `column`, through its index; any other
// text, a part of a number, is matched as contained in the query's own columns.
SearchQuery NumberLookUp(SearchQuery query, RecordNumberKind kind, const QString &column, const QString &typed);
// The number that follows a number already known. Reads nothing.
QString IncrementRecordNumber(RecordNumberKind kind, const QString &number);
// What a number box preset with the kind's letters holds after a barcode scanner (or
// the clerk) typed the whole number behind them: "HYHY000002" is HY000002. Any other
// text is given back as it is.
QString WithoutPresetLetters(RecordNumberKind kind, const QString &text);
