#pragma once

#include <initializer_list>

class QTableView;

// The rental windows lay their grids out by position: the given columns 1000 twips
// wide, the hidden ones hidden, every other one shown at its default width.
void LayOutGrid(QTableView *grid, std::initializer_list<int> wide, std::initializer_list<int> hidden = {});
