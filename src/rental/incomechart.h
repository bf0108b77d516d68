#pragma once

#include "income.h"

class QChartView;

// The statistics' income chart: rent, registration fees and fees paid in as three
// series of bars over the steps of the period, labelled in yuan.
void ShowIncomeChart(QChartView *view, const StatisticsPeriod &period, const QVector<IncomeStep> &steps);
// No income counted: an empty chart that says what fills it.
void ClearIncomeChart(QChartView *view);
