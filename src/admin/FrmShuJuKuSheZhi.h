#pragma once

#include "databasesetting.h"
#include "dialog.h"
#include "fieldmap.h"
#include "formui.h"
#include "ui_FrmShuJuKuSheZhi.h"

// "数据库设置": the database the program uses, and another for its next start, tested
// before it is written into chengyu.conf. Administrators only.
class FrmShuJuKuSheZhi : public Dialog
{
    Q_OBJECT

public:
    explicit FrmShuJuKuSheZhi(QWidget *parent = nullptr);

private slots:
    void Form_Load();
    void CmdCeShi_Click();
    void CmdSave_Click();
    void CmdExit_Click();

private:
    void ShowPlace(const DatabasePlace &place);
    // The typed database, trimmed; empty, after the box that says so, when nothing is typed.
    QString TypedDatabase();
    // The box that tells the outcome; true when the database can be used.
    bool TellOutcome(const ConnectionTest &test);

    FormUi<Ui::FrmShuJuKuSheZhi> ui{this};
    FieldMap m_fields;
    QString m_settingFile;
};
