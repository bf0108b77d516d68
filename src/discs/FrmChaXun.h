#pragma once

#include "ui_FrmChaXun.h"

#include "fieldmap.h"
#include "formui.h"
#include "modes.h"
#include "queryresult.h"

#include <QWidget>

// The catalogue browser, a child of the main window: titles of 碟片 whose chosen column
// contains a keyword, or all of them; "修改" opens the modify window on the selected one.
class FrmChaXun : public QWidget
{
    Q_OBJECT

public:
    explicit FrmChaXun(QWidget *parent = nullptr);

    // The number of the title in the grid's current row, the one "修改" hands to the
    // modify window; empty when no row is current. Throws DbError.
    QString CurrentDisc() const;

private slots:
    void Form_Load();
    void TxtKeyWords_Click();
    void CmdSearch_Click();
    void CmdAll_Click();
    void CmdXiuGai_Click();
    void CmdDaoChu_Click();
    void CmdDaYin_Click();
    // After the modify window stored the current row's title (or found it changed):
    // the result is read again, on the same row while the result still holds the
    // title there, so that the grid shows what is stored.
    void DiscStored();

private:
    enum class Mode { Opened, Searched };

    void SetMode(Mode mode);
    void PlaceGrid();
    void SizeColumns();

    FormUi<Ui::FrmChaXun> ui{this};
    // A child of the window, found by its name as its controls are.
    QueryResult Adodc1{this};
    FieldMap m_fields{this,
                      {
                          {ui.TxtKeyWords, {}, {}, std::nullopt, QStringLiteral("关键词")},
                          {ui.ComboLeiBie, {}, {}, KeyFilter::ListOnly, QStringLiteral("选择分类")},
                      }};
    ModeControls<Mode> m_controls;
    Mode m_mode = Mode::Opened;
};
