#pragma once

#include "money.h"

#include <QString>
#include <QVector>
#include <functional>
#include <stdexcept>

class QueryResult;

// Writing a list to a spreadsheet file: XLSX, or CSV in UTF-8 with a byte-order mark
// so that a spreadsheet opens the Chinese correctly.
enum class ExportFormat { Xlsx, Csv };

struct ExportColumn
{
    int column;      // position in the result
    QString heading; // as the grid shows it
};

// A line under the rows, such as a total of the statistics: its label in the first
// column and its amount under the result column it sums (by name), or right of the
// list when it sums no single exported column.
struct ExportTotal
{
    QString label;
    Money value;
    QString column;
};

struct ExportRequest
{
    QString fileName;
    ExportFormat format = ExportFormat::Xlsx;
    QString sheetName; // the sheet of an XLSX file
    QVector<ExportColumn> columns;
    QVector<ExportTotal> totals;
};

// A file that could not be written, told for the clerk.
class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString &description);
    const QString &description() const { return m_description; }

private:
    QString m_description;
};

// Called after each chunk with the rows written so far; false stops the export.
using ExportProgress = std::function<bool(int written, int total)>;

enum class ExportOutcome { Written, Stopped };

// Writes the heading row, every row of the result and the totals under them, reading
// the result a chunk at a time. Numbers are written as numbers (money to two decimals
// in an XLSX), "yyyy-mm-dd" texts as dates, empty values as empty cells. A text longer
// than an XLSX cell holds (32 767 characters) is cut there, ending in "…"; `cutRows`
// gets the sheet's row numbers of such rows (the heading is row 1). A NUL in a text
// is written as U+FFFD. The file is written beside the chosen name and
// takes that name only when it is complete: a stopped or failed export leaves no file
// of that name, and an existing one as it was. The file is its owner's only (0600,
// less what the umask takes away). A name the program may not write
// (SaveTargetRefusal) is refused before anything is written. Throws ExportError for
// the file and DbError for the rows.
ExportOutcome ExportRows(const QueryResult &result, const ExportRequest &request,
                         const ExportProgress &progress = {}, QVector<int> *cutRows = nullptr);
