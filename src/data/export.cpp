#include "export.h"

#include "queryresult.h"
#include "reasons.h"
#include "savetarget.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>
#include <unzip.h>
#include <xlsxwriter.h>

ExportError::ExportError(const QString &description)
    : std::runtime_error(description.toStdString()), m_description(description)
{
}

namespace {

// Why a system call failed, in Chinese; with the system's own words where there is no
// Chinese for them.
QString reasonOf(const QString &systemWords)
{
    const QString reason = ChineseSystemReason(systemWords);
    if (reason == ChineseSystemReason(0)) // none of the reasons a counter meets
        return reason + QStringLiteral("：") + systemWords;
    return reason;
}

QString systemReason()
{
    return reasonOf(SystemWords());
}

// The schema's money columns (REAL yuan), under the names every list keeps them.
bool IsMoneyColumn(const QString &name)
{
    static const QStringList money{QStringLiteral("价格"),     QStringLiteral("每日租金"), QStringLiteral("注册费用"),
                                   QStringLiteral("帐户余额"), QStringLiteral("交纳租金"), QStringLiteral("注册会费"),
                                   QStringLiteral("交纳会费")};
    return money.contains(name);
}

// A NUL would end the text where the sheet library reads it, and no reader expects one
// raw in a CSV file: it stands as U+FFFD.
QString WithoutNul(const QString &text)
{
    if (!text.contains(QChar::Null))
        return text;
    QString kept = text;
    kept.replace(QChar::Null, QChar::ReplacementCharacter);
    return kept;
}

// A total as it stands under the list: its label in the first column, its amount in
// `position`.
struct PlacedTotal
{
    QString label;
    Money value;
    int position;
};

// The file being written, beside the chosen name; it takes that name at commit and
// is removed when it never gets there.
class FileBeside
{
public:
    explicit FileBeside(const QString &target) : m_target(target)
    {
        const QString refusal = SaveTargetRefusal(target);
        if (!refusal.isEmpty())
            throw ExportError(refusal);
        const QFileInfo info(target);
        const QString folder = QDir::toNativeSeparators(info.absolutePath());
        if (info.isDir())
            throw ExportError(QStringLiteral("“") + QDir::toNativeSeparators(target)
                              + QStringLiteral("”是一个文件夹，不能作为导出文件"));
        const QFileInfo parent(info.absolutePath());
        if (!parent.exists())
            throw ExportError(QStringLiteral("文件夹“") + folder + QStringLiteral("”不存在"));
        if (!parent.isDir())
            throw ExportError(QStringLiteral("“") + folder + QStringLiteral("”不是文件夹"));
        m_temp.setFileTemplate(info.absolutePath() + QStringLiteral("/.导出-XXXXXX"));
        if (!m_temp.open())
            throw ExportError(QStringLiteral("无法在文件夹“") + folder + QStringLiteral("”中写入文件（")
                              + reasonOf(m_temp.errorString()) + QStringLiteral("）"));
    }

    QFile &file() { return m_temp; }
    QString path() const { return m_temp.fileName(); }

    // On disk, then under the chosen name (replacing a file the clerk agreed to replace).
    void commit()
    {
        m_temp.close();
        QFile written(path());
        if (!written.open(QIODevice::ReadOnly) || ::fsync(written.handle()) != 0)
            throw failure(systemReason());
        written.close();
        // The file keeps the mode it was made with: its owner's only, less what the
        // umask takes away. A list of members is nobody else's to read.
        if (std::rename(QFile::encodeName(path()).constData(), QFile::encodeName(m_target).constData()) != 0)
            throw ExportError(QStringLiteral("无法保存为文件“") + QDir::toNativeSeparators(m_target)
                              + QStringLiteral("”（") + systemReason() + QStringLiteral("）"));
        m_temp.setAutoRemove(false);
    }

    ExportError failure(const QString &reason) const
    {
        return ExportError(QStringLiteral("写入文件“") + QDir::toNativeSeparators(m_target)
                           + QStringLiteral("”时出错（") + reason + QStringLiteral("）"));
    }

private:
    QString m_target;
    QTemporaryFile m_temp;
};

enum class Kind { Empty, Number, Date, Text };

Kind kindOf(const QVariant &value, QDate *date)
{
    if (value.isNull())
        return Kind::Empty;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: return Kind::Number;
    default: break;
    }
    const QString text = value.toString();
    if (text.isEmpty())
        return Kind::Empty;
    if (text.size() == 10) {
        *date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (date->isValid())
            return Kind::Date;
    }
    return Kind::Text;
}

