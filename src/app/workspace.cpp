/*
 * Paints the area behind the child windows: the base class's background first, then the disc and
 * the system title as one centred block that scales with the viewport.
 */
#include "workspace.h"

#include "appinfo.h"
#include "artwork.h"

#include <QPaintEvent>
#include <QPainter>

Workspace::Workspace(QWidget *parent) : QMdiArea(parent)
{
}

void Workspace::paintEvent(QPaintEvent *event)
{
    QMdiArea::paintEvent(event);
    const QRect area = viewport()->rect();
    // A 900 by 600 viewport gives a side of 200 and letters 25 pixels high.
    const int side = qMax(64, qMin(area.width(), area.height()) / 3);
    // Redrawn only when the side changes.
    if (Picture.width() != side)
        Picture = DiscPicture(side);

    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(qMax(14, side / 8));
    font.setBold(true);
    painter.setFont(font);
    const int textHeight = QFontMetrics(font).height();
    const int top = area.center().y() - (side + textHeight) / 2;
    painter.setOpacity(0.85);
    painter.drawPixmap(area.center().x() - side / 2, top, Picture);
    painter.setPen(QColor(235, 238, 245));
    painter.drawText(QRect(area.left(), top + side, area.width(), textHeight * 2), Qt::AlignHCenter | Qt::AlignTop,
                     SystemTitle());
}
