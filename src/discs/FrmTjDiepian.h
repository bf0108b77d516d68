#pragma once

#include "ui_FrmTjDiepian.h"

#include "datasource.h"
#include "dialog.h"
#include "fieldmap.h"
#include "formui.h"

// A new title for the catalogue 碟片: the next disc number, the short code built from
// the title, the languages, categories and suppliers of the reference tables, today's
// date. "添加并继续" stays for the next title, "添加并返回" closes.
class FrmTjDiepian : public Dialog
{
    Q_OBJECT

public:
    explicit FrmTjDiepian(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void Form_Load();
    void Form_Activate();
    void TxtPianming_Change();
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();

private:
    // Checks the price and the quantity, appends the row and shows the success box;
    // false when nothing was stored.
    bool AddDisc();

    FormUi<Ui::FrmTjDiepian> ui{this};
    DataSource Adodc1;
    FieldMap m_fields{this,
                      {
                          {ui.TxtBianhao, QStringLiteral("碟片编号")},
                          {ui.TxtPianming, QStringLiteral("片名")},
                          {ui.TxtPyjm, QStringLiteral("拼音简码")},
                          {ui.TxtZhuyan, QStringLiteral("主演")},
                          {ui.Comboxyuyan, QStringLiteral("语言"), {}, KeyFilter::ListOnly, QStringLiteral("请选择语言")},
                          {ui.Comboxleibie, QStringLiteral("类别"), {}, KeyFilter::ListOnly, QStringLiteral("请选择类别")},
                          Field{ui.TxtJiage, QStringLiteral("价格"), {}, KeyFilter::DigitsAndPoint}.asNumber(NumberKind::Money),
                          Field{ui.TxtShuliang, QStringLiteral("库存数量"), {}, KeyFilter::DigitsOnly}.asNumber(NumberKind::Count),
                          {ui.Comboxghs, QStringLiteral("供货商"), {}, KeyFilter::ListOnly, QStringLiteral("请选择供货商")},
                          {ui.TxtDate, QStringLiteral("入库日期")},
                      }};
};
