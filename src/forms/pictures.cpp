/*
 * Paints the two search-button icons at run time. iconOf() prepares a transparent 32 by 32 pixmap
 * with an antialiased painter, and each public function hands it a lambda that draws the shapes.
 */
#include "pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int Size = 32;

void drawMagnifier(QPainter &painter, const QPointF &centre, qreal radius)
{
    // The handle goes down and right at 45 degrees, starting about on the rim. With centre 12 and
    // radius 8 it runs from 17.6 to 26.4 on both axes, so the thick round cap still fits the
    // picture.
    const qreal handle = radius * 1.1;
    painter.setPen(QPen(QColor(70, 70, 70), radius * 0.45, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(radius * 0.7, radius * 0.7),
                     centre + QPointF(radius * 0.7 + handle, radius * 0.7 + handle));
    painter.setPen(QPen(QColor(40, 40, 40), radius * 0.25));
    painter.setBrush(QColor(190, 225, 250));
    painter.drawEllipse(centre, radius, radius);
}

QIcon iconOf(void (*draw)(QPainter &))
{
    QPixmap picture(Size, Size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // The painter has to let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(picture);
}

}

QIcon MagnifierIcon()
{
    return iconOf([](QPainter &painter) { drawMagnifier(painter, QPointF(12, 12), 8); });
}

QIcon FolderSearchIcon()
{
    return iconOf([](QPainter &painter) {
        QPainterPath folder;
        folder.moveTo(2, 8);
        folder.lineTo(11, 8);
        folder.lineTo(14, 11);
        folder.lineTo(28, 11);
        folder.lineTo(28, 26);
        folder.lineTo(2, 26);
        folder.closeSubpath();
        painter.setPen(QPen(QColor(150, 110, 20), 1.5));
        painter.setBrush(QColor(245, 200, 80));
        painter.drawPath(folder);
        // Drawn last, so that the glass lies over the folder.
        drawMagnifier(painter, QPointF(17, 17), 6);
    });
}
