#pragma once

#include "labelsheet.h"

#include <QList>
#include <QString>

class QTableView;
class RowSource;

// A query window's grid lets the clerk select several rows for a label sheet; a
// click still makes one row current and selected, as before.
void AllowSelectingRows(QTableView *grid);

// A label for each selected row of the grid, in the grid's order: the number column
// and the caption column of that row. The current row alone when nothing is
// selected; none when there is no current row either.
QList<Label> SelectedLabels(const QTableView *grid, const RowSource &rows, const QString &numberColumn,
                            const QString &captionColumn);
