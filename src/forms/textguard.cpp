#include "textguard.h"

#include "messagebox.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {

int controlCharacters(const QString &text)
{
    int count = 0;
    for (const QChar c : text)
        count += c.category() == QChar::Other_Control ? 1 : 0;
    return count;
}

// Refuses an edit of the clerk's that brings a control character. A stored value
// shown by setText is taken as it is (the box then has nothing to undo), and so is an
// edit of such a value that brings no new one: the clerk cannot see it to take it out.
class ControlCharacterValidator : public QValidator
{
public:
    ControlCharacterValidator(QLineEdit *box, const QValidator *own)
        : QValidator(box), m_box(box), m_own(own), m_accepted(box->text())
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { m_accepted = text; });
        connect(box, &QLineEdit::inputRejected, this, [this] {
            if (!m_refused)
                return;
            m_refused = false;
            MessageBox::warning(m_box->window(), QStringLiteral("系统提示"),
                                QStringLiteral("不能输入控制字符（换行、制表符等看不见的字符）"));
        });
    }

    State validate(QString &input, int &position) const override
    {
        m_refused = m_box->isUndoAvailable() && controlCharacters(input) > controlCharacters(m_accepted);
        if (m_refused)
            return Invalid;
        return m_own ? m_own->validate(input, position) : Acceptable;
    }

    void fixup(QString &input) const override
    {
        if (m_own)
            m_own->fixup(input);
    }

private:
    QLineEdit *m_box;
    QPointer<const QValidator> m_own;
    QString m_accepted;
    mutable bool m_refused = false;
};

}

void RefuseControlCharacters(QLineEdit *box)
{
    if (dynamic_cast<const ControlCharacterValidator *>(box->validator()))
        return;
    box->setValidator(new ControlCharacterValidator(box, box->validator()));
}
