#pragma once

#include <QList>
#include <QString>

class QWidget;

// Every message box of the program goes through here, so that tests can read each
// box and answer it. A box without a title of its own shows the application title.
class MessageBox
{
public:
    enum class Icon { None, Warning, Information, Question, Critical };
    // YesNoDefaultNo: a question whose 是 deletes, empties or replaces data; a stray
    // Enter answers 否.
    enum class Buttons { Ok, YesNo, YesNoDefaultNo };
    enum class Answer { Ok, Yes, No };

    struct Shown
    {
        Icon icon;
        QString title;
        QString text;
        Buttons buttons;
        // Behind the box's 显示详细信息: the engine's or system's own words.
        QString details = {};
    };

    static Answer show(QWidget *parent, Icon icon, const QString &title, const QString &text,
                       Buttons buttons = Buttons::Ok, const QString &details = {});
    static Answer warning(QWidget *parent, const QString &title, const QString &text,
                          Buttons buttons = Buttons::Ok, const QString &details = {});
    static Answer information(QWidget *parent, const QString &title, const QString &text,
                              Buttons buttons = Buttons::Ok);
    static Answer question(QWidget *parent, const QString &title, const QString &text,
                           Buttons buttons = Buttons::YesNo);
    static Answer critical(QWidget *parent, const QString &title, const QString &text,
                           Buttons buttons = Buttons::Ok, const QString &details = {});
    static Answer plain(QWidget *parent, const QString &title, const QString &text,
                        Buttons buttons = Buttons::Ok);
};

// Installed by a test: records every box instead of showing it, and answers Yes/No
// boxes from a queue. With the queue empty a Yes/No box is answered No, the answer
// that changes nothing.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    void answer(MessageBox::Answer next);
    // Called with each box as it is shown, before it is answered (tests that must act
    // while the box is up, such as a timer firing).
    void onShow(void (*callback)(const MessageBox::Shown &));

    const QList<MessageBox::Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    const MessageBox::Shown &last() const { return m_shown.last(); }
    bool isEmpty() const { return m_shown.isEmpty(); }
    int count() const { return int(m_shown.size()); }
    void clear() { m_shown.clear(); }

private:
    friend class MessageBox;
    MessageBox::Answer record(const MessageBox::Shown &box);

    QList<MessageBox::Shown> m_shown;
    QList<MessageBox::Answer> m_answers;
    void (*m_callback)(const MessageBox::Shown &) = nullptr;
};
