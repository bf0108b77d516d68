/*
 * Holds the steps the list editors share: switching modes, starting an edit, deleting after a
 * question and checking on close. Subclasses supply the reading of the table and the entry into
 * add mode.
 */
#include "NonEmptyListEditor.h"

#include "datasource.h"
#include "dberror.h"
#include "errorbox.h"
#include "messagebox.h"
#include "module1.h"

#include <QLineEdit>

NonEmptyListEditor::NonEmptyListEditor(const QString &atLeastOne, QWidget *parent)
    : UnloadCheckedDialog(parent), m_atLeastOne(atLeastOne)
{
}

void NonEmptyListEditor::CloseAfterFailure(const DbError &error)
{
    ShowErrorBox(error);
    close();
}

void NonEmptyListEditor::SetMode(Mode mode)
{
    m_mode = mode;
    m_controls.apply(mode);
}

bool NonEmptyListEditor::StartEditing(const DataSource &list, const QLineEdit *name, const QString &chooseFirst)
{
    if (name->text().isEmpty() || list.currentRow() < 0) {
        MessageBox::warning(this, QString(), chooseFirst);
        return false;
    }
    // An index into the rows now loaded, so it holds only until the list is read again.
    m_editedRow = list.currentRow();
    SetMode(Mode::Edit);
    return true;
}

bool NonEmptyListEditor::DeleteCurrentRow(DataSource &list)
{
    if (MessageBox::warning(this, QString(), QStringLiteral("你确定要删除吗？"), MessageBox::Buttons::YesNoDefaultNo)
        != MessageBox::Answer::Yes)
        return false;
    // The question has been asked by now, even if nothing is current; a Yes then leads to add mode
    // instead of a delete.
    if (list.currentRow() < 0) {
        EnterAddMode();
        return false;
    }
    try {
        list.deleteCurrent();
    } catch (const DbError &error) {
        ShowErrorBox(error);
        return false;
    }
    return true;
}

bool NonEmptyListEditor::Form_Unload()
{
    int rows = 0;
    try {
        // This replaces whatever result the editor had loaded, even when closing is then refused.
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
