#pragma once

#include <QList>

class QTableView;

// The rental windows lay their grids out by position: the given columns 1000 twips
// wide, or wider where the heading or the values in view need it (record numbers and
// dates stay whole), the hidden ones hidden, every other one shown at its default
// width.
void LayOutGrid(QTableView *grid, const QList<int> &wide, const QList<int> &hidden = {});
