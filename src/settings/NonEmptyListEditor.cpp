#include "NonEmptyListEditor.h"

#include "dberror.h"
#include "errorbox.h"
#include "messagebox.h"
#include "module1.h"

NonEmptyListEditor::NonEmptyListEditor(const QString &atLeastOne, QWidget *parent)
    : UnloadCheckedDialog(parent), m_atLeastOne(atLeastOne)
{
}

void NonEmptyListEditor::CloseAfterFailure(const DbError &error)
{
    ShowErrorBox(error);
    close();
}

bool NonEmptyListEditor::Form_Unload()
{
    int rows = 0;
    try {
        rows = ReadWholeTable();
    } catch (const DbError &error) {
        // Nothing can be checked; keeping the window open would trap the clerk.
        ShowErrorBox(error);
        return true;
    }
    if (rows > 0)
        return true;
    MessageBox::warning(this, QString(), m_atLeastOne);
    EnterAddMode();
    return false;
}
