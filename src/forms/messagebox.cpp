/*
 * Shows the program's message boxes, or hands them to a test's recorder. The convenience methods
 * only choose the icon; show() fills in the title and then either passes the box to the registered
 * MessageRecorder or runs a modal QMessageBox and turns the clicked button into an Answer. A
 * recorder registers itself on construction and steps down on destruction, so its lifetime decides
 * which way boxes go.
 */
#include "messagebox.h"

#include "appinfo.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
MessageRecorder *recorder = nullptr;
}

MessageBox::Answer MessageBox::show(QWidget *parent, Icon icon, const QString &title,
                                    const QString &text, Buttons buttons, const QString &details)
{
    // Built before the branch, so a recorder sees the same title the user would, with the
    // application title already filled in.
    const Shown box{icon, title.isEmpty() ? ApplicationTitle() : title, text, buttons, details};
    if (recorder)
        return recorder->record(box);

    QMessageBox dialog(parent ? parent : QApplication::activeWindow());
    dialog.setWindowTitle(box.title);
    dialog.setText(box.text);
    dialog.setDetailedText(box.details);
    switch (icon) {
    case Icon::None: dialog.setIcon(QMessageBox::NoIcon); break;
    case Icon::Warning: dialog.setIcon(QMessageBox::Warning); break;
    case Icon::Information: dialog.setIcon(QMessageBox::Information); break;
    case Icon::Question: dialog.setIcon(QMessageBox::Question); break;
    case Icon::Critical: dialog.setIcon(QMessageBox::Critical); break;
    }
    if (buttons == Buttons::Ok) {
        dialog.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        // Blocks until the box is closed; closing it in whatever way counts as Ok.
        dialog.exec();
        return Answer::Ok;
    }
    QPushButton *yes = dialog.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
    QPushButton *no = dialog.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
    dialog.setDefaultButton(buttons == Buttons::YesNoDefaultNo ? no : yes);
    // Esc and the close box answer 否, whichever button Enter presses.
    dialog.setEscapeButton(no);
    dialog.exec();
    // Anything but a click on 是 is No. The comparison must come while the dialog lives, since it
    // owns both buttons.
    return dialog.clickedButton() == yes ? Answer::Yes : Answer::No;
}

MessageBox::Answer MessageBox::warning(QWidget *parent, const QString &title, const QString &text, Buttons buttons,
                                       const QString &details)
{
    return show(parent, Icon::Warning, title, text, buttons, details);
}

MessageBox::Answer MessageBox::information(QWidget *parent, const QString &title, const QString &text, Buttons buttons)
{
    return show(parent, Icon::Information, title, text, buttons);
}

MessageBox::Answer MessageBox::question(QWidget *parent, const QString &title, const QString &text, Buttons buttons)
{
    return show(parent, Icon::Question, title, text, buttons);
}

MessageBox::Answer MessageBox::critical(QWidget *parent, const QString &title, const QString &text, Buttons buttons,
                                        const QString &details)
{
    return show(parent, Icon::Critical, title, text, buttons, details);
}

MessageBox::Answer MessageBox::plain(QWidget *parent, const QString &title, const QString &text, Buttons buttons)
{
    return show(parent, Icon::None, title, text, buttons);
}

MessageRecorder::MessageRecorder()
{
    recorder = this;
}

MessageRecorder::~MessageRecorder()
{
    // A recorder created later may have taken over, and must stay registered when this one goes.
    // The earlier recorder isn't put back when the later one ends.
    if (recorder == this)
        recorder = nullptr;
}

void MessageRecorder::answer(MessageBox::Answer next)
{
    m_answers.append(next);
}

void MessageRecorder::onShow(void (*callback)(const MessageBox::Shown &))
{
    m_callback = callback;
}

QStringList MessageRecorder::texts() const
{
    QStringList result;
    for (const MessageBox::Shown &box : m_shown)
        result.append(box.text);
    return result;
}

MessageBox::Answer MessageRecorder::record(const MessageBox::Shown &box)
{
    // Stored before the callback runs, so the callback finds this box in last(). It may also queue
    // the answer, which is taken only afterwards.
    m_shown.append(box);
    if (m_callback)
        m_callback(box);
    // An Ok box uses up no queued answer. With Yes queued once, an Ok box followed by two
    // questions gets Ok, Yes, No.
    if (box.buttons == MessageBox::Buttons::Ok)
        return MessageBox::Answer::Ok;
    return m_answers.isEmpty() ? MessageBox::Answer::No : m_answers.takeFirst();
}