class SheetWriter
{
public:
    virtual ~SheetWriter() = default;
    virtual void heading(const QStringList &headings) = 0;
    virtual void row(const QVector<QVariant> &cells) = 0;
    // One empty line, then a line per total.
    virtual void totals(const QVector<PlacedTotal> &totals) = 0;
    // After each chunk: a write that failed is reported now, not at the end.
    virtual void check() = 0;
    virtual void finish() = 0;
};

// RFC 4180: fields with a comma, quote or line break quoted, quotes doubled, CR LF.
class CsvWriter : public SheetWriter
{
public:
    explicit CsvWriter(FileBeside &file) : m_file(file) { write(QByteArrayLiteral("\xEF\xBB\xBF")); }

    void heading(const QStringList &headings) override
    {
        QByteArrayList line;
        for (const QString &text : headings)
            line.append(field(text));
        end(line);
    }

    void row(const QVector<QVariant> &cells) override
    {
        QByteArrayList line;
        for (const QVariant &cell : cells) {
            QDate date;
            switch (kindOf(cell, &date)) {
            case Kind::Empty: line.append(QByteArray()); break;
            case Kind::Number: line.append(field(RowSource::displayText(cell))); break;
            case Kind::Date: line.append(field(cell.toString())); break;
            case Kind::Text: line.append(field(guarded(cell.toString()))); break;
            }
        }
        end(line);
    }

    void totals(const QVector<PlacedTotal> &totals) override
    {
        end({});
        for (const PlacedTotal &total : totals) {
            QByteArrayList line(total.position + 1);
            line[0] = field(total.label);
            line[total.position] = field(RowSource::displayText(total.value.stored()));
            end(line);
        }
    }

    void check() override
    {
        if (!m_file.file().flush())
            throw m_file.failure(systemReason());
    }

    void finish() override { check(); }

private:
    // A text that a spreadsheet would take for a formula stays text; so does a number
    // with a leading zero (a telephone, "0012"), which it would read as 12: as the
    // formula ="0012", which gives the text itself.
    static QString guarded(const QString &text)
    {
        static const QString formulaStarts = QStringLiteral("=+-@\t\r");
        if (formulaStarts.contains(text.at(0)))
            return QLatin1Char('\'') + text;
        if (text.size() > 1 && text.at(0) == QLatin1Char('0')
            && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return QStringLiteral("=\"") + text + QLatin1Char('"');
        return text;
    }

    static QByteArray field(const QString &text)
    {
        QByteArray bytes = WithoutNul(text).toUtf8();
        if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\r') || bytes.contains('\n')) {
            bytes.replace('"', QByteArrayLiteral("\"\""));
            bytes = '"' + bytes + '"';
        }
        return bytes;
    }

    void end(const QByteArrayList &line) { write(line.join(',') + QByteArrayLiteral("\r\n")); }

    void write(const QByteArray &bytes)
    {
        if (m_file.file().write(bytes) != bytes.size())
            throw m_file.failure(systemReason());
    }

    FileBeside &m_file;
};

// Through libxlsxwriter in its constant-memory mode: each row goes to a temporary
// file (in the target's folder, so that one disk holds the export) as it is written.
class XlsxWriter : public SheetWriter
{
public:
    XlsxWriter(FileBeside &file, const QString &sheetName, const QVector<bool> &moneyColumns)
        : m_file(file), m_moneyColumns(moneyColumns)
    {
        m_file.file().close();
        const QByteArray folder = QFile::encodeName(QFileInfo(file.path()).absolutePath());
        m_tmpdir = folder;
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tmpdir.data();
        m_workbook = workbook_new_opt(QFile::encodeName(file.path()).constData(), &options);
        if (!m_workbook)
            throw m_file.failure(systemReason());
        const QByteArray name = sheetName.toUtf8();
        const bool named = !name.isEmpty() && workbook_validate_sheet_name(m_workbook, name.constData()) == LXW_NO_ERROR;
        m_sheet = workbook_add_worksheet(m_workbook, named ? name.constData() : nullptr);
        if (!m_sheet || !m_sheet->optimize_tmpfile)
            throw m_file.failure(systemReason());
        m_bold = workbook_add_format(m_workbook);
        format_set_bold(m_bold);
        m_date = workbook_add_format(m_workbook);
        format_set_num_format(m_date, "yyyy-mm-dd");
        m_money = workbook_add_format(m_workbook);
        format_set_num_format(m_money, "0.00");
    }

