#pragma once

#include "slip.h"

#include <QDateTime>
#include <QString>

class QPagedPaintDevice;

// The papers a slip is laid out for: receipt rolls of 58 and 80 mm, as long as the
// slip needs, and A4.
enum class SlipPaper { Roll58, Roll80, A4 };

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
QString SlipTitle(SlipKind kind);

// Lays the slip out for the paper and paints it on the device, a printer or a PDF
// writer alike: sets the device's page first (a roll as long as the slip), then
// paints one page. False when the device cannot be painted on.
bool PaintSlip(QPagedPaintDevice &device, SlipPaper paper, const ShopHeader &shop, const SlipData &slip,
               const SlipPrint &print);
