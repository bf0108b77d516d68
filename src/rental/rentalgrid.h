#pragma once

#include <QList>

class QTableView;

// The rental windows lay their grids out by position: the given columns 1000 twips
// wide, or wider where the values shown need it (the widths were measured for smaller
// fonts than the Chinese ones here), the hidden ones hidden, every other one shown at
// its default width.
void LayOutGrid(QTableView *grid, const QList<int> &wide, const QList<int> &hidden = {});
