#pragma once

#include <QList>
#include <QString>

class QPagedPaintDevice;

// One label: the number as a Code 128 barcode, the number and a caption (the title
// or the member's name) written under it.
struct Label
{
    QString number;
    QString caption;
};

// A4 label sheets of columns x rows labels of equal size.
struct LabelGrid
{
    int columns = 3;
    int rows = 8;
};

// Grids a label sheet can have: at least one label, and labels big enough for a
// barcode that a scanner reads.
constexpr int MaxLabelColumns = 5;
constexpr int MaxLabelRows = 13;
bool IsValidGrid(const LabelGrid &grid);

// Paints the labels on as many sheets as they need, left to right and top to bottom.
// False when the grid is not valid, a number cannot be encoded or the device cannot be
// painted on; `error` then says why.
bool PaintLabelSheet(QPagedPaintDevice &device, const LabelGrid &grid, const QList<Label> &labels,
                     QString *error = nullptr);
