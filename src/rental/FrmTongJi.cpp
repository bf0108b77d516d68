#include "FrmTongJi.h"

#include "datagrid.h"
#include "errorpolicy.h"
#include "exportlist.h"
#include "forms.h"
#include "incomechart.h"
#include "messagebox.h"
#include "module1.h"
#include "rental.h"
#include "rentalgrid.h"
#include "search.h"
#include "today.h"

#include <algorithm>

namespace {

const QString Title = QStringLiteral("统计分析");
const QString YearPrompt = QStringLiteral("请选择年份");
const QString MonthPrompt = QStringLiteral("请选择月份");
const QString DayPrompt = QStringLiteral("请选择日期");
// Shops counted before this year are not expected; an older journal widens the list.
constexpr int FirstYear = 2005;

// "2015年", "2015年12月", "2015年12月31日".
QString PeriodName(const StatisticsPeriod &period)
{
    QString name = QStringLiteral("%1年").arg(period.year);
    if (period.month > 0)
        name += QStringLiteral("%1月").arg(period.month);
    if (period.day > 0)
        name += QStringLiteral("%1日").arg(period.day);
    return name;
}

}

FrmTongJi::FrmTongJi(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 10635, 9285);
    setEscapeCloses();
    m_fields = FieldMap(this, {
        {ui.ComboYear, {}, {}, KeyFilter::ListOnly, YearPrompt},
        {ui.ComboMonth, {}, {}, KeyFilter::ListOnly, MonthPrompt},
        {ui.ComboDay, {}, {}, KeyFilter::ListOnly, DayPrompt},
    });
    m_fields.setCheckBox(MessageBox::Icon::Warning, Title);
    m_fields.installFilters();

    connect(ui.CmdTongJi, &QPushButton::clicked, this, &FrmTongJi::CmdTongJi_Click);
    connect(ui.Option4, &QRadioButton::clicked, this, &FrmTongJi::Option4_Click);
    connect(ui.Option5, &QRadioButton::clicked, this, &FrmTongJi::Option5_Click);
    connect(ui.CmdDaoChu, &QPushButton::clicked, this, &FrmTongJi::CmdDaoChu_Click);
    OfferExportInMenu(ui.DataGrid1, ui.CmdDaoChu);

    Form_Load();
}

void FrmTongJi::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        m_list.setConnectionString(GetConnectionString());
        BindGrid(ui.DataGrid1, &m_list);
        ClearIncomeChart(ui.ChartShouRu);
        FillYears();
        ui.ComboMonth->addItem(MonthPrompt);
        for (int month = 1; month <= 12; ++month)
            ui.ComboMonth->addItem(QString::number(month));
        ui.ComboDay->addItem(DayPrompt);
        for (int day = 1; day <= 31; ++day)
            ui.ComboDay->addItem(QString::number(day));
    });
}

// Every year up to this one, and back to the journal's first year when it is older:
// a shop can count each year it has worked.
void FrmTongJi::FillYears()
{
    const YearSpan journal = JournalYears(m_list.database());
    const int thisYear = Today().year();
    int first = std::min(FirstYear, thisYear);
    if (journal.first > 0)
        first = std::min(first, journal.first);
    const int last = std::max(thisYear, journal.last);
    ui.ComboYear->addItem(YearPrompt);
    for (int year = first; year <= last; ++year)
        ui.ComboYear->addItem(QString::number(year));
}

void FrmTongJi::Option4_Click()
{
    const QDate today = Today();
    ui.ComboYear->setCurrentIndex(ui.ComboYear->findText(QString::number(today.year())));
    ui.ComboMonth->setCurrentIndex(ui.ComboMonth->findText(QString::number(today.month())));
    ui.ComboDay->setCurrentIndex(ui.ComboDay->findText(QString::number(today.day())));
}

void FrmTongJi::Option5_Click()
{
    m_fields.clear({ui.ComboYear, ui.ComboMonth, ui.ComboDay});
}

std::optional<StatisticsPeriod> FrmTongJi::ChosenPeriod()
{
    if (!m_fields.check({{ui.ComboYear, QStringLiteral("请选择统计年份！")}}))
        return std::nullopt;
    const bool month = !m_fields.isEmpty(ui.ComboMonth);
    const bool day = !m_fields.isEmpty(ui.ComboDay);
    if (day && !month) {
        MessageBox::warning(this, Title, QStringLiteral("统计时段填写错误，无法进行统计！"));
        ui.ComboYear->setFocus();
        return std::nullopt;
    }
    StatisticsPeriod period;
    period.year = ui.ComboYear->currentText().toInt();
    if (month)
        period.month = ui.ComboMonth->currentText().toInt();
    if (day)
        period.day = ui.ComboDay->currentText().toInt();
    return period;
}

