#pragma once

#include "unloadcheckeddialog.h"

class DbError;

// An editor of a table that must keep at least one row: every way of closing
// re-reads the whole table and, while it is empty, warns, enters add mode and stays.
class NonEmptyListEditor : public UnloadCheckedDialog
{
    Q_OBJECT

protected:
    NonEmptyListEditor(const QString &atLeastOne, QWidget *parent);

    // Re-reads the whole table, whatever the last query was (a save may have left
    // the rows of one name), and gives its row count. Throws DbError.
    virtual int ReadWholeTable() = 0;
    virtual void EnterAddMode() = 0;
    // The standard error box, then the window closes through the same check.
    void CloseAfterFailure(const DbError &error);

private:
    bool Form_Unload() final;

    const QString m_atLeastOne;
};
