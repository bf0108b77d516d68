/*
 * Registers the print settings and reprint windows, and pictures of the printed output itself: two
 * slips and a sheet of labels. The printed output is drawn to an image and put in a label, because
 * the gallery can only grab widgets. Slip data comes from the demo shop's database, while the
 * labels are listed here.
 */
#include "FrmCdXiaoPiao.h"
#include "FrmDySheZhi.h"
#include "gallery.h"
#include "labelsheet.h"
#include "module1.h"
#include "rental.h"
#include "slippage.h"
#include "today.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Used both for the heads of the slips and for the boxes of the settings window.
const ShopHeader Shop{QStringLiteral("澄屿音像东门店"), QStringLiteral("滨江路100号（地铁2号线东门站旁）")};

QLabel *Picture(const QImage &image)
{
    auto *label = new QLabel;
    label->setPixmap(QPixmap::fromImage(image));
    // Fixed to the image's own size, so no layout stretches or crops the picture.
    label->setFixedSize(image.size());
    return label;
}

// A slip of the demo shop as the receipt printer prints it, at its 203 dpi.
QLabel *Slip(SlipPaper paper, const QString &transactionNumber)
{
    Connection connection(GetConnectionString());
    // The transaction must exist, since the result is dereferenced at once.
    const SlipData slip = *ReadSlip(connection.database(), transactionNumber);
    return Picture(SlipPicture(paper, Shop, slip,
                               {QStringLiteral("admin"), QDateTime(Today(), QTime(14, 5, 9)), false}, 203));
}

QLabel *LabelSheet()
{
    // The last label has a number but an empty name, to show that case too.
    const QList<Label> labels{{QStringLiteral("DP000001"), QStringLiteral("星球大战")},
                              {QStringLiteral("DP000002"), QStringLiteral("大话西游")},
                              {QStringLiteral("DP000003"), QStringLiteral("千与千寻")},
                              {QStringLiteral("DP000004"), QStringLiteral("英雄")},
                              {QStringLiteral("DP000005"), QStringLiteral("甜蜜蜜")},
                              {QStringLiteral("DP000006"), QStringLiteral("经典老歌")},
                              {QStringLiteral("HY000001"), QStringLiteral("张伟")},
                              {QStringLiteral("HY000002"), QString()}};
    return Picture(LabelSheetPicture({3, 8}, labels, 100));
}

}

GALLERY_SHOT(FrmDySheZhi, [] {
    auto *w = new FrmDySheZhi;
    w->findChild<QLineEdit *>(QStringLiteral("TxtDianMing"))->setText(Shop.name);
    w->findChild<QLineEdit *>(QStringLiteral("TxtDiZhi"))->setText(Shop.address);
    return w;
})
GALLERY_SHOT(FrmCdXiaoPiao, [] {
    auto *w = new FrmCdXiaoPiao;
    // The number is only typed; no search or print is started.
    w->findChild<QLineEdit *>(QStringLiteral("TxtJyBianHao"))->setText(QStringLiteral("JY00000004"));
    return w;
})
GALLERY_SHOT(Slip_registration_80mm, [] { return Slip(SlipPaper::Roll80, QStringLiteral("JY00000002")); })
// A rental returned three days later, with cash paid in.
GALLERY_SHOT(Slip_return_58mm, [] {
    {
        // The inner block ends this connection's scope before Slip makes its own.
        Connection connection(GetConnectionString());
        const QDate day = Today();
        const Rental rental = RentDisc(connection.database(), QStringLiteral("HY000001"), QStringLiteral("DP000002"),
                                       day.addDays(-3));
        // 500 fen is 5 yuan. The disc went out three days before the same day, so the slip covers
        // a rental of three days.
        ReturnDisc(connection.database(), rental.transactionNumber, Money::fromFen(500), day);
    }
    // Must be the number RentDisc has just given. It follows from the transactions in the demo
    // data, so adding one there means changing it here.
    return Slip(SlipPaper::Roll58, QStringLiteral("JY00000004"));
})
GALLERY_SHOT(LabelSheet_3x8, LabelSheet)
