#include "FrmTongJi.h"

#include "datagrid.h"
#include "errorpolicy.h"
#include "forms.h"
#include "messagebox.h"
#include "module1.h"
#include "numbers.h"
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

QString TwoDigits(const QString &number)
{
    return QStringLiteral("%1").arg(number.toInt(), 2, 10, QLatin1Char('0'));
}

}

FrmTongJi::FrmTongJi(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 10635, 9285);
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

    Form_Load();
}

void FrmTongJi::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        m_list.setConnectionString(GetConnectionString());
        BindGrid(ui.DataGrid1, &m_list);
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

QString FrmTongJi::PeriodPattern()
{
    if (!m_fields.check({{ui.ComboYear, QStringLiteral("请选择统计年份！")}}))
        return {};
    const bool month = !m_fields.isEmpty(ui.ComboMonth);
    const bool day = !m_fields.isEmpty(ui.ComboDay);
    if (day && !month) {
        MessageBox::warning(this, Title, QStringLiteral("统计时段填写错误，无法进行统计！"));
        ui.ComboYear->setFocus();
        return {};
    }
    // Dates are stored with two-digit months and days.
    const QString year = ui.ComboYear->currentText() + QLatin1Char('-');
    if (!month)
        return year + QLatin1Char('%');
    const QString yearMonth = year + TwoDigits(ui.ComboMonth->currentText());
    if (!day)
        return yearMonth + QLatin1Char('%');
    return yearMonth + QLatin1Char('-') + TwoDigits(ui.ComboDay->currentText());
}

void FrmTongJi::CmdTongJi_Click()
{
    const QString pattern = PeriodPattern();
    if (pattern.isEmpty())
        return;
    // Each statistic reads its saved query by its own date column; the columns and
    // views are fixed here.
    static const Statistic rentals{
        {QStringLiteral("select 交易编号, 会员编号, 会员姓名, 碟片编号, 片名, 每日租金, 借出日期 from 出租查询"),
         {QStringLiteral("借出日期")}},
        7,
        QStringLiteral("此时间段没有碟片出租！")};
    static const Statistic returns{
        {QStringLiteral("select 交易编号, 会员编号, 会员姓名, 碟片编号, 片名, 每日租金, 借出日期, 归还日期, 交纳租金 "
                        "from 归还查询"),
         {QStringLiteral("归还日期")}},
        9,
        QStringLiteral("此时间段没有碟片归还！")};
    static const Statistic income{
        {QStringLiteral("select * from 收入查询"), {QStringLiteral("日期")}}, 8, QStringLiteral("此时间段没有任何收入！")};

    RunDbAction(this, OnFailure::Stay, [&] {
        if (ui.Option3->isChecked()) {
            Count(income, pattern);
            if (m_list.count() > 0)
                ShowTotals(pattern);
        } else {
            Count(ui.Option2->isChecked() ? returns : rentals, pattern);
        }
    });
}

// The rows of the period in the grid, counted by SQL; the label keeps the count of
// the last period that had rows.
void FrmTongJi::Count(const Statistic &statistic, const QString &pattern)
{
    ClearTotals();
    Search(this, m_list, statistic.query, pattern,
           {QString(), statistic.noHitMessage, ui.Label10, false, MessageBox::Icon::Warning});
    QList<int> positions;
    for (int column = 0; column < statistic.columns; ++column)
        positions.append(column);
    LayOutGrid(ui.DataGrid1, positions);
}

// Summed by SQL over the days of the period; an empty amount counts as 0. The rent is
// taken from money already paid in, so the income is fees and payments only.
void FrmTongJi::ShowTotals(const QString &pattern)
{
    const BoundStatement totals =
        BuildSearch({QStringLiteral("select * from 收入统计"), {QStringLiteral("日期")}}, pattern);
    // The three in one pass over the period's days.
    const QVector<double> sums = Totals(m_list.database(), totals,
                                        {QStringLiteral("交纳租金总计"), QStringLiteral("注册会费总计"),
                                         QStringLiteral("交纳会费总计")});
    const qint64 rent = ToFen(sums.at(0));
    const qint64 fees = ToFen(sums.at(1));
    const qint64 paid = ToFen(sums.at(2));
    ui.Text1->setText(MoneyText(FenToYuan(rent)));
    ui.Text2->setText(MoneyText(FenToYuan(fees)));
    ui.Text3->setText(MoneyText(FenToYuan(paid)));
    ui.Text4->setText(MoneyText(FenToYuan(fees + paid)));
}

void FrmTongJi::ClearTotals()
{
    for (QLineEdit *box : {ui.Text1, ui.Text2, ui.Text3, ui.Text4})
        box->clear();
}
