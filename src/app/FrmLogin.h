#pragma once

#include "datasource.h"
#include "dialog.h"
#include "ui_FrmLogin.h"

// The first window of the program, and the window a logout brings back: checks that
// the program may start, then logs a staff member in and opens the main window.
class FrmLogin : public Dialog
{
    Q_OBJECT

public:
    explicit FrmLogin(QWidget *parent = nullptr);

    // False when the start-up checks ended the program (tests go on after the end).
    bool started() const { return Started; }

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    bool Form_Initialize();
    bool CheckAfterUncleanEnd();
    bool Form_Load();
    void OpenMainWindow();

    Ui::FrmLogin ui;
    DataSource Adodc1;
    bool Started = false;
};
