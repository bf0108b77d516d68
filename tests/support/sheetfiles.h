#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// Reading back what an export wrote, apart from the program's own code.

// Texts written as plain literals.
QStringList Texts(std::initializer_list<const char *> items);
// The names in a folder, hidden ones too, sorted.
QStringList FolderEntries(const QString &folder);
// A file's bytes; none when it cannot be read.
QByteArray FileBytes(const QString &path);

// One member of a zip archive, whole; ok is false when the archive or the member is
// missing or damaged.
QByteArray ReadZipMember(const QString &archive, const QString &member, bool *ok);

// A cell of an XLSX sheet as stored: its type attribute ("" for a number,
// "inlineStr", "s", ...), its value (the <v> or the inline text) and its style index.
struct SheetCell
{
    QString type;
    QString value;
    int style = 0;
};

struct Sheet
{
    // Rows and columns from 0 (A1 is row 0, column 0); cells not stored are absent.
    QMap<int, QMap<int, SheetCell>> rows;
    // The number format of each style index (cellXfs), "General" for none.
    QStringList styleFormats;

    QString formatOf(const SheetCell &cell) const { return styleFormats.value(cell.style); }
    // The values of a row's stored cells, left to right.
    QStringList rowValues(int row) const;
    // The values of a column from row `first` to row `last`, an absent cell empty.
    QStringList columnValues(int column, int first, int last) const;
};

// The first sheet of an XLSX file and its styles; fails the calling test by
// throwing when the file is not a sound XLSX.
Sheet ReadXlsx(const QString &path);

// The records of a CSV text (RFC 4180 quoting, CR LF or LF line ends).
QVector<QStringList> ParseCsv(const QString &text);

// What a spreadsheet shows of a CSV field it opens: the formula ="…" as its text, a
// plain number as the number (0012 as 12), a field starting = + - or @ as "公式:"
// and the field (it would be run), any other text as it is.
QString AsASpreadsheetShows(const QString &field);
