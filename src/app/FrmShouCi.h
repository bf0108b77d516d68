#pragma once

#include "dialog.h"
#include "modes.h"
#include "ui_FrmShouCi.h"

// The first start of an installed program, before it has a database: makes a new
// shop with its first administrator (and demo data on request), or restores one from
// a backup file. The login follows.
class FrmShouCi : public Dialog
{
    Q_OBJECT

public:
    explicit FrmShouCi(QWidget *parent = nullptr);

    // The account to log in with: the new administrator; empty after a restore.
    QString account() const { return m_account; }

private slots:
    void OptionXinJian_Click();
    void OptionHuiFu_Click();
    void CmdLiuLan_Click();
    void CmdOK_Click();
    void CmdCancel_Click();

private:
    enum class Mode { New, Restore };

    void Form_Load();
    void SetMode(Mode mode);
    bool Refuse(const QString &text, QLineEdit *box);
    bool MakeNewShop();
    bool RestoreShop();

    Ui::FrmShouCi ui;
    Mode m_mode = Mode::New;
    ModeControls<Mode> m_modeControls;
    QString m_account;
};
