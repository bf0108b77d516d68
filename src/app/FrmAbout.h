#pragma once

#include "ui_FrmAbout.h"

#include <QDialog>

// The program's name and version.
class FrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit FrmAbout(QWidget *parent = nullptr);

private slots:
    void cmdOK_Click();

private:
    void Form_Load();

    Ui::FrmAbout ui;
};
