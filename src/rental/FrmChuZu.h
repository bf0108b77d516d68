#pragma once

#include "ui_FrmChuZu.h"

#include "datasource.h"
#include "dialog.h"
#include "fieldmap.h"
#include "queryresult.h"

// Renting one copy of a disc to a member: find the member, find the title, "出租".
class FrmChuZu : public Dialog
{
    Q_OBJECT

public:
    explicit FrmChuZu(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Form_Load();
    void TxtWords_Click();
    void TxtWords_Change();
    void TxtKeyWords_Click();
    void CmdHySouSuo_Click();
    void CmdSouSuo_Click();
    void DataGrid1_RowColChange();
    void CmdChuZu_Click();
    void CmdClear_Click();
    void CmdExit_Click();

private:
    void TxtWords_KeyPress();
    void TxtKeyWords_KeyPress();
    void ShowNextTransactionNumber();
    void ShowMemberFromGrid();
    void ShowDiscFromGrid();
    void ClearMemberFields();
    // Whether a search may run on the box's key; warns when it is empty.
    bool KeyGiven(const QLineEdit *box, const QString &title);
    bool MemberSearch();
    bool DiscSearch();
    void ShowMemberGrid();
    void ShowDiscGrid();
    void Rent();

    Ui::FrmChuZu ui;
    // Each result keeps its own current row while the grid shows the other.
    QueryResult m_members;
    QueryResult m_discs;
    // The journal's connection: numbering and the rental's transaction.
    DataSource m_journal;
    bool GridShowsMembers = true;

    // Set up in the constructor, once the form's boxes exist.
    FieldMap m_memberFields;
    FieldMap m_discFields;
};