void FrmTongJi::CmdTongJi_Click()
{
    const std::optional<StatisticsPeriod> period = ChosenPeriod();
    if (!period)
        return;
    const QString pattern = PeriodPattern(*period);
    // Each statistic reads its saved query by its own date column; the columns and
    // views are fixed here. The rows are counted on the journal through its indexes.
    static const Statistic rentals{
        ViewSearch(QStringLiteral("交易编号, 会员编号, 会员姓名, 碟片编号, 片名, 每日租金, 借出日期"),
                   QStringLiteral("出租查询"), {QStringLiteral("借出日期")}),
        7,
        QStringLiteral("此时间段没有碟片出租！"),
        QStringLiteral("出租统计")};
    static const Statistic returns{
        ViewSearch(QStringLiteral("交易编号, 会员编号, 会员姓名, 碟片编号, 片名, 每日租金, 借出日期, 归还日期, 交纳租金"),
                   QStringLiteral("归还查询"), {QStringLiteral("归还日期")}),
        9,
        QStringLiteral("此时间段没有碟片归还！"),
        QStringLiteral("归还统计")};
    static const Statistic income{
        ViewSearch(QStringLiteral("*"), QStringLiteral("收入查询"), {QStringLiteral("日期")}),
        8,
        QStringLiteral("此时间段没有任何收入！"),
        QStringLiteral("收入统计")};

    RunDbAction(this, OnFailure::Stay, [&] {
        if (ui.Option3->isChecked()) {
            // The count, the totals and the chart's steps in one read of the period.
            const IncomeSummary summary = SummariseIncome(m_list.database(), *period);
            Show(income, *period, BuildSearch(m_list.database(), WithinPeriod(m_list.database(), income.query, *period), pattern),
                 summary.rows);
            if (summary.rows > 0) {
                ShowTotals(summary);
                ShowIncomeChart(ui.ChartShouRu, *period, summary.steps);
            }
        } else {
            const Statistic &statistic = ui.Option2->isChecked() ? returns : rentals;
            const SearchQuery query = WithinPeriod(m_list.database(), statistic.query, *period);
            Show(statistic, *period, BuildSearch(m_list.database(), query, pattern), -1,
                 BuildCount(m_list.database(), query, pattern));
        }
    });
}

// The rows of the period in the grid; the label keeps the count of the last period
// that had rows.
void FrmTongJi::Show(const Statistic &statistic, const StatisticsPeriod &period, const BoundStatement &rows,
                     int counted, const BoundStatement &count)
{
    ClearTotals();
    m_shown = statistic.name;
    m_shownPeriod = PeriodName(period);
    if (counted >= 0)
        m_list.open(rows, counted);
    else
        m_list.open(rows, count);
    ReportFound(this, m_list.count(), {QString(), statistic.noHitMessage, ui.Label10, false, MessageBox::Icon::Warning});
    QList<int> positions;
    for (int column = 0; column < statistic.columns; ++column)
        positions.append(column);
    LayOutGrid(ui.DataGrid1, positions);
}

// Summed over the days of the period; an empty amount counts as 0. The rent is taken
// from money already paid in, so the income is fees and payments only.
void FrmTongJi::ShowTotals(const IncomeSummary &summary)
{
    const Money fees = summary.fees;
    const Money paid = summary.paid;
    // Each under the column it sums in an export; the income sums none alone.
    m_shownTotals = {{ui.LabelText1->text(), summary.rent, QStringLiteral("交纳租金")},
                     {ui.LabelText2->text(), fees, QStringLiteral("注册会费")},
                     {ui.LabelText3->text(), paid, QStringLiteral("交纳会费")},
                     {ui.LabelText4->text(), fees + paid, QString()}};
    const QList<QLineEdit *> boxes{ui.Text1, ui.Text2, ui.Text3, ui.Text4};
    for (int i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setText(m_shownTotals.at(i).value.text());
}

void FrmTongJi::ClearTotals()
{
    for (QLineEdit *box : {ui.Text1, ui.Text2, ui.Text3, ui.Text4})
        box->clear();
    m_shownTotals.clear();
    ClearIncomeChart(ui.ChartShouRu);
}

void FrmTongJi::CmdDaoChu_Click()
{
    ExportList(this, m_shown.isEmpty() ? windowTitle() : m_shown, ui.DataGrid1, m_list, m_shownTotals,
               m_shownPeriod);
}
