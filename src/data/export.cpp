#include "export.h"

#include "queryresult.h"
#include "savetarget.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <unzip.h>
#include <xlsxwriter.h>

ExportError::ExportError(const QString &description)
    : std::runtime_error(description.toStdString()), m_description(description)
{
}

namespace {

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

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
                              + m_temp.errorString() + QStringLiteral("）"));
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
                           + QStringLiteral("”时出错（") + reason + QStringLiteral("），可能是磁盘已满"));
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
    virtual void totals(const QVector<ExportTotal> &totals) = 0;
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

    void totals(const QVector<ExportTotal> &totals) override
    {
        end({});
        for (const ExportTotal &total : totals)
            end({field(total.label), field(RowSource::displayText(total.value.stored()))});
    }

    void check() override
    {
        if (!m_file.file().flush())
            throw m_file.failure(m_file.file().errorString());
    }

    void finish() override { check(); }

private:
    // A text that a spreadsheet would take for a formula stays text.
    static QString guarded(const QString &text)
    {
        static const QString formulaStarts = QStringLiteral("=+-@\t\r");
        return formulaStarts.contains(text.at(0)) ? QLatin1Char('\'') + text : text;
    }

    static QByteArray field(const QString &text)
    {
        QByteArray bytes = text.toUtf8();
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
            throw m_file.failure(m_file.file().errorString());
    }

    FileBeside &m_file;
};

// Through libxlsxwriter in its constant-memory mode: each row goes to a temporary
// file (in the target's folder, so that one disk holds the export) as it is written.
class XlsxWriter : public SheetWriter
{
public:
    XlsxWriter(FileBeside &file, const QString &sheetName) : m_file(file)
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
            checked(worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), std::max(width, 12),
                                         nullptr));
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
            case Kind::Number: number(column, cell.toDouble()); break;
            case Kind::Date:
                // The sheet's dates begin in 1900; earlier ones stay text.
                if (date.year() >= 1900) {
                    lxw_datetime value{date.year(), date.month(), date.day(), 0, 0, 0};
                    checked(worksheet_write_datetime(m_sheet, m_row, lxw_col_t(column), &value, m_date));
                } else {
                    text(column, cell.toString(), nullptr);
                }
                break;
            case Kind::Text: text(column, cell.toString(), nullptr); break;
            }
        }
        ++m_row;
    }

    void totals(const QVector<ExportTotal> &totals) override
    {
        ++m_row;
        ++m_blankRows;
        for (const ExportTotal &total : totals) {
            text(0, total.label, m_bold);
            number(1, total.value.yuan());
            ++m_row;
        }
    }

    void check() override
    {
        // The library does not check its writes to the temporary file.
        if (std::fflush(m_sheet->optimize_tmpfile) != 0 || std::ferror(m_sheet->optimize_tmpfile))
            throw m_file.failure(systemReason());
    }

    void finish() override
    {
        check();
        const lxw_error closed = workbook_close(m_workbook);
        m_workbook = nullptr;
        if (closed != LXW_NO_ERROR)
            throw m_file.failure(QString::fromUtf8(lxw_strerror(closed)));
        verify();
    }

private:
    void checked(lxw_error error) const
    {
        if (error != LXW_NO_ERROR)
            throw m_file.failure(QString::fromUtf8(lxw_strerror(error)));
    }

    void text(int column, const QString &value, lxw_format *format)
    {
        checked(worksheet_write_string(m_sheet, m_row, lxw_col_t(column), value.toUtf8().constData(), format));
    }

    void number(int column, double value)
    {
        checked(worksheet_write_number(m_sheet, m_row, lxw_col_t(column), value, nullptr));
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
    lxw_row_t m_row = 0;
    lxw_row_t m_blankRows = 0;
};

}

ExportOutcome ExportRows(const QueryResult &result, const ExportRequest &request, const ExportProgress &progress)
{
    FileBeside file(request.fileName);
    std::unique_ptr<SheetWriter> writer;
    if (request.format == ExportFormat::Csv)
        writer = std::make_unique<CsvWriter>(file);
    else
        writer = std::make_unique<XlsxWriter>(file, request.sheetName);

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
    if (!request.totals.isEmpty())
        writer->totals(request.totals);
    writer->finish();
    writer.reset();
    file.commit();
    return ExportOutcome::Written;
}
