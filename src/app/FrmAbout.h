/*
 * Declares the about window, whose content is set once, during construction.
 */
#pragma once

#include "dialog.h"
#include "ui_FrmAbout.h"

// The program's name and version.
class FrmAbout : public Dialog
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
