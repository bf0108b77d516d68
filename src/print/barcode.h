#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

class QPainter;

// A bar of a symbol, in whole modules from the symbol's left edge.
struct Bar
{
    int start = 0;
    int width = 0;
};

// A Code 128 symbol as its bars, in modules: the symbol `modules` wide with the quiet
// zone of ten modules on each side that a scanner needs.
struct Barcode
{
    QVector<Bar> bars;
    int modules = 0;
    QString error; // the encoder's reason when nothing could be encoded
    bool isValid() const { return error.isEmpty() && modules > 0; }
};

Barcode EncodeCode128(const QString &text);

// Paints the bars black from the symbol's top left corner (its quiet zone included),
// each module `module` wide and every bar `height` tall.
void PaintBarcode(QPainter &painter, const QPointF &topLeft, double module, double height, const Barcode &barcode);
