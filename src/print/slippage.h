#pragma once

#include "printsettings.h"
#include "slip.h"

#include <QDateTime>
#include <QImage>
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
