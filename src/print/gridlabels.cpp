/*
 * Turns the rows selected in a grid into labels. Row numbers come from the grid's selection model
 * and the texts from the RowSource, so both must number their rows alike.
 */
#include "gridlabels.h"

#include "rowsource.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

void AllowSelectingRows(QTableView *grid)
{
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QList<Label> SelectedLabels(const QTableView *grid, const RowSource &rows, const QString &numberColumn,
                            const QString &captionColumn)
{
    QList<int> selected;
    for (const QModelIndex &index : grid->selectionModel()->selectedRows())
        selected.append(index.row());
    if (selected.isEmpty() && rows.currentRow() >= 0)
        selected.append(rows.currentRow());
    // The selection model promises no order of rows, and a clerk may pick them in any; sorting
    // restores the grid's order.
    std::sort(selected.begin(), selected.end());

    const int number = rows.columnIndex(numberColumn);
    const int caption = rows.columnIndex(captionColumn);
    QList<Label> labels;
    for (int row : std::as_const(selected))
        labels.append({RowSource::displayText(rows.valueAt(row, number)).trimmed(),
                       RowSource::displayText(rows.valueAt(row, caption)).trimmed()});
    return labels;
}
