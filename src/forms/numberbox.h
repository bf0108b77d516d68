#pragma once

#include "recordnumber.h"

#include <QString>

class QLineEdit;

// A box for a record's number, preset with the kind's letters ("HY", "DP") so that the
// clerk types only the digits.

// The kind's letters, with the caret after them.
void PresetNumber(QLineEdit *box, RecordNumberKind kind);
// The focus to the box with the caret at its end, also after the dialog has given
// the box its first focus, which selects the text.
void FocusAtEnd(QLineEdit *box);
// The number typed: a scanned number typed behind the preset letters is that number;
// the box shows it.
QString TypedNumber(QLineEdit *box, RecordNumberKind kind);
