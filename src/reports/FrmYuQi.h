#pragma once

#include "ui_FrmYuQi.h"

#include "dialog.h"
#include "queryresult.h"

// The rentals out longer than the shop's overdue days, oldest first, to call the
// members who keep them.
class FrmYuQi : public Dialog
{
    Q_OBJECT

public:
    explicit FrmYuQi(QWidget *parent = nullptr);

private slots:
    void Form_Load();
    void CmdShuaXin_Click();
    void CmdDaoChu_Click();
    void CmdClose_Click();

private:
    // Reads the overdue days and the list anew.
    void ShowOverdue();

    Ui::FrmYuQi ui;
    QueryResult Adodc1;
};
