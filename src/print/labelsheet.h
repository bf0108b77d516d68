#pragma once

#include <QImage>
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

// A4 label sheets of columns x rows labels of equal size, within the bounds of the
// label settings: labels big enough for a barcode that a scanner reads.
struct LabelGrid
{
    int columns = 3;
    int rows = 8;
};
bool IsValidGrid(const LabelGrid &grid);

// Paints the labels on as many sheets as they need, left to right and top to bottom.
// False when the grid is not valid, a number cannot be encoded or the device cannot be
// painted on; `error` then says why.
bool PaintLabelSheet(QPagedPaintDevice &device, const LabelGrid &grid, const QList<Label> &labels,
                     QString *error = nullptr);

// The first sheet as a picture at that resolution; a null image when the grid is not
// valid or a number cannot be encoded.
QImage LabelSheetPicture(const LabelGrid &grid, const QList<Label> &labels, int dotsPerInch);
