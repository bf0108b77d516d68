/*
 * Encodes text with the Zint library and reduces its vector drawing to bars counted in whole
 * modules, which PaintBarcode scales to the size its caller chooses. Keeping modules rather than
 * lengths lets the caller fit them to the device's dots.
 */
#include "barcode.h"

#include <QPainter>
#include <zint.h>

namespace {
constexpr int QuietModules = 10;
}

Barcode EncodeCode128(const QString &text)
{
    Barcode barcode;
    zint_symbol *symbol = ZBarcode_Create();
    if (!symbol) {
        barcode.error = QStringLiteral("条码库内存不足");
        return barcode;
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    // The quiet zones are added below; with Zint's own as well, the margin would be counted twice.
    symbol->output_options |= BARCODE_NO_QUIET_ZONES;
    const QByteArray data = text.toUtf8();
    int status = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    // Zint's warnings lie below ZINT_ERROR, so a symbol encoded with a warning is still drawn.
    if (status < ZINT_ERROR)
        status = ZBarcode_Buffer_Vector(symbol, 0);
    if (status >= ZINT_ERROR || !symbol->vector) {
        barcode.error = QString::fromLatin1(symbol->errtxt);
        if (barcode.error.isEmpty())
            barcode.error = QStringLiteral("无法生成条码");
        ZBarcode_Delete(symbol);
        return barcode;
    }
    // The vector is in units of its own and spans the symbol's modules; the bars are
    // set back in whole modules, after the quiet zone.
    const double unitsPerModule = symbol->vector->width / symbol->width;
    barcode.modules = symbol->width + 2 * QuietModules;
    // With 2 units per module, a bar at x 8 that is 4 wide gets start 10 + 4 = 14 and width 2.
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next)
        barcode.bars.append({QuietModules + qRound(rect->x / unitsPerModule), qRound(rect->width / unitsPerModule)});
    ZBarcode_Delete(symbol);
    return barcode;
}

void PaintBarcode(QPainter &painter, const QPointF &topLeft, double module, double height, const Barcode &barcode)
{
    if (!barcode.isValid())
        return;
    for (const Bar &bar : barcode.bars)
        painter.fillRect(QRectF(topLeft.x() + bar.start * module, topLeft.y(), bar.width * module, height), Qt::black);
}
