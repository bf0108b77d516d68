#pragma once

#include "ui_FrmDelShuJu.h"

#include <QDialog>

// Empties the ticked tables. The staff accounts are never offered.
class FrmDelShuJu : public QDialog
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
