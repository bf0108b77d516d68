#pragma once

#include "datasource.h"
#include "dialog.h"
#include "fieldmap.h"
#include "modes.h"
#include "ui_FrmYgGuanLi.h"

// The staff accounts of 管理员: list, add, edit, delete, find by name. The account
// with 编号 1 is protected.
class FrmYgGuanLi : public Dialog
{
    Q_OBJECT

public:
    explicit FrmYgGuanLi(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void Form_Load();
    void Form_Activate();
    void CmdTianJia_Click();
    void CmdBianJi_Click();
    void CmdSouSuo_Click();
    void CmdSave_Click();
    void CmdCancel_Click();
    void CmdDel_Click();
    void CmdExit_Click();
    void DataGrid1_RowColChange();

private:
    // Search finds an account by name; EditFound edits the account a search found,
    // with the search buttons still at hand.
    enum class Mode { Browse, Add, Edit, Search, EditFound };

    void SetMode(Mode mode);
    void ListAccounts();
    void ShowGrid();
    void ShowStaffRow();
    void Restore();
    void SearchAccount();
    bool FieldsChecked();
    bool LoginRuleKept(QLineEdit *box, const QString &what);
    void WriteAccount();
    void SaveAccount();
    bool IsProtectedAccount() const;
    // The role and the password boxes with their labels, hidden while searching.
    QList<QWidget *> RoleAndPasswordFields() const;

    Ui::FrmYgGuanLi ui;
    FieldMap m_fields;
    ModeControls<Mode> m_controls;
    Mode m_mode = Mode::Browse;
    DataSource Adodc1;
};
