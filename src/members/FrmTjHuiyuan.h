#pragma once

#include "ui_FrmTjHuiyuan.h"

#include "datasource.h"
#include "fieldmap.h"
#include "formui.h"

#include "dialog.h"

// Registers new members: the member row with its opening balance and the journal's
// 注册 row, stored together.
class FrmTjHuiyuan : public Dialog
{
    Q_OBJECT

public:
    explicit FrmTjHuiyuan(QWidget *parent = nullptr);

private slots:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    // The add of both buttons: the number the member was stored under, or empty.
    QString AddMember(bool writeBorrowCount);
    void LoadMemberTypes();
    void Warn(const QString &text);

    FormUi<Ui::FrmTjHuiyuan> ui{this};
    DataSource Adodc1;
    FieldMap m_fields{this,
                      {
                          {ui.TxtName, QStringLiteral("会员姓名"), QStringLiteral("请输入会员姓名")},
                          {ui.TxtZhuzhi, QStringLiteral("会员住址"), QStringLiteral("请输入会员住址")},
                          {ui.TxtTel, QStringLiteral("会员电话"), QStringLiteral("请输入电话")},
                          {ui.ComboxLeiXing, QStringLiteral("会员类型"), QStringLiteral("请选择会员类型"),
                           KeyFilter::ListOnly, QStringLiteral("请选择会员类型")},
                          {ui.ComboHuiFei, {}, {}, KeyFilter::DigitsAndPoint, QStringLiteral("选择注册会费"), false},
                      }};
};
