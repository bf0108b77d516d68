#pragma once

#include "ui_FrmHyChongZhi.h"

#include "fieldmap.h"
#include "formui.h"
#include "modes.h"
#include "numberbox.h"
#include "queryresult.h"

#include "dialog.h"

// Tops up a member's prepaid balance and journals the amount as 冲值.
class FrmHyChongZhi : public Dialog
{
    Q_OBJECT

public:
    explicit FrmHyChongZhi(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void Form_Load();
    void Form_Activate();
    void CmdSouSuo_Click();
    void CmdChongZhi_Click();
    void CmdClear_Click();
    void CmdExit_Click();

private:
    // One search allows one recharge.
    enum class Mode { NoMember, MemberFound, Recharged };

    void SetMode(Mode mode);
    void ShowFoundMember();

    FormUi<Ui::FrmHyChongZhi> ui{this};
    // The last search; its first row is the member a recharge acts on.
    QueryResult Adodc1;
    // The whole number, as typed: no wildcard is added.
    NumberLookup m_lookup{this,
                          ui.TxtKeyWords,
                          Adodc1,
                          {RecordNumberKind::Member, NumberMatch::AsTyped, QStringLiteral("会员搜索"),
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
                          {ui.TxtJinE, {}, QStringLiteral("请输入冲值金额！"), KeyFilter::DigitsAndPoint, {}, false},
                      }};
    ModeControls<Mode> m_controls;
    Mode m_mode = Mode::NoMember;
};