    ~XlsxWriter() override
    {
        if (!m_workbook)
            return;
        // A workbook given up is freed without its rows' temporary file: close that here,
        // or the disk space stays taken while the program runs.
        if (m_sheet && m_sheet->optimize_tmpfile) {
            std::fclose(m_sheet->optimize_tmpfile);
            m_sheet->optimize_tmpfile = nullptr;
            m_sheet->file = nullptr;
        }
        lxw_workbook_free(m_workbook);
    }

    void heading(const QStringList &headings) override
    {
        for (int column = 0; column < headings.size(); ++column) {
            text(column, headings.at(column), m_bold);
            // Wide enough for the heading and a date; Chinese characters take two places.
            int width = 2;
            for (const QChar c : headings.at(column))
                width += c.unicode() < 0x80 ? 1 : 2;
            checked([&] {
                return worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), std::max(width, 12),
                                            nullptr);
            });
        }
        worksheet_freeze_panes(m_sheet, 1, 0);
        ++m_row;
    }

    void row(const QVector<QVariant> &cells) override
    {
        for (int column = 0; column < cells.size(); ++column) {
            const QVariant &cell = cells.at(column);
            QDate date;
            switch (kindOf(cell, &date)) {
            case Kind::Empty: break;
            case Kind::Number: number(column, cell.toDouble(), m_moneyColumns.value(column) ? m_money : nullptr); break;
            case Kind::Date:
                // The sheet's dates begin in 1900; earlier ones stay text.
                if (date.year() >= 1900) {
                    lxw_datetime value{date.year(), date.month(), date.day(), 0, 0, 0};
                    checked([&] { return worksheet_write_datetime(m_sheet, m_row, lxw_col_t(column), &value, m_date); });
                } else {
                    text(column, cell.toString(), nullptr);
                }
                break;
            case Kind::Text: text(column, cell.toString(), nullptr); break;
            }
        }
        ++m_row;
    }

    void totals(const QVector<PlacedTotal> &totals) override
    {
        ++m_row;
        ++m_blankRows;
        for (const PlacedTotal &total : totals) {
            text(0, total.label, m_bold);
            number(total.position, total.value.yuan(), m_money);
            ++m_row;
        }
    }

    QVector<int> cutRows() const { return m_cutRows; }

    void check() override
    {
        // The library does not check its writes to the temporary file.
        if (std::fflush(m_sheet->optimize_tmpfile) != 0 || std::ferror(m_sheet->optimize_tmpfile))
            throw m_file.failure(systemReason());
    }

    void finish() override
    {
        check();
        lxw_workbook *workbook = m_workbook;
        m_workbook = nullptr;
        checked([workbook] { return workbook_close(workbook); });
        verify();
    }

