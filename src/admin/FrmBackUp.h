#pragma once

#include "dialog.h"
#include "messagebox.h"
#include "ui_FrmBackUp.h"

#include <QTimer>
#include <functional>

// Backup and restore of the database file, or of a shop on a server as the server's
// dump. The window holds no connection of its own.
class FrmBackUp : public Dialog
{
    Q_OBJECT

public:
    explicit FrmBackUp(QWidget *parent = nullptr);

private slots:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void CmdBak_Click();
    void CmdHuiFu_Click();
    void CmdCancel_Click();
    void Timer1_Timer();

private:
    void RunCopy(const QString &source, QPushButton *button, MessageBox::Icon missingIcon,
                 const std::function<bool()> &copy);
    void SetControlsEnabled(bool enabled);

    Ui::FrmBackUp ui;
    QTimer Timer1;
    // What the completion box says about the copy just made.
    QString m_doneText;
};
