/*
 * Declares the password window, whose single data source holds the account's row from loading
 * until the change is written.
 */
#pragma once

#include "datasource.h"
#include "dialog.h"
#include "ui_FrmXgPwd.h"

// The logged-in staff member changes the own password.
class FrmXgPwd : public Dialog
{
    Q_OBJECT

public:
    explicit FrmXgPwd(QWidget *parent = nullptr);

private slots:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();

private:
    bool FieldsChecked();
    void Warn(const QString &text);

    Ui::FrmXgPwd ui;
    DataSource Adodc1;
};
