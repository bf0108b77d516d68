#pragma once

#include "ui_FrmYqSheZhi.h"

#include "dialog.h"
#include "fieldmap.h"

#include <memory>

class Connection;

// The overdue days of the shop: rentals out longer are listed in "逾期未还".
class FrmYqSheZhi : public Dialog
{
    Q_OBJECT

public:
    explicit FrmYqSheZhi(QWidget *parent = nullptr);
    ~FrmYqSheZhi() override;

private slots:
    void Form_Load();
    void CmdSave_Click();
    void CmdCancel_Click();

private:
    Ui::FrmYqSheZhi ui;
    FieldMap m_fields;
    std::unique_ptr<Connection> m_connection;
};
