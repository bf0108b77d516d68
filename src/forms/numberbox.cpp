/*
 * Looks up records by the number typed in a box. preset() fills in the prefix of the record kind,
 * focusAtEnd() lets the user type on after it, and find() tidies the text, searches and tells the
 * caller's callback whether there were results.
 */
#include "numberbox.h"

#include "errorpolicy.h"
#include "messagebox.h"
#include "queryresult.h"
#include "search.h"

#include <QLineEdit>
#include <QMetaObject>

NumberLookup::NumberLookup(QWidget *window, QLineEdit *box, QueryResult &result, NumberLookupRule rule)
    : m_window(window), m_box(box), m_result(result), m_rule(std::move(rule))
{
}

void NumberLookup::preset() const
{
    m_box->setText(RecordNumberPrefix(m_rule.kind));
    m_box->end(false);
}

void NumberLookup::focusAtEnd() const
{
    QLineEdit *box = m_box;
    box->setFocus();
    // Queued so that the cursor moves after the event now being handled, such as a click that
    // places it elsewhere.
    QMetaObject::invokeMethod(
        box, [box] { box->end(false); }, Qt::QueuedConnection);
}

void NumberLookup::find(const std::function<void(bool found)> &then) const
{
    const QString number = WithoutPresetLetters(m_rule.kind, m_box->text());
    // Written back only when changed, as setText also moves the cursor.
    if (number != m_box->text())
        m_box->setText(number);
    if (number.isEmpty() || (m_rule.lettersAlone && number == RecordNumberPrefix(m_rule.kind))) {
        MessageBox::warning(m_window, m_rule.title, m_rule.nothingTyped);
        // The callback isn't called here, so the caller's display stays as it was.
        return;
    }
    const QString pattern = m_rule.match == NumberMatch::Contains ? ContainsPattern(number) : number;
    // A whole number is found by the key itself.
    const SearchQuery byNumber = NumberSearchQuery(m_rule.kind);
    const SearchQuery query = NumberLookUp(byNumber, m_rule.kind, byNumber.columns.first(), number);
    RunDbAction(m_window, OnFailure::Stay, [&] {
        then(Search(m_window, m_result, query, pattern, {m_rule.title}) > 0);
    });
}
