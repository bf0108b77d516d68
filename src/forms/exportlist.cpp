/*
 * Takes a list window's grid and query result to a written file, from the file name through the
 * progress dialog to the closing message. ExportList gathers the name, format, columns and totals
 * into one request, then lets ExportRows do the reading and writing inside RunDbAction. Database
 * failures are thus told by RunDbAction, while an ExportError comes out of it and is told here.
 */
#include "exportlist.h"

#include "errorpolicy.h"
#include "filedialog.h"
#include "messagebox.h"
#include "queryresult.h"
#include "today.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressDialog>
#include <QTableView>
#include <algorithm>

namespace {

const QString Title = QStringLiteral("导出");
const QString XlsxFilter = QStringLiteral("XLSX 工作簿 (*.xlsx)");
const QString CsvFilter = QStringLiteral("CSV 文本，UTF-8 (*.csv)");

QString startName(const QString &title, const QString &period)
{
    // "收入统计2015年12月_20151231": the separator keeps the period apart from the day.
    const QString stem = period.isEmpty() ? title : title + period + QLatin1Char('_');
    return FileDialog::documentsFolder() + QLatin1Char('/') + stem + Today().toString(QStringLiteral("yyyyMMdd"))
        + QStringLiteral(".xlsx");
}

// The sheet's rows whose long texts were cut, the first ten by number.
QString cutRowsText(const QVector<int> &rows)
{
    // With 12 cut rows the first ten numbers are listed and "等 12 行" gives the full count; with
    // exactly ten, the list stands alone.
    if (rows.isEmpty())
        return {};
    constexpr int Named = 10;
    QStringList numbers;
    for (int i = 0; i < std::min<int>(Named, int(rows.size())); ++i)
        numbers.append(QString::number(rows.at(i)));
    QString named = QStringLiteral("第 ") + numbers.join(QStringLiteral("、")) + QStringLiteral(" 行");
    if (rows.size() > Named)
        named += QStringLiteral("等 %1 行").arg(rows.size());
    return QStringLiteral("\n表格中") + named
        + QStringLiteral("有超过 32767 个字符的文字，超出一个单元格能容纳的长度，已截断并以“…”结尾。");
}

QString progressText(int written, int total)
{
    return QStringLiteral("正在导出，已写入 %1 / %2 条记录……").arg(written).arg(total);
}

}

QVector<ExportColumn> VisibleColumns(const QTableView *grid)
{
    QVector<ExportColumn> columns;
    const QHeaderView *header = grid->horizontalHeader();
    // Walks the positions on screen and maps each to the model's column: if column 2 was dragged
    // to the front, visual 0 gives logical 2 and it is exported first.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns.append({logical, grid->model()->headerData(logical, Qt::Horizontal).toString()});
    }
    return columns;
}

bool ExportList(QWidget *window, const QString &title, const QTableView *grid, const QueryResult &result,
                const QVector<ExportTotal> &totals, const QString &period)
{
    // The model is tested here because VisibleColumns reads its headings without a check of its
    // own.
    if (!result.isOpen() || result.count() == 0 || !grid->model()) {
        MessageBox::information(window, Title, QStringLiteral("没有可导出的记录！"));
        return false;
    }
    QString filter;
    const QString name = FileDialog::getSaveFileNameAskingToReplace(
        window, Title, startName(title, period), XlsxFilter + QStringLiteral(";;") + CsvFilter, &filter);
    if (name.isEmpty())
        return false;

    ExportRequest request;
    request.fileName = name;
    // The name typed decides over the filter chosen.
    const QString suffix = QFileInfo(name).suffix().toLower();
    // "a.csv" gives CSV and "a.xlsx" gives XLSX whichever filter was chosen. Another ending, such
    // as "a.txt", follows the filter.
    const bool csv = suffix == QStringLiteral("csv") || (suffix != QStringLiteral("xlsx") && filter == CsvFilter);
    request.format = csv ? ExportFormat::Csv : ExportFormat::Xlsx;
    request.sheetName = title;
    request.columns = VisibleColumns(grid);
    request.totals = totals;

    // Application-modal: no other window writes to the database while the export reads it.
    QProgressDialog progress(progressText(0, result.count()), QStringLiteral("取消"), 0, result.count(), window);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowTitle(Title);
    progress.setWindowModality(Qt::ApplicationModal);
    // Shows without the usual delay. Closing and resetting at the maximum are off, because the
    // dialog must stay up until ExportRows returns, even when the last row has been counted.
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.show();

    ExportOutcome outcome = ExportOutcome::Stopped;
    int rows = 0;
    QVector<int> cutRows;
    const QString shownName = QDir::toNativeSeparators(name);
    try {
        const bool read = RunDbAction(window, OnFailure::Stay, [&] {
            outcome = ExportRows(result, request, [&progress, &rows](int written, int total) {
                rows = written;
                // The maximum grows with the count, so that more rows than first counted still fit
                // the bar.
                progress.setMaximum(std::max(total, written));
                progress.setValue(written);
                progress.setLabelText(progressText(written, total));
                // The export runs in this thread, so a click on 取消 arrives only when events are
                // processed; the flag is read right after. Returning false asks ExportRows to
                // stop.
                QCoreApplication::processEvents();
                return !progress.wasCanceled();
            }, &cutRows);
        });
        progress.close();
        // RunDbAction has already shown the error box, so no second message follows.
        if (!read)
            return false;
    } catch (const ExportError &error) {
        progress.close();
        MessageBox::critical(window, Title,
                             QStringLiteral("无法导出：") + error.description()
                                 + QStringLiteral("。\n没有写入文件“") + shownName + QStringLiteral("”。"));
        return false;
    }
    if (outcome == ExportOutcome::Stopped) {
        MessageBox::information(window, Title, QStringLiteral("导出已取消，没有写入文件。"));
        return false;
    }
    // Reached only after a finished export, so a cancelled or failed one leaves the proposed
    // folder as it was.
    FileDialog::rememberDocumentsFolder(name);
    // The count is filled in before the file name is joined on, so a "%1" within the name stays as
    // it is.
    MessageBox::information(window, Title,
                            QStringLiteral("已导出 %1 条记录到文件“").arg(rows) + shownName
                                + QStringLiteral("”。") + cutRowsText(cutRows));
    return true;
}

void OfferExportInMenu(QTableView *grid, QAbstractButton *exportButton)
{
    auto *item = new QAction(exportButton->text(), grid);
    item->setObjectName(QStringLiteral("MnuDaoChu"));
    // Going through click() keeps one path for both: while the button is disabled, the menu item
    // does nothing. The caption is copied once, so a later change of the button's text does not
    // reach the menu.
    QObject::connect(item, &QAction::triggered, exportButton, &QAbstractButton::click);
    grid->addAction(item);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}
