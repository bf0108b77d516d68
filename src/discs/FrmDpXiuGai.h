#pragma once

#include "ui_FrmDpXiuGai.h"

#include "datasource.h"
#include "dialog.h"
#include "fieldmap.h"
#include "formui.h"
#include "queryresult.h"

// Corrects a title of 碟片. Opened by the main window it finds titles with its own
// search (own mode); opened by the disc query window's "修改" on the number of the
// title selected there it starts on that title (query mode) until its own search
// finds something. Either way the
// title shown is read from 碟片 as stored when it is shown, and a save writes that row
// only if nobody changed it meanwhile.
class FrmDpXiuGai : public Dialog
{
    Q_OBJECT

public:
    // No number: own mode.
    explicit FrmDpXiuGai(QWidget *parent = nullptr, const QString &queryDisc = {});
    // The title of the query window this window works on; empty in own mode.
    QString QueryDisc() const;

signals:
    // The query mode's title was saved, or found changed or gone: the query window
    // reads its row again.
    void RecordStored();

private slots:
    void Form_Load();
    void TxtKeyWords_Click();
    void TxtPianming_Change();
    void CmdSouSuo_Click();
    void DataGrid1_RowColChange(const QModelIndex &current);
    void CmdXiuGai_Click();
    void CmdCancel_Click();
    void CmdXxCs_Click();
    void CmdExit_Click();

private:
    // Query while a query window's title was given and no search of this window has
    // found anything since.
    enum class Mode { Own, Query };

    void ShowDiscFromResult();
    void ShowDiscFromQueryWindow();
    // Reads the title from 碟片 and fills the fields; a title gone meanwhile is
    // reported and leaves the fields empty.
    void ShowDisc(const QString &number);
    void LayOutGrid();
    // A changed price or quantity must pass the number rule; an unchanged one is
    // written back as stored.
    bool NumbersChecked();
    void WriteFields();
    // Stores the fields; a title changed or deleted since it was shown is refused.
    bool StoreDisc();
    // The grid of the mode reads the stored rows again; the fields stay as they are.
    void ShowStoredInGrid();

    FormUi<Ui::FrmDpXiuGai> ui{this};
    // The own search result, shown in the grid.
    QueryResult Adodc1;
    DataSource Adodc2; // the three lists
    // The title shown, as read when it was shown: the row a save writes.
    DataSource m_disc;
    // Declared in the order a row is shown: the title rebuilds the short code, the
    // stored code then replaces it.
    FieldMap m_fields{this,
                      {
                          {ui.TxtBianhao, QStringLiteral("碟片编号")},
                          {ui.TxtPianming, QStringLiteral("片名")},
                          {ui.TxtPyjm, QStringLiteral("拼音简码")},
                          {ui.TxtZhuyan, QStringLiteral("主演")},
                          {ui.Comboxyuyan, QStringLiteral("语言"), {}, KeyFilter::ListOnly, QStringLiteral("请选择语言")},
                          {ui.Comboxleibie, QStringLiteral("类别"), {}, std::nullopt, QStringLiteral("请选择类别")},
                          Field{ui.TxtJiage, QStringLiteral("价格")}.asNumber(NumberKind::Money),
                          Field{ui.TxtShuliang, QStringLiteral("库存数量")}.asNumber(NumberKind::Count),
                          {ui.Comboxghs, QStringLiteral("供货商"), {}, std::nullopt, QStringLiteral("请选择供货商")},
                          {ui.TxtDate, QStringLiteral("入库日期")},
                      }};
    Mode m_mode = Mode::Own;
    // The title of the query window's current row when this window opened; that
    // window cannot move to another row while this one is open over it.
    const QString m_queryDisc;
    // Set while the grid is read again after a save: the fields keep what was typed.
    bool m_keepFields = false;
};
