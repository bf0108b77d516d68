#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <QTableView>

// The texts of a grid's column, row by row.
inline QStringList GridColumn(const QTableView *grid, int column)
{
    QStringList texts;
    const QAbstractItemModel *model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

// The headings of the columns a grid shows, left to right.
inline QStringList GridHeadings(const QTableView *grid)
{
    QStringList headings;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (!grid->isColumnHidden(column))
            headings.append(grid->model()->headerData(column, Qt::Horizontal).toString());
    }
    return headings;
}
