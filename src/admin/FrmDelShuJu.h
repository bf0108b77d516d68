#pragma once

#include "dialog.h"
#include "ui_FrmDelShuJu.h"

// Empties the ticked tables. The staff accounts are never offered.
class FrmDelShuJu : public Dialog
{
    Q_OBJECT

public:
    explicit FrmDelShuJu(QWidget *parent = nullptr);

private slots:
    void Command1_Click();
    void Command2_Click();

private:
    Ui::FrmDelShuJu ui;
};
