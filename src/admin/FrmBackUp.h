#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

namespace Ui {
class FrmBackUp;
}

// Backup and restore of the database file. The window holds no connection of its own.
class FrmBackUp : public QDialog
{
    Q_OBJECT

public:
    explicit FrmBackUp(QWidget *parent = nullptr);
    ~FrmBackUp() override;

private slots:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void CmdBak_Click();
    void CmdHuiFu_Click();
    void CmdCancel_Click();
    void Timer1_Timer();

private:
    void SetControlsEnabled(bool enabled);

    // Kept out of this header: uic's output is visible only inside this folder's library.
    std::unique_ptr<Ui::FrmBackUp> ui;
    QTimer Timer1;
};
