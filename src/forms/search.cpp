/*
 * Runs a search into a QueryResult and tells the clerk how it ended. The rows and their count are
 * built from the same query and pattern, so that the number reported belongs to the rows opened.
 */
#include "search.h"

#include "messagebox.h"
#include "queryresult.h"

#include <QLabel>

QString FoundText(int rows)
{
    return QStringLiteral("共找到 ") + QString::number(rows) + QStringLiteral(" 条记录");
}

void ReserveCountWidth(QLabel *label)
{
    // Measured with the label's font at this moment, so a font set later needs another call.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(FoundText(99999999)));
}

int Search(QWidget *window, QueryResult &result, const SearchQuery &query, const QString &pattern,
           const SearchReport &report)
{
    result.open(BuildSearch(result.database(), query, pattern), BuildCount(result.database(), query, pattern));
    const int rows = result.count();
    ReportFound(window, rows, report);
    return rows;
}

void ReportFound(QWidget *window, int rows, const SearchReport &report)
{
    if (rows == 0)
        MessageBox::show(window, report.noHitIcon, report.noHitTitle, report.noHitMessage);
    if (report.countLabel && (rows > 0 || report.countOnNoHit))
        report.countLabel->setText(FoundText(rows));
}
