#include "slippage.h"

#include "printfonts.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct PaperFormat
{
    double widthMm;
    double marginMm; // above and below the slip
    double pointSize;
};

PaperFormat FormatOf(SlipPaper paper)
{
    switch (paper) {
    case SlipPaper::Roll58:
        return {58, 3, 8};
    case SlipPaper::Roll80:
        return {80, 4, 9};
    case SlipPaper::A4:
        break;
    }
    return {210, 20, 12};
}

// What a thermal printer prints of its roll (384 and 576 dots at 203 dpi), and the
// text width of an A4 page.
double UsualPrintableMm(SlipPaper paper)
{
    switch (paper) {
    case SlipPaper::Roll58:
        return 48;
    case SlipPaper::Roll80:
        return 72;
    case SlipPaper::A4:
        break;
    }
    return 170;
}

// How far text keeps off the edges of the slip's column: three dots of a 203 dpi printer.
constexpr double EdgeAllowanceMm = 0.4;

// The slip as a column of text blocks and rules, measured on the device it is
// painted on, so that a roll is cut where the slip ends.
class SlipLayout
{
public:
    SlipLayout(const QPaintDevice *device, double width, double pointSize)
        : m_device(device), m_width(width), m_font(PrintFont(pointSize))
    {
        m_gap = QFontMetricsF(m_font, device).averageCharWidth() * 2;
    }

    void centred(const QString &text, double scale = 1, bool bold = false)
    {
        if (text.isEmpty())
            return;
        QFont font = m_font;
        font.setPointSizeF(m_font.pointSizeF() * scale);
        font.setBold(bold);
        m_top += place(text, font, Qt::AlignHCenter, 0, m_width);
    }

    void line(const QString &text) { m_top += place(text, m_font, Qt::AlignLeft, 0, m_width); }

    // A label on the left, its value on the right of the same line; a value too wide
    // for the rest of the line goes on the lines below.
    void pair(const QString &label, const QString &value)
    {
        const double labelWidth = QFontMetricsF(m_font, m_device).horizontalAdvance(label);
        if (labelWidth + m_gap < m_width * 0.6) {
            const double left = labelWidth + m_gap;
            if (fitsOneLine(value, m_font, m_width - left)) {
                const double height = place(label, m_font, Qt::AlignLeft, 0, m_width);
                place(value, m_font, Qt::AlignRight, left, m_width - left);
                m_top += height;
                return;
            }
        }
        m_top += place(label, m_font, Qt::AlignLeft, 0, m_width);
        m_top += place(value, m_font, Qt::AlignRight, 0, m_width);
    }

    void rule()
    {
        m_rules.push_back(m_top + lineHeight() * 0.4);
        m_top += lineHeight() * 0.8;
    }

    double height() const { return m_top; }

    void paint(QPainter &painter) const
    {
        for (const Block &block : m_blocks)
            block.layout->draw(&painter, block.origin);
        // Dashes filled as rectangles, which end where they are told: a stroked line
        // gets ends of the pen's width, and a printer's driver may widen them further.
        const double thickness = lineHeight() / 20;
        const double dash = thickness * 4;
        for (double y : m_rules) {
            for (double x = 0; x < m_width; x += 2 * dash)
                painter.fillRect(QRectF(x, y - thickness / 2, qMin(dash, m_width - x), thickness), Qt::black);
        }
    }

private:
    struct Block
    {
        std::unique_ptr<QTextLayout> layout;
        QPointF origin;
    };

    double lineHeight() const { return QFontMetricsF(m_font, m_device).lineSpacing(); }

    std::unique_ptr<QTextLayout> wrap(const QString &text, const QFont &font, Qt::Alignment alignment,
                                      double width, double *height) const
    {
        auto layout = std::make_unique<QTextLayout>(text, font, m_device);
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        double y = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        *height = qMax(y, QFontMetricsF(font, m_device).lineSpacing());
        return layout;
    }

    // Laid out where place() lays it out, the text takes one line.
    bool fitsOneLine(const QString &text, const QFont &font, double width) const
    {
        const QMarginsF in = insets(text, font);
        double height = 0;
        return wrap(text, font, Qt::AlignLeft, qMax(1.0, width - in.left() - in.right()), &height)->lineCount() <= 1;
    }

    // How far the text keeps off the edges of its width, so that its ink stays within:
    // a glyph may be drawn wider than its advance, and a printer's rasteriser, snapping
    // strokes to its dots, can put ink a dot or two past an outline. As much as any of
    // its letters reaches past its own, and a little more.
    QMarginsF insets(const QString &text, const QFont &font) const
    {
        const QFontMetricsF metrics(font, m_device);
        const double allowance = EdgeAllowanceMm * m_device->logicalDpiX() / 25.4;
        double left = 0;
        double right = 0;
        for (const QChar letter : text) {
            left = qMax(left, -metrics.leftBearing(letter));
            right = qMax(right, -metrics.rightBearing(letter));
        }
        return {left + allowance, 0, right + allowance, 0};
    }

