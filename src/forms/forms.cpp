#include "forms.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

int TwipsToPixels(const QWidget *widget, int twips)
{
    return twips * widget->logicalDpiX() / 1440;
}

void ResizeTwips(QWidget *window, int widthTwips, int heightTwips)
{
    window->resize(TwipsToPixels(window, widthTwips), TwipsToPixels(window, heightTwips));
}

void MakeFixedDialog(QWidget *window, int widthTwips, int heightTwips)
{
    window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ResizeTwips(window, widthTwips, heightTwips);
    window->setFixedSize(window->size().expandedTo(window->minimumSizeHint()));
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

void SetDefaultButton(QWidget *window, QPushButton *button)
{
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), window);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, [window, button] {
            auto *focused = qobject_cast<QPushButton *>(window->focusWidget());
            QPushButton *pressed = focused ? focused : button;
            if (pressed->isEnabled())
                pressed->click();
        });
    }
}

namespace {

class HouseStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}

void ApplyHouseStyle()
{
    QApplication::setStyle(new HouseStyle);
}
