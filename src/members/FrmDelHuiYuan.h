#pragma once

#include "ui_FrmDelHuiYuan.h"

#include "fieldmap.h"
#include "formui.h"
#include "modes.h"
#include "numberbox.h"
#include "queryresult.h"

#include "dialog.h"

// Removes a member from 会员 after a question; the journal keeps the member's rows.
class FrmDelHuiYuan : public Dialog
{
    Q_OBJECT

public:
    explicit FrmDelHuiYuan(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void Form_Load();
    void Form_Activate();
    void CmdSouSuo_Click();
    void CmdDel_Click();
    void CmdClear_Click();
    void CmdExit_Click();

private:
    enum class Mode { NoMember, MemberFound };

    void SetMode(Mode mode);
    void ShowFoundMember();

    FormUi<Ui::FrmDelHuiYuan> ui{this};
    // The last search; its first row is the member shown, the one "删除" removes.
    QueryResult Adodc1;
    // Any part of the number finds the member.
    NumberLookup m_lookup{this,
                          ui.TxtKeyWords,
                          Adodc1,
                          {RecordNumberKind::Member, NumberMatch::Contains, QStringLiteral("会员搜索"),
                           QStringLiteral("请输入会员编号！")}};
    FieldMap m_fields{this,
                      {
                          {ui.TxtBianhao, QStringLiteral("会员编号")},
                          {ui.TxtName, QStringLiteral("会员姓名")},
                          {ui.TxtSex, QStringLiteral("性别")},
                          {ui.TxtZhuzhi, QStringLiteral("会员住址")},
                          {ui.TxtTel, QStringLiteral("会员电话")},
                          {ui.TxtLeiXing, QStringLiteral("会员类型")},
                          {ui.TxtHuiFei, QStringLiteral("帐户余额")},
                      }};
    ModeControls<Mode> m_controls;
    Mode m_mode = Mode::NoMember;
};
