/*
 * Takes exported files apart so that a test can compare their content. A workbook's members are
 * unzipped with minizip and walked by an XML stream reader, first the styles and then the sheet; a
 * damaged archive or malformed XML ends in an exception, not a half-filled sheet. CSV text goes
 * through a character-by-character parser, and a separate step turns a field into what a
 * spreadsheet would display.
 */
#include "sheetfiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <stdexcept>
#include <unzip.h>

QStringList Texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

QStringList FolderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gaps close up: a row storing only A and C yields two values, so an index in the list is not a
// column number.
QStringList Sheet::rowValues(int row) const
{
    QStringList values;
    for (const SheetCell &cell : rows.value(row))
        values.append(cell.value);
    return values;
}

// Both ends are included; value() supplies an empty cell where a row or column is missing, without
// adding it to the map.
QStringList Sheet::columnValues(int column, int first, int last) const
{
    QStringList values;
    for (int row = first; row <= last; ++row)
        values.append(rows.value(row).value(column).value);
    return values;
}

QByteArray ReadZipMember(const QString &archive, const QString &member, bool *ok)
{
    *ok = false;
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip)
        return {};
    QByteArray content;
    if (unzLocateFile(zip, member.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int read;
        // A read of 0 is the end of the member, a negative one an error. The checksum is reported
        // only on closing, so ok needs both, and content may be partial while ok is false.
        while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            content.append(buffer, read);
        *ok = unzCloseCurrentFile(zip) == UNZ_OK && read == 0;
    }
    unzClose(zip);
    return content;
}

namespace {

QByteArray member(const QString &path, const QString &name)
{
    bool ok = false;
    const QByteArray content = ReadZipMember(path, name, &ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("no sound %1 in %2").arg(name, path).toStdString());
    return content;
}

// "C12" -> row 11, column 2.
void position(const QString &reference, int *row, int *column)
{
    // Letters count in base 26 with A as 1: AB12 gives 1, then 1 * 26 + 2 = 28, less 1 is column
    // 27, and row 11. Capitals are expected.
    int letters = 0;
    *column = 0;
    while (letters < reference.size() && reference.at(letters).isLetter())
        *column = *column * 26 + (reference.at(letters++).unicode() - 'A' + 1);
    *column -= 1;
    *row = reference.mid(letters).toInt() - 1;
}

}

Sheet ReadXlsx(const QString &path)
{
    Sheet sheet;
    QXmlStreamReader styles(member(path, QStringLiteral("xl/styles.xml")));
    // The styles part need not list built-in formats, so id 0 is seeded here; another unlisted id
    // is reported as "builtin".
    QMap<int, QString> formats{{0, QStringLiteral("General")}};
    bool inCellXfs = false;
    while (!styles.atEnd()) {
        styles.readNext();
        if (styles.isStartElement() && styles.name() == QStringLiteral("numFmt"))
            formats.insert(styles.attributes().value(QStringLiteral("numFmtId")).toInt(),
                           styles.attributes().value(QStringLiteral("formatCode")).toString());
        // cellStyleXfs holds xf elements too; counting those would shift the indexes that cells
        // refer to.
        if (styles.name() == QStringLiteral("cellXfs"))
            inCellXfs = styles.isStartElement();
        if (inCellXfs && styles.isStartElement() && styles.name() == QStringLiteral("xf"))
            sheet.styleFormats.append(formats.value(styles.attributes().value(QStringLiteral("numFmtId")).toInt(),
                                                    QStringLiteral("builtin")));
    }
    // A parse error also makes atEnd() true, so the loop may have stopped early.
    if (styles.hasError())
        throw std::runtime_error(styles.errorString().toStdString());

    QXmlStreamReader xml(member(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    // Set only between a cell's start and end tags, so that a v or t elsewhere is ignored.
    SheetCell *cell = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("c")) {
            int row = 0;
            int column = 0;
            position(xml.attributes().value(QStringLiteral("r")).toString(), &row, &column);
            cell = &sheet.rows[row][column];
            cell->type = xml.attributes().value(QStringLiteral("t")).toString();
            cell->style = xml.attributes().value(QStringLiteral("s")).toInt();
        } else if (xml.isStartElement() && cell && (xml.name() == QStringLiteral("v") || xml.name() == QStringLiteral("t"))) {
            cell->value = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QStringLiteral("c")) {
            cell = nullptr;
        } else if (xml.isStartElement() && xml.name() == QStringLiteral("row")) {
            // Subscripting alone creates the entry, so a row without cells still appears in the
            // map.
            sheet.rows[xml.attributes().value(QStringLiteral("r")).toInt() - 1];
        }
    }
    if (xml.hasError())
        throw std::runtime_error(xml.errorString().toStdString());
    return sheet;
}

QVector<QStringList> ParseCsv(const QString &text)
{
    QVector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    // Tells an empty line from a record with one empty field: a line of just two quotes gives one
    // empty field, a bare line end a record with no fields.
    bool any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            record.append(field);
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            record.append(field);
            records.append(any || !field.isEmpty() ? record : QStringList());
            record.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // Text without a final line end still yields its last record; a final line end adds none.
    if (any || !field.isEmpty()) {
        record.append(field);
        records.append(record);
    }
    return records;
}

// The order of the tests matters: ="0012" must be matched as text before the check on its leading
// equals sign. The number pattern takes no sign, so -5 is marked as a formula. Numbers keep 15
// significant digits.
QString AsASpreadsheetShows(const QString &field)
{
    static const QRegularExpression textFormula(QStringLiteral("^=\"((?:[^\"]|\"\")*)\"$"));
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    const QRegularExpressionMatch formula = textFormula.match(field);
    if (formula.hasMatch())
        return formula.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (number.match(field).hasMatch())
        return QString::number(field.toDouble(), 'g', 15);
    if (!field.isEmpty() && QStringLiteral("=+-@").contains(field.at(0)))
        return QStringLiteral("公式:") + field;
    return field;
}
