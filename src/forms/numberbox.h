#pragma once

#include "recordnumber.h"

#include <QString>
#include <functional>

class QLineEdit;
class QueryResult;
class QWidget;

// How the number typed finds its record.
enum class NumberMatch {
    Contains, // anywhere in the number: "%" + text + "%"
    AsTyped,  // the text is the LIKE pattern itself: a plain number finds that number only
};

// A window's look-up of one record by the number typed into its box.
struct NumberLookupRule
{
    RecordNumberKind kind;
    NumberMatch match;
    QString title;              // of the warning and of the no-hit box, e.g. "会员搜索"
    QString nothingTyped;       // the warning, e.g. "请输入会员编号！"
    bool lettersAlone = false;  // the kind's letters alone count as nothing typed
};

// The box holds the kind's letters ("HY", "DP") so that the clerk types only the
// digits; a scanned number typed behind them is that number. The first row found is
// the record the window shows.
class NumberLookup
{
public:
    NumberLookup(QWidget *window, QLineEdit *box, QueryResult &result, NumberLookupRule rule);

    // The kind's letters, with the caret after them: when the window loads and after
    // "清空".
    void preset() const;
    // The focus to the box with the caret at its end, also after the dialog has given
    // the box its first focus, which selects the text: when the window is shown.
    void focusAtEnd() const;
    // The search button: nothing typed is warned of; otherwise the rows are read under
    // the window's error policy and `then` runs with found true (the first row current)
    // or false (after the no-hit box).
    void find(const std::function<void(bool found)> &then) const;

private:
    QWidget *m_window;
    QLineEdit *m_box;
    QueryResult &m_result;
    NumberLookupRule m_rule;
};
