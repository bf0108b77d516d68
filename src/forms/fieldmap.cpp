/*
 * Carries values between a window's line edits or combo boxes and the rows of a data source,
 * driven by one list of fields. Showing goes through showValue and reading back through value, so
 * both directions treat a column by the same field. The checks stop at the first box that fails
 * and move the focus there. They come before write or values, since a number that does not parse
 * is otherwise handed on as text.
 */
#include "fieldmap.h"

#include "datasource.h"
#include "dberror.h"
#include "settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace {

// Marks an item that a list-only combo holds only to show a stored value its list
// no longer offers (a member type deleted since).
constexpr int ShownOnlyRole = Qt::UserRole + 0x4d;

// A list-only combo shows a stored value even when its list lacks it, so that the
// box never keeps the previous row's value and a save writes back what was stored.
// Such an item stays only while its row is shown.
void DropShownOnly(QComboBox *combo, const std::optional<QString> &kept = std::nullopt)
{
    // Runs backwards, because removing an item shifts the indexes after it. Without a kept text
    // the comparison holds for any item, so each marked one goes.
    for (int i = combo->count() - 1; i >= 0; --i) {
        if (combo->itemData(i, ShownOnlyRole).toBool() && combo->itemText(i) != kept)
            combo->removeItem(i);
    }
}

void ShowInList(QComboBox *combo, const QString &value)
{
    // With a list of A and B, a stored C is added as a marked third item. Showing A next removes C
    // before A is chosen, while showing C again keeps the item and adds no duplicate.
    DropShownOnly(combo, value);
    int index = combo->findText(value);
    if (index < 0) {
        combo->addItem(value);
        index = combo->count() - 1;
        combo->setItemData(index, true, ShownOnlyRole);
    }
    combo->setCurrentIndex(index);
}

// A stored value is shown whole, even where the box takes fewer characters typed:
// a cut value would be stored cut by the next save.
void ShowWhole(QLineEdit *line, const QString &value)
{
    // The box's own limit is saved in a property the first time, before it is widened. With a
    // limit of 20, a value of 25 characters raises it to 25, and a following one of 3 brings it
    // back to 20. The limit is set before the text, as setText would cut to the old one.
    static const char *const typedLimit = "typedLimit";
    if (!line->property(typedLimit).isValid())
        line->setProperty(typedLimit, line->maxLength());
    line->setMaxLength(std::max(line->property(typedLimit).toInt(), int(value.size())));
    line->setText(value);
}

}

FieldMap::FieldMap(QWidget *window, std::vector<Field> fields) : m_window(window), m_fields(std::move(fields)) {}

void FieldMap::setCheckBox(MessageBox::Icon icon, const QString &title)
{
    m_icon = icon;
    m_title = title;
}

void FieldMap::installFilters() const
{
    for (const Field &field : m_fields) {
        if (field.filter)
            InstallKeyFilter(field.box, *field.filter, field.refocusAfterFilter);
    }
}

void FieldMap::show(const RowSource &row) const
{
    for (const Field &field : m_fields) {
        if (!field.column.isEmpty())
            showValue(field, row.text(field.column));
    }
}

void FieldMap::show(const QString &column, const QString &value) const
{
    const Field *field = find(column);
    // The column must be one that a field of this map declares.
    Q_ASSERT(field);
    showValue(*field, value);
}

void FieldMap::showValue(const Field &field, const QString &value) const
{
    if (auto *line = qobject_cast<QLineEdit *>(field.box)) {
        ShowWhole(line, value);
    } else if (auto *combo = qobject_cast<QComboBox *>(field.box)) {
        const int index = combo->findText(value);
        if (combo->isEditable()) {
            // setCurrentIndex alone would keep the previous row's text for a value
            // the list no longer holds.
            combo->setCurrentIndex(index);
            // Comes after the index, since choosing an index replaces the edit text.
            combo->setEditText(value);
        } else {
            ShowInList(combo, value);
        }
    }
}

bool FieldMap::check() const
{
    std::vector<CheckStep> steps;
    for (const Field &field : m_fields) {
        if (!field.emptyMessage.isEmpty())
            steps.push_back({field.box, field.emptyMessage});
    }
    return check(steps);
}

bool FieldMap::check(const std::vector<CheckStep> &steps) const
{
    for (const CheckStep &step : steps) {
        // A box that belongs to the map is judged by its field's trimming and prompt; one outside
        // it counts as empty only when its text is.
        if (isEmpty(step.box)) {
            MessageBox::show(m_window, m_icon, m_title, step.message);
            (step.focus ? step.focus : step.box)->setFocus();
            return false;
        }
    }
    return true;
}

bool FieldMap::checkNumbers() const
{
    for (const Field &field : m_fields) {
        // An empty number box passes here; whether it may be empty is for check() to say, through
        // the field's message.
        if (!field.numberKind || isEmpty(field.box))
            continue;
        const ParsedNumber parsed = parsedNumber(field);
        if (!parsed.ok)
            return refuse(field, parsed.message);
    }
    return true;
}

bool FieldMap::checkSetting(const TextSetting &setting) const
{
    const Field *field = find(setting.name);
    Q_ASSERT(field);
    // The length is taken from the value as stored, so blanks that trimming removes do not count
    // against the limit. The setting's name serves as the column name.
    if (value(*field).toString().size() <= setting.maximumLength)
        return true;
    return refuse(*field, SettingRule(setting));
}