private:
    // The library's failures of a write or a close are its calls' failures: their reason
    // is the system's, when it gave one.
    void checked(const std::function<lxw_error()> &call) const
    {
        errno = 0;
        const lxw_error error = call();
        if (error == LXW_NO_ERROR)
            return;
        if (error == LXW_ERROR_MEMORY_MALLOC_FAILED)
            throw m_file.failure(QStringLiteral("内存不足"));
        if (errno != 0)
            throw m_file.failure(systemReason());
        throw m_file.failure(QStringLiteral("表格库报错：") + QString::fromUtf8(lxw_strerror(error)));
    }

    // A cell holds at most 32 767 characters (UTF-16, as the sheet programs count): a
    // longer text is cut to leave room for "…", never inside a surrogate pair.
    void text(int column, const QString &value, lxw_format *format)
    {
        constexpr qsizetype CellLimit = 32767;
        QString kept = WithoutNul(value);
        if (kept.size() > CellLimit) {
            qsizetype cut = CellLimit - 1;
            if (kept.at(cut - 1).isHighSurrogate())
                --cut;
            kept = kept.left(cut) + QChar(0x2026);
            if (m_cutRows.isEmpty() || m_cutRows.last() != int(m_row) + 1)
                m_cutRows.append(int(m_row) + 1);
        }
        const QByteArray bytes = kept.toUtf8();
        checked([&] { return worksheet_write_string(m_sheet, m_row, lxw_col_t(column), bytes.constData(), format); });
    }

    void number(int column, double value, lxw_format *format)
    {
        checked([&] { return worksheet_write_number(m_sheet, m_row, lxw_col_t(column), value, format); });
    }

    // The library does not check its writes of the parts it assembles at the close
    // either: the sheet is read back from the archive, its checksum and every row.
    void verify() const
    {
        const QString damaged = QStringLiteral("文件写入不完整");
        unzFile zip = unzOpen64(QFile::encodeName(m_file.path()).constData());
        if (!zip)
            throw m_file.failure(damaged);
        const std::unique_ptr<void, int (*)(unzFile)> closer(zip, unzClose);
        if (unzLocateFile(zip, "xl/worksheets/sheet1.xml", 1) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
            throw m_file.failure(damaged);
        static const QByteArray rowEnd = QByteArrayLiteral("</row>");
        static const QByteArray sheetEnd = QByteArrayLiteral("</worksheet>");
        lxw_row_t rows = 0;
        QByteArray carry; // too short to hold a whole row end: nothing is counted twice
        QByteArray last;
        char buffer[65536];
        int read;
        while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
            const QByteArray piece(buffer, read);
            const QByteArray window = carry + piece;
            for (qsizetype at = window.indexOf(rowEnd); at >= 0; at = window.indexOf(rowEnd, at + rowEnd.size()))
                ++rows;
            carry = window.right(rowEnd.size() - 1);
            last = QByteArray(last + piece).right(sheetEnd.size());
        }
        if (unzCloseCurrentFile(zip) != UNZ_OK || read < 0 || last != sheetEnd || rows != m_row - m_blankRows)
            throw m_file.failure(damaged);
    }

    FileBeside &m_file;
    QByteArray m_tmpdir;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_money = nullptr;
    QVector<bool> m_moneyColumns;
    QVector<int> m_cutRows;
    lxw_row_t m_row = 0;
    lxw_row_t m_blankRows = 0;
};

}

ExportOutcome ExportRows(const QueryResult &result, const ExportRequest &request, const ExportProgress &progress,
                         QVector<int> *cutRows)
{
    const QStringList names = result.columns();
    QVector<bool> moneyColumns;
    for (const ExportColumn &column : request.columns)
        moneyColumns.append(IsMoneyColumn(names.value(column.column)));
    QVector<PlacedTotal> totals;
    for (const ExportTotal &total : request.totals) {
        int position = int(request.columns.size());
        for (int i = 1; i < request.columns.size(); ++i) {
            if (!total.column.isEmpty() && names.value(request.columns.at(i).column) == total.column)
                position = i;
        }
        totals.append({total.label, total.value, position});
    }

    FileBeside file(request.fileName);
    std::unique_ptr<SheetWriter> writer;
    XlsxWriter *xlsx = nullptr;
    if (request.format == ExportFormat::Csv) {
        writer = std::make_unique<CsvWriter>(file);
    } else {
        auto sheet = std::make_unique<XlsxWriter>(file, request.sheetName, moneyColumns);
        xlsx = sheet.get();
        writer = std::move(sheet);
    }

    QStringList headings;
    for (const ExportColumn &column : request.columns)
        headings.append(column.heading);
    writer->heading(headings);

    const int total = result.count();
    int written = 0;
    bool stopped = false;
    result.readInChunks([&](const QueryResult::Chunk &rows) {
        QVector<QVariant> cells(request.columns.size());
        for (const QVector<QVariant> &row : rows) {
            for (int i = 0; i < request.columns.size(); ++i)
                cells[i] = row.value(request.columns.at(i).column);
            writer->row(cells);
        }
        writer->check();
        written += int(rows.size());
        stopped = progress && !progress(written, total);
        return !stopped;
    });
    if (stopped)
        return ExportOutcome::Stopped;
    if (!totals.isEmpty())
        writer->totals(totals);
    writer->finish();
    if (cutRows)
        *cutRows = xlsx ? xlsx->cutRows() : QVector<int>();
    writer.reset();
    file.commit();
    return ExportOutcome::Written;
}