    // The text within `width` from `left`, its ink too.
    double place(const QString &text, const QFont &font, Qt::Alignment alignment, double left, double width)
    {
        const QMarginsF in = insets(text, font);
        double height = 0;
        auto layout = wrap(text, font, alignment, qMax(1.0, width - in.left() - in.right()), &height);
        m_blocks.push_back(Block{std::move(layout), QPointF(left + in.left(), m_top)});
        return height;
    }

    const QPaintDevice *m_device;
    double m_width;
    QFont m_font;
    double m_gap = 0;
    double m_top = 0;
    std::vector<Block> m_blocks;
    std::vector<double> m_rules;
};

// A slip shows every amount to the fen, as a till does: 1.50元, 80.00元.
QString Yuan(Money amount)
{
    const qint64 fen = amount.fen() < 0 ? -amount.fen() : amount.fen();
    return (amount.fen() < 0 ? QStringLiteral("-") : QString()) + QString::number(fen / 100) + QLatin1Char('.')
        + QStringLiteral("%1").arg(fen % 100, 2, 10, QLatin1Char('0')) + QStringLiteral("元");
}

void Compose(SlipLayout &slipLayout, const ShopHeader &shop, const SlipData &slip, const SlipPrint &print)
{
    SlipLayout &l = slipLayout;
    l.centred(shop.name.trimmed(), 1.4, true);
    l.centred(shop.address.trimmed());
    l.centred(SlipTitle(slip.kind) + (print.reprint ? QStringLiteral("（重打）") : QString()), 1.15, true);
    l.rule();

    const QString printedAt = print.printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    l.pair(QStringLiteral("交易编号："), slip.transactionNumber);
    l.pair(QStringLiteral("交易日期："), slip.date);
    if (print.reprint) {
        l.pair(QStringLiteral("重打时间："), printedAt);
        l.pair(QStringLiteral("重打人："), print.clerk);
    } else {
        l.pair(QStringLiteral("时间："), printedAt);
        l.pair(QStringLiteral("经办人："), print.clerk);
    }
    l.pair(QStringLiteral("会员编号："), slip.memberNumber);
    QString name = slip.memberName.trimmed();
    if (!slip.memberFound)
        name = QStringLiteral("（会员已删除）");
    else if (name.isEmpty())
        name = QStringLiteral("（无）");
    l.pair(QStringLiteral("会员姓名："), name);
    l.rule();

    Money rent;
    for (const SlipDisc &disc : slip.discs) {
        l.line(disc.number + QStringLiteral("  《")
               + (disc.title.isEmpty() ? QStringLiteral("碟片已删除") : disc.title) + QStringLiteral("》"));
        l.pair(QStringLiteral("借出日期："), disc.rentedOn);
        if (slip.kind == JournalKind::Return) {
            l.pair(QStringLiteral("归还日期："), disc.returnedOn);
            l.pair(QStringLiteral("租借天数："), QString::number(disc.days) + QStringLiteral("天"));
        }
        l.pair(QStringLiteral("每日租金："), Yuan(disc.dailyRent));
        if (slip.kind == JournalKind::Return)
            l.pair(QStringLiteral("租金："), Yuan(disc.rent));
        rent += disc.rent;
    }
    if (!slip.discs.isEmpty())
        l.rule();

    switch (slip.kind) {
    case JournalKind::Registration:
        l.pair(QStringLiteral("交纳金额："), Yuan(slip.paid));
        break;
    case JournalKind::Rental:
        break;
    case JournalKind::Return:
        l.pair(QStringLiteral("应付租金："), Yuan(rent));
        if (slip.paid > Money())
            l.pair(QStringLiteral("现金支付："), Yuan(slip.paid));
        else
            l.pair(QStringLiteral("支付方式："), QStringLiteral("账户支付"));
        break;
    case JournalKind::Recharge:
        l.pair(QStringLiteral("冲值金额："), Yuan(slip.paid));
        break;
    }
    if (slip.memberFound)
        l.pair(print.reprint ? QStringLiteral("当前余额：") : QStringLiteral("余额："), Yuan(slip.balance));
    l.rule();
    l.centred(QStringLiteral("谢谢惠顾！"));
}

