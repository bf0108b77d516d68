#pragma once

#include "dialog.h"
#include "formui.h"
#include "ui_FrmShuJuJianCha.h"

// "数据检查": whether the shop's books balance, and the rows that do not.
class FrmShuJuJianCha : public Dialog
{
    Q_OBJECT

public:
    explicit FrmShuJuJianCha(QWidget *parent = nullptr);

private slots:
    void Form_Load();
    void CmdJianCha_Click();
    void CmdExit_Click();

private:
    void Check();

    FormUi<Ui::FrmShuJuJianCha> ui{this};
};
