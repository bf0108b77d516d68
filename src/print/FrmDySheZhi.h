#pragma once

#include "ui_FrmDySheZhi.h"

#include "datasource.h"
#include "dialog.h"
#include "fieldmap.h"
#include "formui.h"

// The settings of slips and label sheets: the shop's name and address on the slips,
// their paper, whether each money action prints one, the printer and the grid of
// the label sheets.
class FrmDySheZhi : public Dialog
{
    Q_OBJECT

public:
    explicit FrmDySheZhi(QWidget *parent = nullptr);

private slots:
    void Form_Load();
    void ChkDaYin_Click();
    void CmdSave_Click();
    void CmdExit_Click();

private:
    FormUi<Ui::FrmDySheZhi> ui{this};
    DataSource Adodc1;
    FieldMap m_fields;
};