// The warning with the rule; the focus goes to the box, its text selected.
bool FieldMap::refuse(const Field &field, const QString &message) const
{
    MessageBox::warning(m_window, m_title, message);
    field.box->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(field.box))
        line->selectAll();
    return false;
}

bool FieldMap::edited() const
{
    // Rests on Qt's modified flag, which typing sets and setText clears; filling or emptying a box
    // through ShowWhole therefore starts afresh.
    return std::any_of(m_fields.cbegin(), m_fields.cend(), [](const Field &field) {
        const auto *box = qobject_cast<const QLineEdit *>(field.box);
        return !field.column.isEmpty() && box && box->isModified();
    });
}

bool FieldMap::isEmpty(const QWidget *box) const
{
    const Field *field = find(box);
    const QString shown = field && field->trimmed ? text(box).trimmed() : text(box);
    if (shown.isEmpty())
        return true;
    // The prompt counts as no entry even in an editable combo box, where it is real text.
    return field && !field->prompt.isEmpty() && shown == field->prompt;
}

QString FieldMap::text(const QWidget *box) const
{
    if (auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (auto *combo = qobject_cast<const QComboBox *>(box))
        return combo->currentText();
    return {};
}

QString FieldMap::text(const QString &column) const
{
    const Field *field = find(column);
    return field ? text(field->box) : QString();
}

ParsedNumber FieldMap::parsedNumber(const Field &field) const
{
    const QString shown = field.trimmed ? text(field.box).trimmed() : text(field.box);
    // The field must have a number kind; both callers test that first.
    ParsedNumber parsed = ParseNumber(field.column, shown, *field.numberKind);
    // A setting's bounds narrow the number rule: with bounds 1 to 5, "7" reads as a count but is
    // refused. The setting's rule also replaces the parser's message when the text is no number at
    // all.
    if (field.setting && (!parsed.ok || parsed.value < field.setting->minimum || parsed.value > field.setting->maximum)) {
        parsed.ok = false;
        parsed.message = SettingRule(*field.setting);
    }
    return parsed;
}

QVariant FieldMap::value(const Field &field) const
{
    const QString shown = text(field.box);
    if (field.numberKind) {
        const ParsedNumber parsed = parsedNumber(field);
        // A count is stored as a 64-bit integer, another kind as the parsed value. Text that does
        // not parse falls through and is returned as text.
        if (parsed.ok)
            return *field.numberKind == NumberKind::Count ? QVariant(qint64(parsed.value)) : QVariant(parsed.value);
    }
    if (field.trimmed)
        return shown.trimmed();
    return shown;
}

QVariant FieldMap::value(const QString &column) const
{
    const Field *field = find(column);
    return field ? value(*field) : QVariant();
}

QVariantMap FieldMap::values() const
{
    QVariantMap values;
    for (const Field &field : m_fields) {
        // If two fields name the same column, the later one wins here, while find() takes the
        // first.
        if (!field.column.isEmpty())
            values.insert(field.column, value(field));
    }
    return values;
}

void FieldMap::write(DataSource &target) const
{
    for (const Field &field : m_fields) {
        if (!field.column.isEmpty())
            target.setValue(field.column, value(field));
    }
}

void FieldMap::clear(const std::vector<QWidget *> &boxes) const
{
    for (QWidget *box : boxes) {
        if (auto *line = qobject_cast<QLineEdit *>(box)) {
            // Emptied, the box takes its own limit again.
            ShowWhole(line, QString());
        } else if (auto *combo = qobject_cast<QComboBox *>(box)) {
            const Field *field = find(box);
            const QString prompt = field ? field->prompt : QString();
            // The marked item goes first, so a value from the previous row cannot be chosen again
            // from the list.
            if (!combo->isEditable())
                DropShownOnly(combo);
            // A prompt that is not an item gives index -1, which leaves nothing chosen; a
            // list-only box then shows its placeholder.
            combo->setCurrentIndex(combo->findText(prompt));
            if (combo->isEditable())
                combo->setEditText(prompt);
        }
    }
}

void FieldMap::clearAll() const
{
    std::vector<QWidget *> boxes;
    for (const Field &field : m_fields)
        boxes.push_back(field.box);
    clear(boxes);
}

void FieldMap::fillList(QComboBox *list, DataSource &source, const QString &table, const QString &column) const
{
    // Opened before the list is emptied, so a throw here leaves the old items in place. The source
    // is left on this table afterwards.
    source.openTable(table);
    list->clear();
    // A list-only box shows its prompt while nothing is chosen; one that takes typing
    // holds it as its text.
    const Field *field = find(list);
    if (field && !list->isEditable() && !field->prompt.isEmpty())
        list->setPlaceholderText(field->prompt);
    const int index = source.columnIndex(column);
    for (int row = 0; row < source.count(); ++row)
        list->addItem(RowSource::displayText(source.valueAt(row, index)).trimmed());
    // Needed because a combo box makes the first item added to an empty list its current one.
    clear({list});
}

const Field *FieldMap::find(const QWidget *box) const
{
    for (const Field &field : m_fields) {
        if (field.box == box)
            return &field;
    }
    return nullptr;
}

const Field *FieldMap::find(const QString &column) const
{
    // The first match wins, so an empty name would find the first field tied to no column.
    for (const Field &field : m_fields) {
        if (field.column == column)
            return &field;
    }
    return nullptr;
}
