#include "labelsheet.h"

#include "barcode.h"
#include "printfonts.h"
#include "printsettings.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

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

void PaintLabel(QPainter &painter, const QRectF &cell, const Label &label, const Barcode &barcode, double dotsPerMm)
{
    const QRectF inner = cell.adjusted(3 * dotsPerMm, 3 * dotsPerMm, -3 * dotsPerMm, -3 * dotsPerMm);
    // Two lines of text under the barcode, which takes the rest of the height.
    const double lineMm = inner.height() / dotsPerMm / 5;
    QFont font = PrintFont(qBound(6.0, lineMm * PointsPerMm / 1.5, 10.0));
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const double line = metrics.lineSpacing();
    const double barsHeight = qMax(inner.height() - 2 * line - dotsPerMm, inner.height() / 3);

    const double module = qMin(inner.width() / barcode.modules, WidestModuleMm * dotsPerMm);
    const double barsWidth = module * barcode.modules;
    PaintBarcode(painter, QRectF(inner.center().x() - barsWidth / 2, inner.top(), barsWidth, barsHeight), barcode);

    painter.setPen(Qt::black);
    const QRectF numberLine(inner.left(), inner.top() + barsHeight + dotsPerMm, inner.width(), line);
    painter.drawText(numberLine, Qt::AlignHCenter | Qt::AlignTop, label.number);
    const QRectF captionLine = numberLine.translated(0, line);
    painter.drawText(captionLine, Qt::AlignHCenter | Qt::AlignTop,
                     metrics.elidedText(label.caption.simplified(), Qt::ElideRight, inner.width()));
}

// One sheet's labels in the page's rectangle.
void PaintSheet(QPainter &painter, const QRectF &page, double dotsPerMm, const LabelGrid &grid,
                const QList<Label> &labels, const QList<Barcode> &barcodes, int first)
{
    const QSizeF cell(page.width() / grid.columns, page.height() / grid.rows);
    const int last = qMin(int(labels.size()), first + grid.columns * grid.rows);
    for (int i = first; i < last; ++i) {
        const int slot = i - first;
        const QPointF corner(page.left() + (slot % grid.columns) * cell.width(),
                             page.top() + (slot / grid.columns) * cell.height());
        PaintLabel(painter, QRectF(corner, cell), labels.at(i), barcodes.at(i), dotsPerMm);
    }
}

bool Encode(const LabelGrid &grid, const QList<Label> &labels, QList<Barcode> *barcodes, QString *error)
{
    if (!IsValidGrid(grid))
        return Fail(error, QStringLiteral("标签的行数或列数无效"));
    for (const Label &label : labels) {
        barcodes->append(EncodeCode128(label.number));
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
    if (!device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                          QPageLayout::Millimeter)))
        return Fail(error, QStringLiteral("打印机不支持A4纸"));

    QPainter painter;
    if (!painter.begin(&device))
        return Fail(error, QStringLiteral("无法开始打印"));
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const int perPage = grid.columns * grid.rows;
    for (int first = 0; first < labels.size(); first += perPage) {
        if (first > 0 && !device.newPage()) {
            painter.end();
            return Fail(error, QStringLiteral("无法开始新的一页"));
        }
        PaintSheet(painter, page, dotsPerMm, grid, labels, barcodes, first);
    }
    if (!painter.end())
        return Fail(error, QStringLiteral("打印未能完成"));
    return true;
}

QImage LabelSheetPicture(const LabelGrid &grid, const QList<Label> &labels, int dotsPerInch)
{
    QList<Barcode> barcodes;
    if (!Encode(grid, labels, &barcodes, nullptr))
        return {};
    const double dotsPerMm = dotsPerInch / 25.4;
    QImage image(qRound(210 * dotsPerMm), qRound(297 * dotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintSheet(painter, QRectF(QPointF(), image.size()), dotsPerMm, grid, labels, barcodes, 0);
    return image;
}
