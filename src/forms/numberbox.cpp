#include "numberbox.h"

#include <QLineEdit>
#include <QMetaObject>

void PresetNumber(QLineEdit *box, RecordNumberKind kind)
{
    box->setText(RecordNumberPrefix(kind));
    box->end(false);
}

void FocusAtEnd(QLineEdit *box)
{
    box->setFocus();
    QMetaObject::invokeMethod(
        box, [box] { box->end(false); }, Qt::QueuedConnection);
}

QString TypedNumber(QLineEdit *box, RecordNumberKind kind)
{
    const QString number = WithoutPresetLetters(kind, box->text());
    if (number != box->text())
        box->setText(number);
    return number;
}
