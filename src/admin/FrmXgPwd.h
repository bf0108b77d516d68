#pragma once

#include "datasource.h"

#include <QDialog>
#include <memory>

namespace Ui {
class FrmXgPwd;
}

// The logged-in staff member changes the own password.
class FrmXgPwd : public QDialog
{
    Q_OBJECT

public:
    explicit FrmXgPwd(QWidget *parent = nullptr);
    ~FrmXgPwd() override;

private slots:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();

private:
    bool FieldsChecked();
    void Warn(const QString &text);

    // Kept out of this header: uic's output is visible only inside this library.
    std::unique_ptr<Ui::FrmXgPwd> ui;
    DataSource Adodc1;
};
