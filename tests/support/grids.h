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
