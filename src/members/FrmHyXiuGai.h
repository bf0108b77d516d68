#pragma once

#include "ui_FrmHyXiuGai.h"

#include "datasource.h"
#include "dialog.h"
#include "fieldmap.h"
#include "formui.h"
#include "queryresult.h"

// Corrects a member's name, sex, address, telephone and type. In its own mode it
// finds members itself; opened from the member query window on the number of that
// window's current row it works on that member.
class FrmHyXiuGai : public Dialog
{
    Q_OBJECT

public:
    // No number: own mode.
    explicit FrmHyXiuGai(QWidget *parent = nullptr, const QString &queryMember = {});
    // The member of the query window this window works on; empty in own mode.
    QString QueryMember() const;

signals:
    // The query mode's member was saved: the query window reads its row again.
    void RecordStored();

private slots:
    void Form_Load();
    void TxtKeyWords_Click();
    void CmdSouSuo_Click();
    void DataGrid1_RowColChange(const QModelIndex &current);
    void CmdXiuGai_Click();
    void CmdCancel_Click();
    void CmdXxCs_Click();
    void CmdExit_Click();

private:
    // Query while a query window's member was given and this window has not searched
    // since.
    enum class Mode { Own, Query };

    void LoadMemberTypes();
    void ShowMemberFromResult();
    void ShowMemberFromQueryWindow();
    // Reads the member again and fills the fields; what "修改" writes is checked
    // against what was read here.
    void ShowMember(const QString &number);
    void LayOutGrid();
    void StoreMember();

    FormUi<Ui::FrmHyXiuGai> ui{this};
    // The own search result, shown in the grid.
    QueryResult Adodc1;
    // The member the fields show, as read when they were filled.
    DataSource Adodc2;
    DataSource Adodc3; // the member types
    FieldMap m_fields{this,
                      {
                          {ui.TxtKeyWords, {}, {}, std::nullopt, QStringLiteral("关键词")},
                          {ui.TxtBianhao, QStringLiteral("会员编号")},
                          {ui.TxtName, QStringLiteral("会员姓名")},
                          {ui.ComboxLeiXing, QStringLiteral("会员类型"), {}, KeyFilter::ListOnly,
                           QStringLiteral("请选择会员类型")},
                          {ui.TxtZhuzhi, QStringLiteral("会员住址")},
                          {ui.TxtTel, QStringLiteral("会员电话")},
                          {ui.TxtHuiFei, QStringLiteral("帐户余额")},
                      }};
    Mode m_mode = Mode::Own;
    // The member of the query window's current row when this window opened; that
    // window cannot move to another row while this one is open over it.
    const QString m_queryMember;
};
