#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class FrmDelShuJu;
}

// Empties the ticked tables. The staff accounts are never offered.
class FrmDelShuJu : public QDialog
{
    Q_OBJECT

public:
    explicit FrmDelShuJu(QWidget *parent = nullptr);
    ~FrmDelShuJu() override;

private slots:
    void Command1_Click();
    void Command2_Click();

private:
    // Kept out of this header: uic's output is visible only inside this folder's library.
    std::unique_ptr<Ui::FrmDelShuJu> ui;
};
