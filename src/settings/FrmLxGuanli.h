#pragma once

#include "datasource.h"
#include "fieldmap.h"
#include "modes.h"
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
    void SaveEditedType();
    void SaveNewType();
    void RefuseDuplicate();

    Ui::FrmLxGuanli ui;
    DataSource Adodc1;
    FieldMap m_fields;
    ModeControls<Mode> m_controls;
    Mode m_mode = Mode::Browse;
    // The row shown when editing began: the grid may move while editing, the save
    // still writes this row.
    int m_editedRow = -1;
};