// The paper's size in millimetres: a roll is cut where the slip ends, at least as
// long as it is wide.
QSizeF PaperSizeMm(const PaperFormat &format, SlipPaper paper, const SlipLayout &layout, double dotsPerMm,
                   const QMarginsF &margins)
{
    if (paper == SlipPaper::A4)
        return {210, 297};
    return {format.widthMm, qMax(format.widthMm, layout.height() / dotsPerMm + margins.top() + margins.bottom())};
}

// The page's margins around the slip's column, never less than the printer's own.
QMarginsF SlipMargins(const PaperFormat &format, const SlipColumn &column, const QMarginsF &printerMargins)
{
    return {column.leftMm, qMax(format.marginMm, printerMargins.top()),
            std::max({0.0, printerMargins.right(), format.widthMm - column.leftMm - column.widthMm}),
            qMax(format.marginMm, printerMargins.bottom())};
}

QPageSize PageSizeMm(const QSizeF &size)
{
    return QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

}

SlipColumn SlipColumnOf(SlipPaper paper, const QMarginsF &printerMargins)
{
    const double paperWidth = FormatOf(paper).widthMm;
    const double usual = UsualPrintableMm(paper);
    const double reportedLeft = qMax(0.0, printerMargins.left());
    const double reportedRight = qMax(0.0, printerMargins.right());
    const double reported = paperWidth - reportedLeft - reportedRight;
    // A printer that reports no margins at all tells nothing of what it prints.
    if (reportedLeft + reportedRight > 0 && reported > 0) {
        if (paper != SlipPaper::A4)
            return {reportedLeft, reported};
        // The page keeps its margins where the printer reaches further.
        const double left = qMax(reportedLeft, (paperWidth - usual) / 2);
        const double right = qMax(reportedRight, (paperWidth - usual) / 2);
        return {left, qMax(1.0, paperWidth - left - right)};
    }
    return {(paperWidth - usual) / 2, usual};
}

QString SlipTitle(JournalKind kind)
{
    switch (kind) {
    case JournalKind::Registration:
        return QStringLiteral("会员注册小票");
    case JournalKind::Rental:
        return QStringLiteral("租借小票");
    case JournalKind::Return:
        return QStringLiteral("归还小票");
    case JournalKind::Recharge:
        break;
    }
    return QStringLiteral("会员冲值小票");
}

bool PaintSlip(QPagedPaintDevice &device, SlipPaper paper, const ShopHeader &shop, const SlipData &slip,
               const SlipPrint &print)
{
    const PaperFormat format = FormatOf(paper);
    // The paper first, so that the printer tells what it prints of it.
    const QPageSize paperSize = paper == SlipPaper::A4 ? QPageSize(QPageSize::A4)
                                                       : PageSizeMm({format.widthMm, format.widthMm});
    // The whole page, which takes any margins: the printer's own are not known yet.
    QPageLayout whole(paperSize, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    whole.setMode(QPageLayout::FullPageMode);
    if (!device.setPageLayout(whole))
        return false;
    const QMarginsF printerMargins = device.pageLayout().minimumMargins(); // in the layout's millimetres
    const SlipColumn column = SlipColumnOf(paper, printerMargins);
    const QMarginsF margins = SlipMargins(format, column, printerMargins);

    const double dotsPerMm = device.logicalDpiX() / 25.4;
    SlipLayout layout(&device, column.widthMm * dotsPerMm, format.pointSize);
    Compose(layout, shop, slip, print);

    const QPageSize size = paper == SlipPaper::A4
        ? paperSize
        : PageSizeMm(PaperSizeMm(format, paper, layout, device.logicalDpiY() / 25.4, margins));
    if (!device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, margins, QPageLayout::Millimeter)))
        return false;

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    layout.paint(painter);
    return painter.end();
}

QImage SlipPicture(SlipPaper paper, const ShopHeader &shop, const SlipData &slip, const SlipPrint &print,
                   int dotsPerInch)
{
    const PaperFormat format = FormatOf(paper);
    const SlipColumn column = SlipColumnOf(paper, QMarginsF());
    const QMarginsF margins = SlipMargins(format, column, QMarginsF());
    const double dotsPerMm = dotsPerInch / 25.4;
    const int dotsPerMetre = qRound(dotsPerMm * 1000);
    // Measured on a picture of the same resolution as the one painted.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(dotsPerMetre);
    probe.setDotsPerMeterY(dotsPerMetre);
    SlipLayout layout(&probe, column.widthMm * dotsPerMm, format.pointSize);
    Compose(layout, shop, slip, print);

    const QSizeF paperMm = PaperSizeMm(format, paper, layout, dotsPerMm, margins);
    QImage image(qRound(paperMm.width() * dotsPerMm), qRound(paperMm.height() * dotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(margins.left() * dotsPerMm, margins.top() * dotsPerMm);
    layout.paint(painter);
    return image;
}
