#pragma once

#include "datasource.h"
#include "ui_ReferenceListEditor.h"
#include "NonEmptyListEditor.h"

class DbError;
class QShowEvent;

// What sets one list editor apart from the others.
struct ReferenceList
{
    QString table;        // the table; its name column carries the same name
    QString caption;      // window caption and heading
    QString nameLabel;
    QString chooseFirst;  // 编辑 without a shown row
    QString emptyName;
    QString updated;
    QString added;
    QString exists;
    QString atLeastOne;   // closing or restoring with the table empty
    bool readAtLoad;      // else the list is read each time the window is shown
    // After a duplicate name, add or edit mode stays with the typed name; else the
    // editor returns to the list.
    bool keepsEntryAfterDuplicate;
    bool deleteMovesToNext;
};

// An editor of one of the small lists a disc carries (语言, 类别, 供货商): a grid of
// 编号 and name, add, edit, delete. The table cannot be left empty.
class ReferenceListEditor : public NonEmptyListEditor
{
    Q_OBJECT

public:
    ReferenceListEditor(const ReferenceList &list, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    int ReadWholeTable() override;
    void EnterAddMode() override;

private slots:
    void Form_Load();
    void Form_Activate();
    void CmdTianJia_Click();
    void CmdBianJi_Click();
    void CmdDel_Click();
    void CmdExit_Click();
    void CmdSave_Click();
    void CmdCancel_Click();
    void DataGrid1_RowColChange();

private:
    void ReadList();
    void RefreshList();
    void ShowCurrentRow();
    bool SaveEditedRow(const QString &name);
    bool SaveNewRow(const QString &name);
    void ReturnToList();

    const ReferenceList m_list;
    Ui::ReferenceListEditor ui;
    DataSource Adodc1;
    // Adodc1 holds the rows matching a refused name instead of the whole list.
    bool m_showingMatches = false;
};
