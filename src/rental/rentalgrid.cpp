#include "rentalgrid.h"

#include "datagrid.h"

#include <QAbstractItemModel>
#include <QTableView>

void LayOutGrid(QTableView *grid, std::initializer_list<int> wide, std::initializer_list<int> hidden)
{
    // The same grid showed another result before.
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        grid->setColumnHidden(column, false);
    for (int column : wide)
        SetColumnWidthTwips(grid, column, 1000);
    for (int column : hidden)
        HideColumn(grid, column);
}
