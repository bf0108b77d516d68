#pragma once

#include "printsettings.h"
#include "slip.h"

#include <QDateTime>
#include <QImage>
#include <QMarginsF>
#include <QString>

class QPagedPaintDevice;

struct ShopHeader
{
    QString name;
    QString address;
};

// Who prints the slip and when. A slip printed again says so: the journal keeps the
// day of a transaction, not its time or its clerk, and the balance it shows is the
// member's balance at the reprint.
struct SlipPrint
{
    QString clerk;
    QDateTime printedAt;
    bool reprint = false;
};

// Where the slip's text stands across its paper, in millimetres from the paper's left
// edge. Within the printable area the printer reports for the paper (its margins; a
// PDF file or a printer that reports none has margins of 0); otherwise centred in
// what a thermal printer prints of such a roll, 48 mm of 58 mm and 72 mm of 80 mm.
// An A4 page keeps margins of 20 mm, wider where the printer needs it.
struct SlipColumn
{
    double leftMm = 0;
    double widthMm = 0;
};
SlipColumn SlipColumnOf(SlipPaper paper, const QMarginsF &printerMarginsMm);

// The slip's title: "租借小票", "归还小票", "会员注册小票", "会员冲值小票".
QString SlipTitle(JournalKind kind);

// Lays the slip out for the paper and paints it on the device, a printer or a PDF
// writer alike: sets the device's page first (a roll as long as the slip), then
// paints one page. False when the device cannot be painted on.
bool PaintSlip(QPagedPaintDevice &device, SlipPaper paper, const ShopHeader &shop, const SlipData &slip,
               const SlipPrint &print);

// The same slip as a picture of the paper at that resolution.
QImage SlipPicture(SlipPaper paper, const ShopHeader &shop, const SlipData &slip, const SlipPrint &print,
                   int dotsPerInch);
