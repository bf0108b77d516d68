/*
 * Lays out labels, each a barcode above its number and caption, in a grid on A4 pages. Printing
 * and the picture share one path: Encode checks the grid and encodes all labels before anything is
 * drawn, PaintSheet divides a page into cells and PaintLabel fills one cell. Labels and barcodes
 * are parallel lists, read by the same index. Sizes are worked out in millimetres and turned into
 * device units through Units, whose dot size also keeps the bars on whole dots.
 */
#include "labelsheet.h"

#include "barcode.h"
#include "printfonts.h"
#include "printsettings.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace {

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

constexpr double PointsPerMm = 72 / 25.4;
// Widest module that still looks like a barcode; narrower ones are used on small labels.
constexpr double WidestModuleMm = 0.5;
// A label printer's resolution: a PDF file has none of its own, and is laid out for one.
constexpr double LabelPrinterDotsPerInch = 203;

// The device's units: per millimetre, and per dot of the printer that prints them.
struct Units
{
    double perMm;
    double perDot;
};

Units UnitsOf(const QPagedPaintDevice &device)
{
    const double perInch = device.logicalDpiX();
    const auto *printer = dynamic_cast<const QPrinter *>(&device);
    const bool native = printer && printer->outputFormat() == QPrinter::NativeFormat;
    // On a native printer one unit is one dot. For other output the dot is that of the assumed
    // label printer: at 1200 units per inch it is 1200 / 203, about 5.9 units.
    return {perInch / 25.4, native ? 1.0 : perInch / LabelPrinterDotsPerInch};
}

// The device units of the nearest whole printer dot.
double Snapped(double at, const Units &units)
{
    return std::round(at / units.perDot) * units.perDot;
}

void PaintLabel(QPainter &painter, const QRectF &cell, const Label &label, const Barcode &barcode, const Units &units)
{
    const double mm = units.perMm;
    const QRectF inner = cell.adjusted(3 * mm, 3 * mm, -3 * mm, -3 * mm);
    // Two lines of text under the barcode, which takes the rest of the height.
    const double lineMm = inner.height() / mm / 5;
    // A text line gets a fifth of the inner height, and the font is that height in points divided
    // by 1.5, held between 6 and 10. An inner height of 20 mm gives 4 mm lines and about 7.6
    // points; 30 mm would give 11.3 and is cut to 10.
    QFont font = PrintFont(qBound(6.0, lineMm * PointsPerMm / 1.5, 10.0));
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const double line = metrics.lineSpacing();
    const double barsHeight = qMax(inner.height() - 2 * line - mm, inner.height() / 3);

    // Every module the same whole number of printer dots, each bar starting on a dot:
    // modules of 2.4 dots print as 2 and 3 by turns, which a scanner cannot read.
    const double widest = qMin(inner.width() / barcode.modules, WidestModuleMm * mm);
    // Rounded down so that the symbol does not outgrow the width it was fitted to, but never below
    // one dot. At 203 dots per inch the widest module of 0.5 mm is 3.996 dots, so 3 are used.
    const double module = qMax(1.0, std::floor(widest / units.perDot)) * units.perDot;
    const double barsWidth = module * barcode.modules;
    PaintBarcode(painter, QPointF(Snapped(inner.center().x() - barsWidth / 2, units), inner.top()), module, barsHeight,
                 barcode);

    painter.setPen(Qt::black);
    const QRectF numberLine(inner.left(), inner.top() + barsHeight + mm, inner.width(), line);
    painter.drawText(numberLine, Qt::AlignHCenter | Qt::AlignTop, label.number);
    const QRectF captionLine = numberLine.translated(0, line);
    painter.drawText(captionLine, Qt::AlignHCenter | Qt::AlignTop,
                     metrics.elidedText(label.caption.simplified(), Qt::ElideRight, inner.width()));
}

