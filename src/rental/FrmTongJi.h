#pragma once

#include "ui_FrmTongJi.h"

#include "dialog.h"
#include "fieldmap.h"
#include "queryresult.h"
#include "searchquery.h"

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

private:
    // One statistic: the saved query's columns, read by a date column of its own.
    struct Statistic
    {
        SearchQuery query;
        int columns;
        QString noHitMessage;
    };

    void FillYears();
    // The period as one LIKE pattern; empty after a check failed.
    QString PeriodPattern();
    void Count(const Statistic &statistic, const QString &pattern);
    void ShowTotals(const QString &pattern);
    void ClearTotals();

    Ui::FrmTongJi ui;
    QueryResult m_list;
    // Set up in the constructor, once the form's boxes exist.
    FieldMap m_fields;
};
