#pragma once

#include "keyfilters.h"
#include "messagebox.h"
#include "numbers.h"

#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

class DataSource;
class RowSource;
struct IntegerSetting;
struct TextSetting;
class QComboBox;
class QWidget;

// One box of a window: the column it shows and writes, the message when it is
// checked empty, its key filter and, for a combo box, the prompt that counts as no
// entry.
struct Field
{
    QWidget *box;                 // a QLineEdit or a QComboBox
    QString column = {};          // empty: the box is tied to no column
    QString emptyMessage = {};    // empty: the default check passes it over
    std::optional<KeyFilter> filter = std::nullopt;
    QString prompt = {};          // a combo box's prompt ("请选择语言")
    bool refocusAfterFilter = true;
    std::optional<NumberKind> numberKind = std::nullopt;
    const IntegerSetting *setting = nullptr; // a count bounded by this setting's rule
    bool trimmed = false;

    // An amount or count: checked by checkNumbers(), written as the number it reads.
    Field asNumber(NumberKind kind) const
    {
        Field field = *this;
        field.numberKind = kind;
        return field;
    }
    // A setting's whole number: checked by checkNumbers() against the setting's own
    // bounds and told with its rule ("标签列数必须是 1 到 5 之间的整数"), never with the
    // wider one of counts; blanks around it are not stored.
    Field asSetting(const IntegerSetting &rule) const
    {
        Field field = asNumber(NumberKind::Count);
        field.setting = &rule;
        field.trimmed = true;
        return field;
    }
    // A name: blanks around it are not stored, and blanks alone count as empty.
    Field asName() const
    {
        Field field = *this;
        field.trimmed = true;
        return field;
    }
};

// A check step of its own order: the box and its message, for windows whose buttons
// check the same boxes in different orders or with different texts.
struct CheckStep
{
    QWidget *box;
    QString message;
    QWidget *focus = nullptr; // where the focus goes after the box; the box itself when null
};

// A window declares its boxes once; showing a row, checking the boxes and writing a
// row all read that one declaration. The boxes exist only after setupUi, so a window
// assigns its map in the constructor, after setupUi.
class FieldMap
{
public:
    FieldMap() = default;
    FieldMap(QWidget *window, std::vector<Field> fields);

    // The box of each failed check: its icon and title.
    void setCheckBox(MessageBox::Icon icon, const QString &title);
    // Puts each field's key filter on its box; call once, in the constructor.
    void installFilters() const;

    // Fills each box that has a column from the source's current row. A combo box
    // shows a stored value even when its list does not hold it, a text box even when
    // it is longer than the box takes typed.
    void show(const RowSource &row) const;
    // Shows one stored value in the box of its column, as show(row) does.
    void show(const QString &column, const QString &value) const;
    // The fields with a message, in declared order (or the given steps in their
    // order): the first empty one gets its box, the focus goes to it (or to the step's
    // focus), and false is returned.
    bool check() const;
    bool check(const std::vector<CheckStep> &steps) const;
    // The number fields that are not empty, in declared order: the first that breaks
    // the number rule gets a warning box with the rule, the focus and its text
    // selected, and false is returned.
    bool checkNumbers() const;
    // The box whose column is the text setting's name holds no more than its rule
    // allows (as it would be stored); else the same warning, with the setting's rule.
    bool checkSetting(const TextSetting &setting) const;

    // Empty text, or a combo box still showing its prompt.
    bool isEmpty(const QWidget *box) const;
    // Whether the clerk has typed into a box of a column since it was last filled or
    // emptied (what closing the window would lose). Lists are not followed.
    bool edited() const;
    // What the box shows, untrimmed.
    QString text(const QWidget *box) const;
    QString text(const QString &column) const;
    // What is stored for a column: a number field's number, a name trimmed, any
    // other box's text as it is. Number fields must have passed checkNumbers().
    QVariant value(const QString &column) const;
    // Every column's value, by column name.
    QVariantMap values() const;
    // Writes the value of every box with a column into the data source's current row
    // (or the row being added), in declared order.
    void write(DataSource &target) const;
    // Empties the given boxes; a combo box goes back to its prompt.
    void clear(const std::vector<QWidget *> &boxes) const;
    // Empties every box of the map.
    void clearAll() const;
    // Fills a combo box with the values of a column of a small table, each trimmed of
    // surrounding blanks, in stored order; nothing is chosen afterwards, and the box
    // shows its prompt. Throws DbError.
    void fillList(QComboBox *list, DataSource &source, const QString &table, const QString &column) const;

    const std::vector<Field> &fields() const { return m_fields; }

private:
    const Field *find(const QWidget *box) const;
    const Field *find(const QString &column) const;
    QVariant value(const Field &field) const;
    // The number rule, or the setting's, for a number field's text.
    ParsedNumber parsedNumber(const Field &field) const;
    void showValue(const Field &field, const QString &value) const;
    bool refuse(const Field &field, const QString &message) const;

    QWidget *m_window = nullptr;
    std::vector<Field> m_fields;
    MessageBox::Icon m_icon = MessageBox::Icon::Information;
    QString m_title;
};