// One sheet's labels in the page's rectangle.
void PaintSheet(QPainter &painter, const QRectF &page, const Units &units, const LabelGrid &grid,
                const QList<Label> &labels, const QList<Barcode> &barcodes, int first)
{
    const QSizeF cell(page.width() / grid.columns, page.height() / grid.rows);
    // The last sheet may be only partly filled.
    const int last = qMin(int(labels.size()), first + grid.columns * grid.rows);
    for (int i = first; i < last; ++i) {
        const int slot = i - first;
        // Slots run from left to right, then down: with 3 columns, slot 4 is column 1 of row 1,
        // both counted from 0.
        const QPointF corner(page.left() + (slot % grid.columns) * cell.width(),
                             page.top() + (slot / grid.columns) * cell.height());
        PaintLabel(painter, QRectF(corner, cell), labels.at(i), barcodes.at(i), units);
    }
}

bool Encode(const LabelGrid &grid, const QList<Label> &labels, QList<Barcode> *barcodes, QString *error)
{
    if (!IsValidGrid(grid))
        return Fail(error, QStringLiteral("标签的行数或列数无效"));
    for (const Label &label : labels) {
        barcodes->append(EncodeCode128(label.number));
        // One label that cannot be encoded refuses the whole job, with its number put before the
        // reason, so no sheet is printed with a label missing.
        if (!barcodes->last().isValid())
            return Fail(error, label.number + QStringLiteral("：") + barcodes->last().error);
    }
    return true;
}

}

bool IsValidGrid(const LabelGrid &grid)
{
    const IntegerSetting &columns = LabelColumnsSetting();
    const IntegerSetting &rows = LabelRowsSetting();
    return grid.columns >= columns.minimum && grid.columns <= columns.maximum && grid.rows >= rows.minimum
        && grid.rows <= rows.maximum;
}

bool PaintLabelSheet(QPagedPaintDevice &device, const LabelGrid &grid, const QList<Label> &labels, QString *error)
{
    QList<Barcode> barcodes;
    if (!Encode(grid, labels, &barcodes, error))
        return false;
    // The layout has to be set before the painter begins, as it decides the first page.
    if (!device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                          QPageLayout::Millimeter)))
        return Fail(error, QStringLiteral("打印机不支持A4纸"));

    QPainter painter;
    if (!painter.begin(&device))
        return Fail(error, QStringLiteral("无法开始打印"));
    const Units units = UnitsOf(device);
    // Taken from the layout the device now holds, in the same units per inch that UnitsOf uses.
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const int perPage = grid.columns * grid.rows;
    for (int first = 0; first < labels.size(); first += perPage) {
        // Beginning the painter opens the first page, so a new one is needed only from the second
        // sheet on: 50 labels at 24 a page start sheets at 0, 24 and 48.
        if (first > 0 && !device.newPage()) {
            painter.end();
            return Fail(error, QStringLiteral("无法开始新的一页"));
        }
        PaintSheet(painter, page, units, grid, labels, barcodes, first);
    }
    if (!painter.end())
        return Fail(error, QStringLiteral("打印未能完成"));
    return true;
}

QImage LabelSheetPicture(const LabelGrid &grid, const QList<Label> &labels, int dotsPerInch)
{
    QList<Barcode> barcodes;
    // The reason is dropped here; the caller sees only a null image.
    if (!Encode(grid, labels, &barcodes, nullptr))
        return {};
    const double dotsPerMm = dotsPerInch / 25.4;
    QImage image(qRound(210 * dotsPerMm), qRound(297 * dotsPerMm), QImage::Format_RGB32);
    // Must be set before painting: the font is sized in points, and the image's resolution turns
    // these into pixels.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    // Draws the first sheet only; labels beyond one page are encoded but not shown. One pixel
    // counts as one printer dot, so the bars fall on whole pixels.
    PaintSheet(painter, QRectF(QPointF(), image.size()), {dotsPerMm, 1}, grid, labels, barcodes, 0);
    return image;
}
