#pragma once

#include "ui_FrmSuoDing.h"

#include <QDialog>

class QSessionManager;

// The lock screen: while it is up nothing else of the program reacts, and it closes
// only for the password of the staff member who logged in.
class FrmSuoDing : public QDialog
{
    Q_OBJECT

public:
    explicit FrmSuoDing(QWidget *parent = nullptr);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void cmdOK_Click();
    void Session_CommitData(QSessionManager &manager);

private:
    bool Form_Unload();
    bool PasswordRight() const;

    Ui::FrmSuoDing ui;
};
