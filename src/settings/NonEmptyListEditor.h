#pragma once

#include "modes.h"
#include "unloadcheckeddialog.h"

class DataSource;
class DbError;
class QLineEdit;

// An editor of a table that must keep at least one row: every way of closing
// re-reads the whole table and, while it is empty, warns, enters add mode and stays.
// It lists the rows, adds one, edits the row shown or deletes the current one.
class NonEmptyListEditor : public UnloadCheckedDialog
{
    Q_OBJECT

protected:
    enum class Mode { Browse, Add, Edit };

    NonEmptyListEditor(const QString &atLeastOne, QWidget *parent);

    // Re-reads the whole table, whatever the last query was (a save may have left
    // the rows of one name), and gives its row count. Throws DbError.
    virtual int ReadWholeTable() = 0;
    virtual void EnterAddMode() = 0;
    // The standard error box, then the window closes through the same check.
    void CloseAfterFailure(const DbError &error);

    void SetMode(Mode mode);
    // "编辑" on the row shown: a warning and false while no name is shown or no row
    // is current (after a delete the boxes show a row that is gone).
    bool StartEditing(const DataSource &list, const QLineEdit *name, const QString &chooseFirst);
    // "删除" on the current row after the question; without a current row the editor
    // enters add mode. True when the row was deleted; a failure gets the error box.
    bool DeleteCurrentRow(DataSource &list);

    ModeControls<Mode> m_controls;
    Mode m_mode = Mode::Browse;
    // The row shown when editing began: the grid may move while editing, the save
    // still writes this row.
    int m_editedRow = -1;

private:
    bool Form_Unload() final;

    const QString m_atLeastOne;
};
