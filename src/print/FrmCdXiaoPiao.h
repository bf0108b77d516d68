#pragma once

#include "ui_FrmCdXiaoPiao.h"

#include "datasource.h"
#include "dialog.h"
#include "fieldmap.h"
#include "formui.h"

// Prints the slip of any transaction again, by its number typed or scanned.
class FrmCdXiaoPiao : public Dialog
{
    Q_OBJECT

public:
    explicit FrmCdXiaoPiao(QWidget *parent = nullptr);

private slots:
    void Form_Load();
    void CmdDaYin_Click();
    void CmdExit_Click();

private:
    FormUi<Ui::FrmCdXiaoPiao> ui{this};
    DataSource Adodc1;
    FieldMap m_fields{this, {{ui.TxtJyBianHao, {}, QStringLiteral("请输入交易编号！"), KeyFilter::NoApostrophe}}};
};
