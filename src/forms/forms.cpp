/*
 * Gives windows their size and place, their Enter and Esc keys and a common style.
 * SetDefaultButton ties the keyboard parts together: it takes read-only boxes out of the Tab
 * order, then creates an EnterKeys filter owned by the window, names its default button and only
 * then starts it. From there an Enter that reaches the filter becomes a click through PressButton.
 * ApplyHouseStyle works application-wide instead, so windows need no call of their own for it.
 */
#include "forms.h"

#include "textguard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QScreen>
#include <QWidget>

int TwipsToPixels(const QWidget *widget, int twips)
{
    // Multiplies before dividing, since twips / 1440 alone would drop the fraction of an inch. At
    // 96 dpi, 1440 twips give 96 pixels and 100 twips give 6 (9600 / 1440, cut down).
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
    // Without a layout the minimum size hint is invalid (-1, -1), and expandedTo then leaves the
    // converted size as it is.
    window->setFixedSize(window->size().expandedTo(window->minimumSizeHint()));
}

void CentreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    // The area's own origin is added because a second screen, or one with a taskbar at the left or
    // top, doesn't start at 0,0. On an area 1920 wide from x = 0, a window 800 wide goes to x =
    // 560.
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

bool IsEnterKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // The Enter key of the number pad carries KeypadModifier, so that one is masked out before
    // asking for no modifiers.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void PressButton(QAbstractButton *button, const QWidget *window)
{
    // isVisibleTo asks whether the button would show if the window did, so a button on a hidden
    // page within the window isn't clicked.
    if (button && button->isEnabled() && button->isVisibleTo(window))
        button->click();
}

EnterKeys::EnterKeys(QWidget *window) : m_window(window) {}

void EnterKeys::setDefaultButton(QPushButton *button)
{
    // Held in a QPointer: once the button is destroyed it reads as null, and PressButton ignores
    // it.
    m_defaultButton = button;
}

void EnterKeys::watch()
{
    m_window->installEventFilter(this);
    for (QPushButton *button : m_window->findChildren<QPushButton *>()) {
        // Not the buttons of a window opened over this one.
        if (button->window() != m_window->window())
            continue;
        // In a dialog a button that takes the focus, or the first one, would become
        // the default.
        button->setAutoDefault(false);
        button->setDefault(button == m_defaultButton);
        // With auto-default off, a focused button lets Enter go on to its parent, where the
        // window's filter would press the default button instead. Filtering the button itself
        // catches the key first.
        button->installEventFilter(this);
    }
}

bool EnterKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (IsEnterKey(event)) {
        auto *button = qobject_cast<QPushButton *>(watched);
        PressButton(button ? button : m_defaultButton.data(), m_window);
        // Consumed even when no button could be pressed, so the window doesn't handle the Enter a
        // second time.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SkipReadOnlyBoxesOnTab(QWidget *window)
{
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        if (box->isReadOnly() && box->window() == window->window())
            box->setFocusPolicy(Qt::ClickFocus);
    }
}

void SetDefaultButton(QWidget *window, QPushButton *button)
{
    SkipReadOnlyBoxesOnTab(window);
    auto *keys = new EnterKeys(window);
    keys->setParent(window);
    keys->setDefaultButton(button);
    // watch() finds only the buttons that exist now, so SetDefaultButton belongs after the form's
    // controls are built.
    keys->watch();
}

void CloseOnEscape(QWidget *child)
{
    // The shortcut works only while the focus is in this child or its contents, so several open
    // child windows can each have their own Esc.
    auto *escape = new QShortcut(QKeySequence::Cancel, child, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, child, [child] {
        // The frame inside the main window closes with its window.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(child->parentWidget()))
            frame->close();
        else
            child->close();
    });
}

namespace {

class HouseStyle : public QProxyStyle
{
public:
    // Every box of the program, as it is first shown.
    void polish(QWidget *widget) override
    {
        if (auto *box = qobject_cast<QLineEdit *>(widget))
            RefuseControlCharacters(box);
        QProxyStyle::polish(widget);
    }
    using QProxyStyle::polish;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        // Alt alone takes the keyboard to the menu bar.
        if (hint == SH_MenuBar_AltKeyNavigation)
            return true;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // The button with the focus is marked however the focus came, not only after
    // a Tab: Enter presses it.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_PushButton && (option->state & State_HasFocus)) {
            // The option comes in const, so the extra state flag goes into a copy.
            QStyleOptionButton marked(*qstyleoption_cast<const QStyleOptionButton *>(option));
            marked.state |= State_KeyboardFocusChange;
            QProxyStyle::drawControl(element, &marked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}

void ApplyHouseStyle()
{
    QApplication::setStyle(new HouseStyle);
}
