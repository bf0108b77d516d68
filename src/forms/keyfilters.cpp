/*
 * Steers typing with event filters that see a widget's events before the widget does. FieldFilter
 * discards characters its field may not take, TypingRedirect passes typed characters on to another
 * box, and PromptSelection selects a prompt text when its box gets the focus. The functions at the
 * end create these filters as children of the widget they watch, so a filter lives exactly as long
 * as its widget and needs no clean-up by the caller.
 */
#include "keyfilters.h"

#include "messagebox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace {

class FieldFilter : public QObject
{
public:
    FieldFilter(QWidget *field, KeyFilter kind, bool refocus)
        : QObject(field), m_field(field), m_kind(kind), m_refocus(refocus)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            return refuseKey(static_cast<QKeyEvent *>(event));
        // Text from an input method arrives without key presses, so it is checked here. Only
        // committed text counts, and one refused character discards the whole commit: "12a" enters
        // nothing in a digits-only box.
        if (event->type() == QEvent::InputMethod) {
            auto *input = static_cast<QInputMethodEvent *>(event);
            for (const QChar c : input->commitString()) {
                if (!passes(c)) {
                    refused();
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool passes(QChar c) const
    {
        // Control characters come with keys that type nothing into the box: Delete
        // (U+007F on a real keyboard), Backspace, Tab, Esc, Enter.
        const bool control = c.category() == QChar::Other_Control;
        switch (m_kind) {
        // Compares with the plain digits rather than asking isDigit, so a full-width "５" is
        // refused.
        case KeyFilter::DigitsOnly: return control || (c >= u'0' && c <= u'9');
        case KeyFilter::DigitsAndPoint: return control || (c >= u'0' && c <= u'9') || c == u'.';
        // Backspace and Delete would edit a text that must come from the list.
        case KeyFilter::ListOnly: return control && c != u'\b' && c != QChar(0x7f);
        case KeyFilter::NoApostrophe: return c != u'\'';
        }
        return true;
    }

    // Character keys only: navigation, function keys and shortcuts pass untouched.
    bool refuseKey(QKeyEvent *key)
    {
        // Returning false hands the key to the field; returning true discards it.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const int code = key->key();
        if (code == Qt::Key_Tab || code == Qt::Key_Backtab || code == Qt::Key_Escape)
            return false;
        // Not every keyboard sends a character with these.
        if (m_kind == KeyFilter::ListOnly && (code == Qt::Key_Delete || code == Qt::Key_Backspace))
            return true;
        const QString text = key->text();
        // Arrows and function keys carry no text and leave here.
        if (text.isEmpty())
            return false;
        for (const QChar c : text) {
            if (!passes(c)) {
                refused();
                return true;
            }
        }
        return false;
    }

    void refused()
    {
        // The list-only and apostrophe filters refuse without a box.
        if (m_kind != KeyFilter::DigitsOnly && m_kind != KeyFilter::DigitsAndPoint)
            return;
        // The message box runs its own event loop, during which the field may be destroyed. This
        // filter is the field's child and would go with it, so the field is tested before
        // m_refocus is read.
        QPointer<QWidget> field = m_field;
        MessageBox::warning(field, QStringLiteral("系统提示"), QStringLiteral("只能输入数字"));
        if (field && m_refocus)
            field->setFocus();
    }

    QWidget *m_field;
    KeyFilter m_kind;
    bool m_refocus;
};

class TypingRedirect : public QObject
{
public:
    TypingRedirect(QWidget *from, std::function<QLineEdit *()> box) : QObject(from), m_target(std::move(box)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        // Asked again at each key press, so the target may change or be missing while the filter
        // stays installed.
        QLineEdit *box = m_target();
        if (!box || !box->isEnabled())
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!typesText(key))
            return QObject::eventFilter(watched, event);
        box->setFocus(Qt::OtherFocusReason);
        // Selecting before the key is delivered makes the first character replace the old text.
        // With "123" typed on a button, "1" is redirected and replaces the text; "2" and "3" then
        // go straight to the box, which has the focus.
        box->selectAll();
        QCoreApplication::sendEvent(box, event);
        return true;
    }

private:
    static bool typesText(const QKeyEvent *key)
    {
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        // A single space is left to the focused widget, as it presses buttons.
        if (text.isEmpty() || text == QStringLiteral(" "))
            return false;
        for (const QChar c : text) {
            if (!c.isPrint())
                return false;
        }
        return true;
    }

    std::function<QLineEdit *()> m_target;
};

class PromptSelection : public QObject
{
public:
    PromptSelection(QLineEdit *box, const QString &prompt) : QObject(box), m_box(box), m_prompt(prompt) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // After a click has placed the cursor.
        if (event->type() == QEvent::FocusIn && m_box->text() == m_prompt)
            QTimer::singleShot(0, m_box, [box = m_box, prompt = m_prompt] {
                if (box->text() == prompt)
                    box->selectAll();
            });
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit *m_box;
    QString m_prompt;
};

}

void SelectPromptOnFocus(QLineEdit *box, const QString &prompt)
{
    box->installEventFilter(new PromptSelection(box, prompt));
}

void SendTypingTo(QWidget *from, QLineEdit *box)
{
    // The QPointer turns null when the box is destroyed, and the filter then leaves keys where
    // they are.
    SendTypingTo(from, [box = QPointer<QLineEdit>(box)]() -> QLineEdit * { return box; });
}

void SendTypingTo(QWidget *from, std::function<QLineEdit *()> box)
{
    from->installEventFilter(new TypingRedirect(from, std::move(box)));
}

void InstallKeyFilter(QWidget *field, KeyFilter kind, bool refocus)
{
    auto *filter = new FieldFilter(field, kind, refocus);
    field->installEventFilter(filter);
    // An editable combo box takes its typing in an inner line edit, which needs the filter too. A
    // line edit set on the combo after this call isn't covered.
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}
