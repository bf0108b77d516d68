#pragma once

#include <functional>

class QLineEdit;
class QString;
class QWidget;

// Every filter passes the keys that type no character into the box (Tab, Enter, Esc,
// navigation, shortcuts), and all but the list-only one Backspace and Delete too.
enum class KeyFilter {
    DigitsOnly,     // 0-9; any other character warns "只能输入数字"
    DigitsAndPoint, // as DigitsOnly, and the point
    ListOnly,       // nothing that would change the text: its value comes from its list
    NoApostrophe,   // every key but the apostrophe, silently
};

// Puts a filter on a field (a line edit or a combo box, editable or not). A refused
// key is discarded. refocus: after the warning of the digit filters the focus goes
// back to the field.
void InstallKeyFilter(QWidget *field, KeyFilter kind, bool refocus = true);

// Characters typed where no text is typed (a button, a grid) go into the box instead,
// replacing its text: a barcode scanner's number reaches the search box wherever the
// focus was left, never presses a button on its Enter and never moves a grid's row
// by the grid's own type-to-find. Space still presses a button; shortcuts pass.
void SendTypingTo(QWidget *from, QLineEdit *box);
// The same into the box that box() names at each key (none: the key stays where it is).
void SendTypingTo(QWidget *from, std::function<QLineEdit *()> box);

// While the box holds its prompt text ("关键词"), taking the focus selects it, however
// the focus came: the first key typed replaces the prompt.
void SelectPromptOnFocus(QLineEdit *box, const QString &prompt);
