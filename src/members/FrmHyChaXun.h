#pragma once

#include "ui_FrmHyChaXun.h"

#include "fieldmap.h"
#include "formui.h"
#include "modes.h"
#include "queryresult.h"

#include <QWidget>

// Lists the members, all or those whose chosen column contains a keyword, in a
// child window of the main window; "修改" opens the modify window on the grid's row.
class FrmHyChaXun : public QWidget
{
    Q_OBJECT

public:
    explicit FrmHyChaXun(QWidget *parent = nullptr);

    // The number of the member in the grid's current row, the one "修改" hands to the
    // modify window; empty when no row is current.
    QString CurrentMember() const;

private slots:
    void Form_Load();
    void TxtKeyWords_Click();
    void CmdSearch_Click();
    void CmdALl_Click();
    void CmdXiuGai_Click();
    void CmdDaoChu_Click();
    void CmdDaYin_Click();
    // After the modify window stored the current row's member: the result is read
    // again, on the same row while the result still holds the member there.
    void MemberStored();

private:
    enum class Mode { Opened, Searched };

    void SetMode(Mode mode);
    void SizeColumns();

    FormUi<Ui::FrmHyChaXun> ui{this};
    QueryResult Adodc1;
    FieldMap m_fields{this,
                      {
                          {ui.TxtKeyWords, {}, {}, std::nullopt, QStringLiteral("关键词")},
                          {ui.ComboLeiBie, {}, {}, KeyFilter::ListOnly, QStringLiteral("选择分类别")},
                      }};
    ModeControls<Mode> m_controls;
    Mode m_mode = Mode::Opened;
};
