#pragma once

#include "ui_FrmTongJi.h"

#include "dialog.h"
#include "export.h"
#include "fieldmap.h"
#include "income.h"
#include "queryresult.h"
#include "searchquery.h"

#include <optional>

// Rentals still out, returns and income of a year, a month or a day.
class FrmTongJi : public Dialog
{
    Q_OBJECT

public:
    explicit FrmTongJi(QWidget *parent = nullptr);

private slots:
    void Form_Load();
    void CmdTongJi_Click();
    void Option4_Click();
    void Option5_Click();
    void CmdDaoChu_Click();

private:
    // One statistic: the saved query's columns, read by a date column of its own.
    struct Statistic
    {
        SearchQuery query;
        int columns;
        QString noHitMessage;
        QString name; // of the option, for the file of an export
    };

    void FillYears();
    // The period chosen; none after a check failed.
    std::optional<StatisticsPeriod> ChosenPeriod();
    // counted: the rows counted already, else -1 and they are counted by `count`.
    void Show(const Statistic &statistic, const StatisticsPeriod &period, const BoundStatement &rows, int counted,
              const BoundStatement &count = {});
    void ShowTotals(const IncomeSummary &summary);
    void ClearTotals();

    Ui::FrmTongJi ui;
    QueryResult m_list;
    // The statistic in the grid, its period ("2015年12月") and the totals shown for it,
    // for an export.
    QString m_shown;
    QString m_shownPeriod;
    QVector<ExportTotal> m_shownTotals;
    // Set up in the constructor, once the form's boxes exist.
    FieldMap m_fields;
};
