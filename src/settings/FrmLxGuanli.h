#pragma once

#include "datasource.h"
#include "ui_FrmLxGuanli.h"
#include "NonEmptyListEditor.h"

class DbError;

// The member types of 会员类型: list, add, edit, delete. It cannot be closed while
// the table is empty.
class FrmLxGuanli : public NonEmptyListEditor
{
    Q_OBJECT

public:
    explicit FrmLxGuanli(QWidget *parent = nullptr);

protected:
    int ReadWholeTable() override;
    void EnterAddMode() override;

private slots:
    void Form_Load();
    void CmdTianJia_Click();
    void CmdBianJi_Click();
    void CmdDel_Click();
    void CmdExit_Click();
    void CmdSave_Click();
    void CmdCancel_Click();
    void DataGrid1_RowColChange();

private:
    enum class Mode { Browse, Add, Edit };

    void SetMode(Mode mode);
    void LoadMemberTypes();
    void ShowNextTypeNumber();
    void ShowCurrentType();
    // A type as the boxes give it, checked.
    struct TypeEntry
    {
        QString name;
        double rent = 0;
        double fee = 0;
        qint64 limit = 0;
    };
    bool ReadEntry(TypeEntry &entry);
    void StoreEntry(const TypeEntry &entry);
    void SaveEditedType(const TypeEntry &entry);
    void SaveNewType(const TypeEntry &entry);
    void RefuseDuplicate();

    Ui::FrmLxGuanli ui;
    DataSource Adodc1;
    bool EditingType = false;
    // The row shown when editing began: the grid may move while editing, the save
    // still writes this row.
    int m_editedRow = -1;
};
