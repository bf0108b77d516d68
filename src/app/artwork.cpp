/*
 * Paints the program's picture, a disc standing in front of its case, and builds the window icon
 * from it. Measures are fractions of the requested size, so the same drawing works from 16 pixels
 * up. Later shapes cover earlier ones, so the order of the drawing calls matters.
 */
#include "artwork.h"

#include <QConicalGradient>
#include <QPainter>

QPixmap DiscPicture(int size)
{
    QPixmap picture(size, size);
    // A new pixmap has undefined content, so the background must be cleared first.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, size, size);
    const QPointF centre = area.center();

    // The case behind the disc, a little to the left.
    const qreal edge = size * 0.04;
    // At size 100 the case spans x 4 to 66; the disc, centred at x 62 with radius 36, overlaps it
    // and ends at 98.
    QRectF box(edge, size * 0.1, size * 0.62, size * 0.8);
    painter.setPen(QPen(QColor(40, 60, 110), size * 0.015));
    painter.setBrush(QColor(60, 95, 170));
    painter.drawRoundedRect(box, size * 0.03, size * 0.03);
    painter.setBrush(QColor(225, 232, 245));
    painter.drawRect(box.adjusted(size * 0.06, size * 0.08, -size * 0.06, -size * 0.45));

    // The disc, its rainbow shine and the hole.
    const QPointF discCentre(centre.x() + size * 0.12, centre.y());
    const qreal radius = size * 0.36;
    QConicalGradient shine(discCentre, 30);
    // The first and last stops share one colour, so no seam shows where the circle closes.
    shine.setColorAt(0.0, QColor(230, 230, 240));
    shine.setColorAt(0.15, QColor(170, 210, 250));
    shine.setColorAt(0.3, QColor(245, 245, 250));
    shine.setColorAt(0.45, QColor(250, 220, 170));
    shine.setColorAt(0.6, QColor(235, 235, 245));
    shine.setColorAt(0.75, QColor(200, 170, 240));
    shine.setColorAt(1.0, QColor(230, 230, 240));
    painter.setPen(QPen(QColor(120, 120, 140), size * 0.01));
    painter.setBrush(shine);
    painter.drawEllipse(discCentre, radius, radius);
    painter.setBrush(QColor(210, 215, 225));
    painter.drawEllipse(discCentre, radius * 0.3, radius * 0.3);
    painter.setBrush(Qt::white);
    // Clear mode erases to transparency whatever the brush colour; the normal mode must return
    // before the rim is drawn.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawEllipse(discCentre, radius * 0.12, radius * 0.12);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(QColor(120, 120, 140), size * 0.01));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(discCentre, radius * 0.12, radius * 0.12);
    return picture;
}

QIcon ApplicationIcon()
{
    QIcon icon;
    // Each size is drawn afresh rather than scaled from one picture.
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(DiscPicture(size));
    return icon;
}
