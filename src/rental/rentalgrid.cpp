#include "rentalgrid.h"

#include "datagrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

void LayOutGrid(QTableView *grid, const QList<int> &wide, const QList<int> &hidden)
{
    // The same grid showed another result before.
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        grid->setColumnHidden(column, false);
    // The view's measure, from the rows in view only: a long list is not read for it.
    grid->horizontalHeader()->setResizeContentsPrecision(0);
    const QAbstractItemView *view = grid;
    for (int column : wide) {
        SetColumnWidthTwips(grid, column, 1000);
        grid->setColumnWidth(column, std::max(grid->columnWidth(column), view->sizeHintForColumn(column)));
    }
    for (int column : hidden)
        HideColumn(grid, column);
}
