#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

// A Code 128 symbol as its bars, in modules: a bar from x to x + width, the symbol
// `modules` wide with its quiet zones.
struct Barcode
{
    QVector<QRectF> bars; // y and height are 0 and 1: the bars fill the height they get
    double modules = 0;
    QString error;        // the encoder's reason when nothing could be encoded
    bool isValid() const { return error.isEmpty() && modules > 0; }
};

Barcode EncodeCode128(const QString &text);

// Paints the bars black into the rectangle, the modules stretched across its width.
void PaintBarcode(QPainter &painter, const QRectF &target, const Barcode &barcode);
