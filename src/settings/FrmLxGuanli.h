#pragma once

#include "datasource.h"
#include "fieldmap.h"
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
    void LoadMemberTypes();
    void ShowNextTypeNumber();
    void ShowCurrentType();
    void SaveEditedType();
    void SaveNewType();
    void RefuseDuplicate();

    Ui::FrmLxGuanli ui;
    DataSource Adodc1;
    FieldMap m_fields;
};
