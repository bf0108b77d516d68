#pragma once

#include "ui_FrmDelDiepian.h"

#include "dialog.h"
#include "fieldmap.h"
#include "formui.h"
#include "modes.h"
#include "numberbox.h"
#include "queryresult.h"

#include <QVariantMap>

// Removes one title from 碟片: look it up by its number (a LIKE pattern as typed),
// check the details, confirm. A title with copies still out is kept.
class FrmDelDiepian : public Dialog
{
    Q_OBJECT

public:
    explicit FrmDelDiepian(QWidget *parent = nullptr);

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
    enum class Mode { Empty, Found };

    void SetMode(Mode mode);
    void ShowFoundDisc();

    FormUi<Ui::FrmDelDiepian> ui{this};
    // The last look-up; its first row is the title shown.
    QueryResult Adodc1;
    // The typed text is the pattern itself: a plain number finds that number only.
    NumberLookup m_lookup{this,
                          ui.TxtKeyWords,
                          Adodc1,
                          {RecordNumberKind::Disc, NumberMatch::AsTyped, QStringLiteral("碟片搜索"),
                           QStringLiteral("请输入碟片编号！"), true}};
    // The title shown, as read: a look-up that finds nothing leaves it, and "删除"
    // removes that one.
    QVariantMap m_shown;
    FieldMap m_fields{this,
                      {
                          {ui.TxtBianhao, QStringLiteral("碟片编号")},
                          {ui.TxtPianming, QStringLiteral("片名")},
                          {ui.TxtPyjm, QStringLiteral("拼音简码")},
                          {ui.TxtZhuyan, QStringLiteral("主演")},
                          {ui.TxtYuYan, QStringLiteral("语言")},
                          {ui.TxtLeiBie, QStringLiteral("类别")},
                          {ui.TxtJiage, QStringLiteral("价格")},
                          {ui.TxtShuliang, QStringLiteral("库存数量")},
                          {ui.TxtGhs, QStringLiteral("供货商")},
                          {ui.TxtDate, QStringLiteral("入库日期")},
                      }};
    ModeControls<Mode> m_controls;
    Mode m_mode = Mode::Empty;
};
