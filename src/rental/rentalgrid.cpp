/*
 * Resets a grid that is used for several results, then applies widths and hiding by column
 * position; the grid must already have its model.
 */
#include "rentalgrid.h"

#include "datagrid.h"

#include <QAbstractItemModel>
#include <QTableView>

void LayOutGrid(QTableView *grid, const QList<int> &wide, const QList<int> &hidden)
{
    // The same grid showed another result before.
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        grid->setColumnHidden(column, false);
    for (int column : wide)
        SetColumnWidthTwips(grid, column, 1000, ColumnFit::HeadingAndValues);
    // Hiding comes last, so a column in both lists ends up hidden.
    for (int column : hidden)
        HideColumn(grid, column);
}
