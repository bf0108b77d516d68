#pragma once

#include "ui_FrmGuiHuan.h"

#include "dialog.h"
#include "fieldmap.h"
#include "modes.h"
#include "money.h"
#include "queryresult.h"

#include <QDate>

// Returning a rented disc: find the member's open rentals, pick one, pay from the
// account or with cash, "归还".
class FrmGuiHuan : public Dialog
{
    Q_OBJECT

public:
    explicit FrmGuiHuan(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Form_Load();
    void TxtWords_Click();
    void CmdHySouSuo_Click();
    void DataGrid1_RowColChange(int row);
    void Option1_Click();
    void Option2_Click();
    void TxtXianJin_Change();
    void CmdGuiHuan_Click();
    void CmdClear_Click();
    void CmdExit_Click();

private:
    enum class Payment { Account, Cash };

    void DataGrid1_KeyPress();
    void ShowGrid();
    void ShowRentalFromGrid();
    void UpdateBalanceForCash();
    void SetPayment(Payment payment);
    void ReturnShown(Money cash);

    Ui::FrmGuiHuan ui;
    QueryResult m_rentals;
    // Set up in the constructor, once the form's boxes exist.
    FieldMap m_fields;
    ModeControls<Payment> m_paymentControls;
    Payment m_payment = Payment::Account;
    // The rental shown, as stored when it was read: the return closes this rental and
    // no other, and the reckoning starts from these values, whatever the grid or the
    // boxes show meanwhile. No number: nothing is shown.
    struct ShownRental
    {
        QString number;
        QString rentedOn;
        Money dailyRent;
        Money balance;
    };
    ShownRental m_shownRental;
    QDate m_returnDay;
};
