/*
 * Converts window measures kept in twips, 1440 to the inch, into pixels at the widget's logical
 * DPI, and centres windows on their screen's available area.
 */
#include "forms.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

int TwipsToPixels(const QWidget *widget, int twips)
{
    // Multiplying first keeps the precision: 1500 twips at 96 DPI are 144000 / 1440 = 100.
    return twips * widget->logicalDpiX() / 1440;
}

void ResizeTwips(QWidget *window, int widthTwips, int heightTwips)
{
    window->resize(TwipsToPixels(window, widthTwips), TwipsToPixels(window, heightTwips));
}

void CentreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}
