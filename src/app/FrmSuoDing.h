#pragma once

#include "ui_FrmSuoDing.h"

#include "disabledbehind.h"
#include "unloadcheckeddialog.h"

#include <memory>

class QSessionManager;

// The lock screen: while it is up nothing else of the program reacts, and it closes
// only for the password of the staff member who logged in.
class FrmSuoDing : public UnloadCheckedDialog
{
    Q_OBJECT

public:
    explicit FrmSuoDing(QWidget *parent = nullptr);

protected:
    // Every way of closing: the program's end, Alt+F4, the main window's close.
    bool Form_Unload() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void cmdOK_Click();
    void Session_CommitData(QSessionManager &manager);

private:
    bool PasswordRight() const;
    void RefusePassword();

    Ui::FrmSuoDing ui;
    // While the lock is up nothing behind it acts.
    std::unique_ptr<DisabledBehind> m_behind;
};
