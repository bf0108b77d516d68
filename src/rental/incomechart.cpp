#include "incomechart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLocale>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The chart of the view emptied of its series and axes, to be filled again.
QChart *EmptiedChart(QChartView *view)
{
    QChart *chart = view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

QString StepLabel(const StatisticsPeriod &period, int step)
{
    if (period.month == 0)
        return QStringLiteral("%1月").arg(step);
    if (period.day == 0)
        return QString::number(step);
    return QStringLiteral("%1日").arg(step);
}

// The axis along the steps: every month of a year and the one day by name; the days of
// a month every fifth, since 31 numbers side by side leave no room to read one.
QAbstractAxis *DaysOrMonths(const StatisticsPeriod &period, const QStringList &labels)
{
    if (period.month == 0 || period.day != 0) {
        auto *named = new QBarCategoryAxis;
        named->append(labels);
        return named;
    }
    // The bars of day d stand at d - 1.
    auto *days = new QCategoryAxis;
    days->setRange(-0.5, labels.size() - 0.5);
    days->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int day = 1; day <= labels.size(); ++day) {
        if (day == 1 || day % 5 == 0)
            days->append(labels.at(day - 1), day - 1);
    }
    days->setTitleText(QStringLiteral("日"));
    return days;
}

// Whole yuan from 0 in steps of 1, 2 or 5 times a power of ten, at most about six
// of them: the top of the scale and the number of ticks.
std::pair<double, int> WholeYuanScale(double highest)
{
    double step = 1;
    while (highest / step > 6) {
        if (highest / (step * 2) <= 6)
            step *= 2;
        else if (highest / (step * 5) <= 6)
            step *= 5;
        else
            step *= 10;
    }
    const int steps = std::max(1, int(std::ceil(highest / step)));
    return {steps * step, steps + 1};
}

QString ChartTitle(const StatisticsPeriod &period)
{
    QString title = QStringLiteral("%1年").arg(period.year);
    if (period.month != 0)
        title += QStringLiteral("%1月").arg(period.month);
    if (period.day != 0)
        title += QStringLiteral("%1日").arg(period.day);
    return title + QStringLiteral("收入");
}

}

void ShowIncomeChart(QChartView *view, const StatisticsPeriod &period, const QVector<IncomeStep> &steps)
{
    QChart *chart = EmptiedChart(view);
    chart->setTitle(ChartTitle(period));
    auto *rent = new QBarSet(QStringLiteral("租金收入"));
    auto *fees = new QBarSet(QStringLiteral("注册会费"));
    auto *paid = new QBarSet(QStringLiteral("交纳会费"));
    QStringList labels;
    double highest = 0;
    for (const IncomeStep &step : steps) {
        labels.append(StepLabel(period, step.step));
        rent->append(step.rent.yuan());
        fees->append(step.fees.yuan());
        paid->append(step.paid.yuan());
        highest = std::max({highest, step.rent.yuan(), step.fees.yuan(), step.paid.yuan()});
    }
    auto *series = new QBarSeries;
    series->append({rent, fees, paid});
    series->setBarWidth(0.9);
    chart->addSeries(series);

    chart->addAxis(DaysOrMonths(period, labels), Qt::AlignBottom);
    series->attachAxis(chart->axes(Qt::Horizontal).first());
    auto *amounts = new QValueAxis;
    amounts->setTitleText(QStringLiteral("金额（元）"));
    // Whole yuan with separators ("1,000,000"), as the clerk reads a large amount; a
    // period whose rows carry no amount still gets a scale.
    const auto [top, ticks] = WholeYuanScale(highest);
    amounts->setRange(0, top);
    amounts->setTickCount(ticks);
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(amounts);
    chart->legend()->setVisible(true);
}

void ClearIncomeChart(QChartView *view)
{
    QChart *chart = EmptiedChart(view);
    chart->setTitle(QStringLiteral("进行收入统计后，这里按日或按月显示收入。"));
    chart->legend()->setVisible(false);
}
