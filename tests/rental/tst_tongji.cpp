/*
 * Checks the statistics window: the choice of statistic and period, the rows in the grid, the
 * count and totals, the income chart, and the export to xlsx and csv. Each test stores journal
 * rows in a TestShop, opens a Window on FrmTongJi and mostly goes through Window::count, which
 * picks the options, fills the period boxes and presses the button. What the window then shows is
 * read back through small helpers that turn charts, axes and boxes into strings. Two fixed
 * journals supply most expected values: addJournal tells periods apart, addIncome gives amounts
 * that are easy to add up.
 */
#include "FrmTongJi.h"
#include "appinfo.h"
#include "datagrid.h"
#include "drivers.h"
#include "filedialog.h"
#include "forms.h"
#include "money.h"
#include "queryresult.h"
#include "rentalshop.h"
#include "sheetfiles.h"
#include "testmain.h"
#include "today.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QGraphicsTextItem>
#include <QProgressDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A member and a disc, and journal rows of every kind on days that tell the periods
// apart: March 5th and 15th, January (not October to December), another year.
void addJournal(const TestShop &shop)
{
    AddType(shop, u"普通会员"_s, 2, 9);
    AddMember(shop, u"HY000001"_s, u"李娜"_s, u"普通会员"_s, 100, 4);
    AddDisc(shop, u"DP000001"_s, u"星球大战"_s, u"XQDZ"_s, 3);
    // The five rentals and the five returns below fall on the same five days in the same order, so
    // one list of positions in thePeriods_data picks the expected rows of either. The January row
    // is stored third on purpose, to show that the grid sorts by day and not by number.
    AddRental(shop, u"JY00000001"_s, u"HY000001"_s, u"DP000001"_s, u"2010-03-05"_s, 2);
    AddRental(shop, u"JY00000002"_s, u"HY000001"_s, u"DP000001"_s, u"2010-03-15"_s, 2);
    AddRental(shop, u"JY00000003"_s, u"HY000001"_s, u"DP000001"_s, u"2010-01-07"_s, 2);
    AddRental(shop, u"JY00000004"_s, u"HY000001"_s, u"DP000001"_s, u"2010-11-05"_s, 2);
    AddRental(shop, u"JY00000005"_s, u"HY000001"_s, u"DP000001"_s, u"2011-03-05"_s, 2);
    // Number, day lent, day returned. The return day is bound twice below, as 归还日期 and as 日期.
    const char *returns[][3] = {{"JY00000011", "2010-03-01", "2010-03-05"}, {"JY00000012", "2010-03-10", "2010-03-15"},
                                {"JY00000013", "2010-01-02", "2010-01-07"}, {"JY00000014", "2010-11-01", "2010-11-05"},
                                {"JY00000015", "2011-03-01", "2011-03-05"}};
    for (const auto &row : returns)
        shop.exec(u"insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 归还日期, 交纳租金, 交纳会费, 日期, 备注) "
                  "values (?, 'HY000001', 'DP000001', ?, 2, ?, 8, 0, ?, '归还')"_s,
                  {QString::fromLatin1(row[0]), QString::fromLatin1(row[1]), QString::fromLatin1(row[2]),
                   QString::fromLatin1(row[2])});
    // These share their days with the first and the third return, so an income statistic for
    // either period has to find both kinds of row.
    const char *recharges[][2] = {{"JY00000021", "2010-03-05"}, {"JY00000022", "2010-01-07"}};
    for (const auto &row : recharges)
        shop.exec(u"insert into 交易 (交易编号, 会员编号, 交纳会费, 日期, 备注) values (?, 'HY000001', 20, ?, '冲值')"_s,
                  {QString::fromLatin1(row[0]), QString::fromLatin1(row[1])});
}

// A registration fee of 50 on March 1st, recharges of 100 and 30 on the 8th and the
// 20th, a return on the 4th that took 4 from the account, a rental still out, and a
// recharge of 500 in April.
void addIncome(const TestShop &shop)
{
    // March 2024 therefore adds up to 4 rent, 50 registration and 100 + 30 = 130 recharged. The
    // rental still out carries no amount, and the 500 of April 1st shows up in a March sum only if
    // the end of the month is taken wrongly.
    AddType(shop, u"普通会员"_s, 2, 3);
    AddMember(shop, u"HY000001"_s, u"李娜"_s, u"普通会员"_s, 100);
    shop.exec(u"insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 归还日期, 注册会费, 交纳租金, 交纳会费, 日期, 备注) "
              "values ('JY00000001', 'HY000001', NULL, NULL, NULL, NULL, 50, NULL, NULL, '2024-03-01', '注册'), "
              "('JY00000002', 'HY000001', NULL, NULL, NULL, NULL, NULL, NULL, 100, '2024-03-08', '冲值'), "
              "('JY00000003', 'HY000001', NULL, NULL, NULL, NULL, NULL, NULL, 30, '2024-03-20', '冲值'), "
              "('JY00000004', 'HY000001', 'DP000001', '2024-03-02', 2, '2024-03-04', NULL, 4, 0, '2024-03-04', '归还'), "
              "('JY00000005', 'HY000001', 'DP000001', '2024-03-02', 2, NULL, NULL, NULL, NULL, NULL, '租出'), "
              "('JY00000006', 'HY000001', NULL, NULL, NULL, NULL, NULL, NULL, 500, '2024-04-01', '冲值')"_s);
}

// The chart's three series: the name and the amounts of each step, joined.
QStringList ChartSeries(const QChartView *view)
{
    QStringList sets;
    for (QAbstractSeries *series : view->chart()->series()) {
        // One bar series can hold several bar sets, and it is the sets that carry the names. A set
        // with the label 租金收入 and the steps 0, 0, 4 becomes 租金收入:0,0,4.
        for (const QBarSet *set : qobject_cast<QBarSeries *>(series)->barSets()) {
            QStringList amounts;
            for (int step = 0; step < set->count(); ++step)
                amounts.append(QString::number(set->at(step)));
            sets.append(set->label() + u':' + amounts.join(u','));
        }
    }
    return sets;
}

// A set's sum, as the totals boxes show an amount.
QString ChartSum(const QChartView *view, int set)
{
    const QBarSet *bars = qobject_cast<QBarSeries *>(view->chart()->series().first())->barSets().at(set);
    double sum = 0;
    for (int step = 0; step < bars->count(); ++step)
        sum += bars->at(step);
    // QString::number keeps six significant digits, which hides binary rounding in the sum but
    // would write 1000000 as 1e+06, so this suits sums below a million.
    return QString::number(sum);
}

// The two axis classes are unrelated, so each needs its own cast. A QCategoryAxis labels ranges
// and may have fewer labels than there are bars, such as 7 for the 31 days of March; a
// QBarCategoryAxis has one category for each step.
QStringList AxisLabels(const QChartView *view)
{
    QAbstractAxis *axis = view->chart()->axes(Qt::Horizontal).first();
    if (auto *days = qobject_cast<QCategoryAxis *>(axis))
        return days->categoriesLabels();
    return qobject_cast<QBarCategoryAxis *>(axis)->categories();
}

// The labels drawn left of the plot, top to bottom: the amount axis's, without its
// title (turned upright).
QStringList AmountAxisLabels(const QChartView *view)
{
    QList<std::pair<double, QString>> labels;
    // The plot area is in the chart's own coordinates while the text items are compared in the
    // scene's, so its left edge is mapped before the comparison.
    const double plotLeft = view->chart()->mapToScene(view->chart()->plotArea().topLeft()).x();
    for (const QGraphicsItem *item : view->scene()->items()) {
        const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
        // Upright text that ends left of the plot can only belong to the amount axis here: the day
        // or month labels stand below the plot, and the rotated title is ruled out by its angle.
        if (text && text->isVisible() && text->rotation() == 0 && text->sceneBoundingRect().right() <= plotLeft)
            labels.append({text->sceneBoundingRect().center().y(), text->toPlainText()});
    }
    // Scene y grows downwards, so sorting by the centre's y puts the highest label, the largest
    // amount, first.
    std::sort(labels.begin(), labels.end());
    QStringList texts;
    for (const auto &label : labels)
        texts.append(label.second);
    return texts;
}

// The amounts of `count` steps, 0 but at the steps given (from 0).
QString Amounts(int count, std::initializer_list<std::pair<int, const char *>> amounts)
{
    // Amounts(31, {{3, "4"}}) gives 31 entries with the 4 in fourth place, which is the 4th of a
    // month. A position must be below the count, since the list is indexed directly.
    QStringList steps(count, u"0"_s);
    for (const auto &[at, amount] : amounts)
        steps[at] = QString::fromLatin1(amount);
    return steps.join(u',');
}

// An open statistics window with its driver. The shop must exist and hold its journal before this
// is built, because the form reads the years for its list as it loads.
struct Window
{
    FrmTongJi form;
    Driver clerk{form};

    Window()
    {
        form.show();
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the statistics window did not show");
    }
    QTableView *grid() const { return clerk.find<QTableView>("DataGrid1"); }
    QString label() const { return clerk.find<QLabel>("Label10")->text(); }
    // Four empty boxes read as three bars, which is how the tests recognise that no totals are
    // shown; a total of zero reads as 0 instead.
    QString totals() const
    {
        QStringList texts;
        for (const char *box : {"Text1", "Text2", "Text3", "Text4"})
            texts.append(clerk.find<QLineEdit>(box)->text());
        return texts.join(u'|');
    }
    QString period() const
    {
        return clerk.find<QComboBox>("ComboYear")->currentText() + u'|' + clerk.find<QComboBox>("ComboMonth")->currentText()
            + u'|' + clerk.find<QComboBox>("ComboDay")->currentText();
    }
    // Chooses the statistic and the period (empty: not chosen) and counts.
    void count(const char *option, const QString &year, const QString &month = {}, const QString &day = {}) const
    {
        // The clicks come before the choices because going back to Option5 returns the three boxes
        // to their prompts. A later count therefore starts without the month or day of an earlier
        // one, and an empty argument means not chosen.
        clerk.click(option);
        clerk.click("Option5");
        if (!year.isEmpty())
            clerk.choose("ComboYear", year);
        if (!month.isEmpty())
            clerk.choose("ComboMonth", month);
        if (!day.isEmpty())
            clerk.choose("ComboDay", day);
        // Nothing is checked here: a refused or empty period only shows in the messages, which
        // each test compares for itself.
        clerk.click("CmdTongJi");
    }
};

QStringList Items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// Both ends are included, so Numbers(1, 12) gives the twelve months.
QStringList Numbers(int first, int last)
{
    QStringList numbers;
    for (int n = first; n <= last; ++n)
        numbers.append(QString::number(n));
    return numbers;
}

}

// Each test builds its own shop and window, so the counts and messages it compares come from its
// own steps alone. The tests with a _data function run once for each row of that table.
class TestTongJi : public QObject
{
    Q_OBJECT

private slots:
    void theFormAsItLoads()
    {
        TestShop shop;
        // The fixed day decides where the year list ends, here with 2026.
        SetToday(QDate(2026, 12, 22));
        Window w;
        QCOMPARE(w.form.windowTitle(), u"数据统计"_s);
        // Option1 and Option5 are both checked, so the buttons form two groups: three that choose
        // the statistic and two that choose how the period is given.
        const struct { const char *name; const char *text; bool checked; } options[] = {
            {"Option1", "出租统计", true}, {"Option2", "归还统计", false}, {"Option3", "收入统计", false},
            {"Option5", "详细统计", true}, {"Option4", "本日统计", false},
        };
        for (const auto &option : options) {
            auto *button = w.clerk.find<QRadioButton>(option.name);
            QCOMPARE(button->text(), QString::fromUtf8(option.text));
            QCOMPARE(button->isChecked(), option.checked);
        }
        QCOMPARE(w.clerk.find<QPushButton>("CmdTongJi")->text(), u"统计(&G)"_s);
        // Before the first count the label has a gap where the number goes, and a refused count
        // must leave it like this.
        QCOMPARE(w.label(), u"共找到     条记录"_s);
        QCOMPARE(w.clerk.find<QLabel>("Label1")->text(),
                 u"说明：进行年度统计请填写年份；进行月统计请填写年和月；进行日统计请填写年、月、日。"_s);
        QCOMPARE(w.clerk.find<QLabel>("Label9")->text(), u"注意：因租金收入是在帐户内扣除因此不计算为实际收入！"_s);
        QCOMPARE(w.totals(), u"|||"_s);
        // A label's access key moves the focus to its buddy, so a wrong pairing would send the
        // clerk to another box.
        for (const auto &[label, box] : {std::pair{"LabelText1", "Text1"}, std::pair{"LabelText4", "Text4"},
                                         std::pair{"LabelYear", "ComboYear"}})
            QCOMPARE(w.clerk.find<QLabel>(label)->buddy(), w.clerk.find<QWidget>(box));
        QCOMPARE(w.clerk.find<QLabel>("LabelText2")->text(), u"注册会费"_s);

        // Every year the shop has worked, up to this one.
        QCOMPARE(Items(w.clerk.find<QComboBox>("ComboYear")), QStringList{u"请选择年份"_s} + Numbers(2005, 2026));
        QCOMPARE(Items(w.clerk.find<QComboBox>("ComboMonth")), QStringList{u"请选择月份"_s} + Numbers(1, 12));
        QCOMPARE(Items(w.clerk.find<QComboBox>("ComboDay")), QStringList{u"请选择日期"_s} + Numbers(1, 31));
        QCOMPARE(w.period(), u"请选择年份|请选择月份|请选择日期"_s);
    }

    void theYearsReachBackToTheJournalsFirst()
    {
        TestShop shop;
        SetToday(QDate(2030, 1, 1));
        // The list begins with 2005 when the journal is empty, so a row from 2001 shows that older
        // rows extend it downwards.
        shop.exec(u"insert into 交易 (交易编号, 会员编号, 注册会费, 日期, 备注) values ('JY00000001', 'HY000001', 50, "
                  "'2001-06-01', '注册')"_s);
        Window w;
        QCOMPARE(Items(w.clerk.find<QComboBox>("ComboYear")), QStringList{u"请选择年份"_s} + Numbers(2001, 2030));
    }

    void theBoxesTakeNoTyping()
    {
        TestShop shop;
        Window w;
        for (const char *combo : {"ComboYear", "ComboMonth", "ComboDay"}) {
            // A plain QComboBox jumps to the item that matches typed characters, and 2010 is in
            // the year list, so this would change the choice if the keys got through.
            TypeText(w.clerk.find<QComboBox>(combo), u"2010"_s);
            PressKey(w.clerk.find<QComboBox>(combo), Qt::Key_Delete);
        }
        QCOMPARE(w.period(), u"请选择年份|请选择月份|请选择日期"_s);
        QVERIFY(shop.messages.isEmpty());
    }

    // A month or a day alone is no period either: every row leaves the year at its prompt.
    void aYearMustBeChosen_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::newRow("nothing chosen") << QString() << QString();
        QTest::newRow("a month") << u"3"_s << QString();
        QTest::newRow("a month and a day") << u"3"_s << u"5"_s;
    }

    void aYearMustBeChosen()
    {
        QFETCH(QString, month);
        QFETCH(QString, day);
        TestShop shop;
        addJournal(shop);
        Window w;
        w.count("Option1", QString(), month, day);
        QCOMPARE(shop.messages.texts(), QStringList{u"请选择统计年份！"_s});
        QCOMPARE(shop.messages.last().title, u"统计分析"_s);
        // The warning also puts the focus on the year box, so the clerk can choose at once, and
        // the label keeps its gap because no count took place.
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(QApplication::focusWidget(), w.clerk.find<QComboBox>("ComboYear"));
        QCOMPARE(w.label(), u"共找到     条记录"_s);
    }

    void aDayWithoutAMonthIsRefused()
    {
        TestShop shop;
        addJournal(shop);
        Window w;
        // The year is chosen this time, so the refusal is about the missing month and has a text
        // of its own. The focus still goes to the year box.
        w.count("Option1", u"2010"_s, QString(), u"5"_s);
        QCOMPARE(shop.messages.texts(), QStringList{u"统计时段填写错误，无法进行统计！"_s});
        QCOMPARE(shop.messages.last().title, u"统计分析"_s);
        QCOMPARE(QApplication::focusWidget(), w.clerk.find<QComboBox>("ComboYear"));
        QCOMPARE(w.grid()->model()->rowCount(), 0);
    }

    void thePeriods_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("found");
        // Positions 0 to 4 stand for March 5th, March 15th, January 7th and November 5th of 2010,
        // and March 5th of 2011. No row below picks position 4, so a statistic that ignored the
        // year would fail.
        const struct { const char *option; QStringList all; } kinds[] = {
            {"Option1", {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}},
            {"Option2", {u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s}},
        };
        auto numbers = [](const QStringList &all, std::initializer_list<int> picked) {
            QStringList found;
            // Pads to eight digits: the entry 11 becomes JY00000011.
            for (int i : picked)
                found.append(u"JY%1"_s.arg(all.at(i).toInt(), 8, 10, QLatin1Char('0')));
            return found;
        };
        for (const auto &kind : kinds) {
            const QString name = QString::fromLatin1(kind.option);
            // By day, the January row first though it was stored third.
            QTest::addRow("%s a year", kind.option) << name << u"2010"_s << QString() << QString()
                                            << numbers(kind.all, {2, 0, 1, 3});
            QTest::addRow("%s March", kind.option) << name << u"2010"_s << u"3"_s << QString() << numbers(kind.all, {0, 1});
            // A month compared as text by its first digit would also find the row of November, so
            // this expects position 2 alone.
            QTest::addRow("%s January, not October", kind.option) << name << u"2010"_s << u"1"_s << QString()
                                                          << numbers(kind.all, {2});
            QTest::addRow("%s the 5th of March", kind.option) << name << u"2010"_s << u"3"_s << u"5"_s
                                                      << numbers(kind.all, {0});
            // November 5th and March 5th share the day number, so together these two rows show
            // that month and day are both applied.
            QTest::addRow("%s the 5th of November", kind.option) << name << u"2010"_s << u"11"_s << u"5"_s
                                                         << numbers(kind.all, {3});
        }
        // Returns and recharges both count as income; the rental JY00000001 of the same day does
        // not, because nothing has been paid for it yet.
        QTest::newRow("income, the 5th of March")
            << u"Option3"_s << u"2010"_s << u"3"_s << u"5"_s << QStringList{u"JY00000011"_s, u"JY00000021"_s};
        QTest::newRow("income, January")
            << u"Option3"_s << u"2010"_s << u"1"_s << QString() << QStringList{u"JY00000013"_s, u"JY00000022"_s};
    }

    void thePeriods()
    {
        QFETCH(QString, option);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QStringList, found);
        TestShop shop;
        addJournal(shop);
        Window w;
        // The byte array made by toLatin1 lives until the end of this statement, so the pointer
        // stays valid for the whole call.
        w.count(option.toLatin1().constData(), year, month, day);
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(GridColumn(w.grid(), 0), found);
        QCOMPARE(w.label(), u"共找到 %1 条记录"_s.arg(found.size()));
    }

    // The count and the totals are read from the journal's indexes, the rows from the
    // views: they agree for every statistic and period, also for rows whose member or
    // disc is gone, rows without a day, and amounts that are empty.
    void theCountAndTotalsAreTheRowsShown_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("rows");
        // The four rows added in the test are included: for March, income has the returns 11, 12
        // and 32, the recharge 21 and the registrations 33 and 34, which makes 6. The year adds
        // 13, 14 and 22 to reach 9.
        const struct { const char *option; int year, march, fifth; } kinds[] = {
            {"Option1", 5, 3, 2}, {"Option2", 5, 3, 2}, {"Option3", 9, 6, 3}};
        for (const auto &kind : kinds) {
            const QString option = QString::fromLatin1(kind.option);
            QTest::addRow("%s a year", kind.option) << option << u"2010"_s << QString() << QString() << kind.year;
            QTest::addRow("%s a month", kind.option) << option << u"2010"_s << u"3"_s << QString() << kind.march;
            QTest::addRow("%s a day", kind.option) << option << u"2010"_s << u"3"_s << u"5"_s << kind.fifth;
        }
    }
    void theCountAndTotalsAreTheRowsShown()
    {
        QFETCH(QString, option);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(int, rows);
        TestShop shop;
        addJournal(shop);
        // A member and a disc that are gone, a registration without a fee, a rental
        // with an empty day, amounts in cents.
        shop.exec(u"insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 归还日期, 注册会费, 交纳租金, 交纳会费, 日期, 备注) "
                  "values ('JY00000031', 'HY000099', 'DP000099', '2010-03-05', 1.5, NULL, NULL, NULL, NULL, '', '租出'), "
                  "('JY00000032', 'HY000099', 'DP000099', '2010-03-02', 1.5, '2010-03-05', NULL, 4.5, 0.25, '2010-03-05', '归还'), "
                  "('JY00000033', 'HY000099', NULL, NULL, NULL, NULL, 50.5, NULL, NULL, '2010-03-20', '注册'), "
                  "('JY00000034', 'HY000001', NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2010-03-21', '注册')"_s);
        // JY00000031 has an empty 日期 but still counts as a rental of March 5th, because rentals
        // are dated by the day the disc was lent.
        Window w;
        w.count(option.toLatin1().constData(), year, month, day);
        QVERIFY(shop.messages.isEmpty());
        // Reading the whole column gives the number of rows in the grid independently of the
        // label, so the two can be compared with each other and with the expected number.
        const QStringList shown = GridColumn(w.grid(), 0);
        QCOMPARE(shown.size(), rows);
        QCOMPARE(w.label(), u"共找到 %1 条记录"_s.arg(rows));
        if (option != u"Option3"_s) {
            QCOMPARE(w.totals(), u"|||"_s);
            return;
        }
        // 收入查询: 交纳租金, 注册会费 and 交纳会费 at positions 5 to 7.
        Money sums[3];
        for (int column = 0; column < 3; ++column) {
            // An empty cell is passed on as a null value, the way an amount that was never stored
            // would arrive, and must not disturb the sum.
            for (const QString &amount : GridColumn(w.grid(), 5 + column))
                sums[column] += Money::fromStored(amount.isEmpty() ? QVariant() : QVariant(amount.toDouble()));
        }
        QCOMPARE(w.totals(), QStringList({sums[0].text(), sums[1].text(), sums[2].text(), (sums[1] + sums[2]).text()})
                                 .join(u'|'));
    }

    // The order matters as much as the names: other tests address columns by position, such as 3
    // for 备注 in the income grid and 8 for 交纳租金 in the returns.
    void theGridLayouts_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("rentals") << u"Option1"_s
                                 << QStringList{u"交易编号"_s, u"会员编号"_s, u"会员姓名"_s, u"碟片编号"_s, u"片名"_s,
                                                u"每日租金"_s, u"借出日期"_s};
        QTest::newRow("returns") << u"Option2"_s
                                 << QStringList{u"交易编号"_s, u"会员编号"_s, u"会员姓名"_s, u"碟片编号"_s, u"片名"_s,
                                                u"每日租金"_s, u"借出日期"_s, u"归还日期"_s, u"交纳租金"_s};
        QTest::newRow("income") << u"Option3"_s
                                << QStringList{u"交易编号"_s, u"会员编号"_s, u"会员姓名"_s, u"备注"_s, u"日期"_s,
                                               u"交纳租金"_s, u"注册会费"_s, u"交纳会费"_s};
    }

    void theGridLayouts()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, columns);
        TestShop shop;
        addJournal(shop);
        Window w;
        w.count(option.toLatin1().constData(), u"2010"_s);
        QStringList headings;
        for (int column = 0; column < w.grid()->model()->columnCount(); ++column) {
            headings.append(w.grid()->model()->headerData(column, Qt::Horizontal).toString());
            QVERIFY(!w.grid()->isColumnHidden(column));
            // The least width is given in twips and converted for the grid's screen, so the check
            // does not depend on the resolution.
            QVERIFY(w.grid()->columnWidth(column) >= TwipsToPixels(w.grid(), 1000));
        }
        QCOMPARE(headings, columns);
        // The journal row holds only the member's number, so a name here shows that the member was
        // looked up.
        QCOMPARE(w.grid()->model()->index(0, 2).data().toString(), u"李娜"_s);
    }

    void todayFillsTheBoxesWithoutCounting()
    {
        TestShop shop;
        addJournal(shop);
        AddRental(shop, u"JY00000031"_s, u"HY000001"_s, u"DP000001"_s, u"2024-03-05"_s, 2);
        SetToday(QDate(2024, 3, 5));
        Window w;
        // Choosing today only fills in the period; the grid stays empty until the button is
        // pressed.
        w.clerk.click("Option4");
        QCOMPARE(w.period(), u"2024|3|5"_s);
        QCOMPARE(w.grid()->model()->rowCount(), 0);
        QVERIFY(shop.messages.isEmpty());
        w.clerk.click("CmdTongJi");
        QCOMPARE(GridColumn(w.grid(), 0), QStringList{u"JY00000031"_s});
        // Going back to the detailed choice clears the filled-in day again, which Window::count
        // relies on.
        w.clerk.click("Option5");
        QCOMPARE(w.period(), u"请选择年份|请选择月份|请选择日期"_s);
    }

    // A month with a registration fee of 50 and recharges of 100 and 30 on other days,
    // and a return that took 4 from the account: the rent is no income.
    void theIncomeOfAMonth()
    {
        TestShop shop;
        addIncome(shop);
        Window w;
        // Four of the six stored rows belong here: JY00000005 is still out and JY00000006 falls in
        // April.
        w.count("Option3", u"2024"_s, u"3"_s);
        QVERIFY(shop.messages.isEmpty());
        // By day: the return of the 4th before the recharges of the 8th and the 20th.
        QCOMPARE(GridColumn(w.grid(), 0),
                 (QStringList{u"JY00000001"_s, u"JY00000004"_s, u"JY00000002"_s, u"JY00000003"_s}));
        QCOMPARE(GridColumn(w.grid(), 3), (QStringList{u"注册"_s, u"归还"_s, u"冲值"_s, u"冲值"_s}));
        // The last total is 50 + 130 = 180 and not 184, since the rent of 4 was already paid in
        // when the account was charged up.
        QCOMPARE(w.totals(), u"4|50|130|180"_s);
        QCOMPARE(w.label(), u"共找到 4 条记录"_s);

        // Rentals and returns have no totals.
        w.count("Option2", u"2024"_s, u"3"_s);
        QCOMPARE(w.totals(), u"|||"_s);
        QCOMPARE(w.label(), u"共找到 1 条记录"_s);
    }

    void theTotalsArePlainAmounts()
    {
        TestShop shop;
        // As doubles 0.1 + 0.2 gives 0.30000000000000004, so a plain sum would show stray digits.
        // The two sums without any amount read 0, not empty.
        shop.exec(u"insert into 交易 (交易编号, 会员编号, 交纳会费, 日期, 备注) values ('JY00000001', 'HY000001', 0.1, "
                  "'2024-03-01', '冲值'), ('JY00000002', 'HY000001', 0.2, '2024-03-02', '冲值')"_s);
        Window w;
        w.count("Option3", u"2024"_s);
        QCOMPARE(w.totals(), u"0|0|0.3|0.3"_s);
    }

    void anEmptyPeriodKeepsTheCount_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("message");
        QTest::newRow("rentals") << u"Option1"_s << u"此时间段没有碟片出租！"_s;
        QTest::newRow("returns") << u"Option2"_s << u"此时间段没有碟片归还！"_s;
        QTest::newRow("income") << u"Option3"_s << u"此时间段没有任何收入！"_s;
    }

    void anEmptyPeriodKeepsTheCount()
    {
        QFETCH(QString, option);
        QFETCH(QString, message);
        TestShop shop;
        addJournal(shop);
        Window w;
        // A count that succeeds comes first, so there is something to keep or to clear: 3 rows,
        // with 8 + 8 = 16 as the rent.
        w.count("Option3", u"2010"_s, u"3"_s);
        QCOMPARE(w.label(), u"共找到 3 条记录"_s);
        QVERIFY(!w.totals().startsWith(u'|'));

        // No row of the journal falls on March 31st, so each statistic gives its own message.
        w.count(option.toLatin1().constData(), u"2010"_s, u"3"_s, u"31"_s);
        QCOMPARE(shop.messages.texts(), QStringList{message});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(w.grid()->model()->rowCount(), 0);
        // The label still shows the 3 of the earlier count although grid and totals have been
        // emptied; only a count that finds rows rewrites it.
        QCOMPARE(w.label(), u"共找到 3 条记录"_s);
        QCOMPARE(w.totals(), u"|||"_s);
    }

    // A rental shows while it is out; once returned, in the returns of its day.
    void aReturnedRentalLeavesTheRentals()
    {
        TestShop shop;
        addJournal(shop);
        // The return changes the rental's own row, so the same number moves from one statistic to
        // the other, and from March to April.
        shop.exec(u"update 交易 set 备注 = '归还', 归还日期 = '2010-04-02', 日期 = '2010-04-02', 交纳租金 = 6 "
                  "where 交易编号 = 'JY00000002'"_s);
        Window w;
        w.count("Option1", u"2010"_s, u"3"_s);
        QCOMPARE(GridColumn(w.grid(), 0), QStringList{u"JY00000001"_s});
        w.count("Option2", u"2010"_s, u"4"_s);
        QCOMPARE(GridColumn(w.grid(), 0), QStringList{u"JY00000002"_s});
        QCOMPARE(GridColumn(w.grid(), 8), QStringList{u"6"_s});
    }

    // A busy shop's year: the count and the totals come from SQL, and only the rows
    // the grid shows are read.
    void aYearOfABusyShop()
    {
        TestShop shop;
        constexpr int Rows = 100000;
        // Row i gets the day i % 365 after January 1st and an amount of 1.5, so the rows spread
        // over all of 2023 and add up to 100000 x 1.5 = 150000.
        shop.exec(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                  "insert into 交易 (交易编号, 会员编号, 交纳会费, 日期, 备注) "
                  "select %2, 'HY000001', 1.5, %3, '冲值' from n"_s.arg(Rows)
                      .arg(NumberedText(u"JY"_s, u"i"_s, 8), DaysAfter(u"'2023-01-01'"_s, u"i % 365"_s)));
        Window w;
        w.count("Option3", u"2023"_s);
        QCOMPARE(w.label(), u"共找到 100000 条记录"_s);
        QCOMPARE(w.totals(), u"0|0|150000|150000"_s);
        QCOMPARE(w.grid()->model()->rowCount(), Rows);
        // The first row stored on the year's first day.
        QCOMPARE(w.grid()->model()->index(0, 0).data().toString(), u"JY00000365"_s);
        // The row count alone would not show whether all rows had been read, so the test goes
        // through the model to its source and asks how many rows are held.
        auto *model = qobject_cast<RowSourceModel *>(w.grid()->model());
        QVERIFY(model);
        auto *rows = qobject_cast<QueryResult *>(model->source());
        QVERIFY(rows);
        QVERIFY(rows->rowsHeld() > 0);
        // Two chunks at most may be in memory at this point, however many rows the statistic has.
        QVERIFY2(rows->rowsHeld() <= 2 * QueryResult::ChunkRows, qPrintable(QString::number(rows->rowsHeld())));
    }

    void theChartOfAPeriod_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("axis");
        QTest::addColumn<QStringList>("series");
        // The axis names only the 1st and every fifth day, while each series has all 31 steps.
        // Positions count from 0, so the recharges of the 8th and the 20th are at 7 and 19.
        QTest::newRow("a month by day")
            << u"3"_s << QString() << u"2024年3月收入"_s
            << QStringList{u"1"_s, u"5"_s, u"10"_s, u"15"_s, u"20"_s, u"25"_s, u"30"_s}
            << QStringList{u"租金收入:"_s + Amounts(31, {{3, "4"}}), u"注册会费:"_s + Amounts(31, {{0, "50"}}),
                           u"交纳会费:"_s + Amounts(31, {{7, "100"}, {19, "30"}})};
        // By month the two March recharges fall into one step, 100 + 30 = 130, and the 500 of
        // April gets its own.
        QTest::newRow("a year by month")
            << QString() << QString() << u"2024年收入"_s
            << QStringList{u"1月"_s, u"2月"_s, u"3月"_s, u"4月"_s, u"5月"_s, u"6月"_s, u"7月"_s, u"8月"_s, u"9月"_s,
                           u"10月"_s, u"11月"_s, u"12月"_s}
            << QStringList{u"租金收入:0,0,4,0,0,0,0,0,0,0,0,0"_s, u"注册会费:0,0,50,0,0,0,0,0,0,0,0,0"_s,
                           u"交纳会费:0,0,130,500,0,0,0,0,0,0,0,0"_s};
        // A single day is one step, and the series without an amount are still there with a 0.
        QTest::newRow("a day") << u"3"_s << u"8"_s << u"2024年3月8日收入"_s << QStringList{u"8日"_s}
                               << QStringList{u"租金收入:0"_s, u"注册会费:0"_s, u"交纳会费:100"_s};
    }

    // Per day for a month, per month for a year; the series add up to the totals.
    void theChartOfAPeriod()
    {
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QString, title);
        QFETCH(QStringList, axis);
        QFETCH(QStringList, series);
        TestShop shop;
        addIncome(shop);
        Window w;
        w.count("Option3", u"2024"_s, month, day);
        QVERIFY(shop.messages.isEmpty());
        const auto *chart = w.clerk.find<QChartView>("ChartShouRu");
        QCOMPARE(chart->chart()->title(), title);
        QCOMPARE(AxisLabels(chart), axis);
        QCOMPARE(ChartSeries(chart), series);
        // The first three sets match Text1 to Text3 in order; over the year the recharges make 130
        // + 500 = 630 in both. Text4 is left out because the chart has no series for the combined
        // income.
        for (int set = 0; set < 3; ++set)
            QCOMPARE(ChartSum(chart, set), w.clerk.find<QLineEdit>(QByteArrayLiteral("Text") + QByteArray::number(set + 1))->text());
    }

    // The amounts read in whole yuan, large ones with separators, on a scale from 0.
    void theAmountAxisShowsWholeYuan_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QStringList>("labels");
        // Days of at most 100 yuan.
        QTest::newRow("small amounts") << u"3"_s
                                       << QStringList{u"100"_s, u"80"_s, u"60"_s, u"40"_s, u"20"_s, u"0"_s};
        // Two recharges of 1 000 000 on one day and 0.5 on another.
        QTest::newRow("large amounts") << u"6"_s
                                       << QStringList{u"2,000,000"_s, u"1,500,000"_s, u"1,000,000"_s, u"500,000"_s,
                                                      u"0"_s};
        // The largest amount is 0.5, yet the scale goes up to 1: steps below a yuan would give
        // fractions or the same whole number twice.
        QTest::newRow("fractions of a yuan") << u"7"_s << QStringList{u"1"_s, u"0"_s};
    }
    void theAmountAxisShowsWholeYuan()
    {
        QFETCH(QString, month);
        QFETCH(QStringList, labels);
        TestShop shop;
        addIncome(shop);
        // The two recharges of June 10th are added into one bar of 2,000,000, which is the top of
        // the expected scale.
        shop.exec(u"insert into 交易 (交易编号, 会员编号, 交纳会费, 日期, 备注) values "
                  "('JY00000007', 'HY000001', 1000000, '2024-06-10', '冲值'), "
                  "('JY00000008', 'HY000001', 1000000, '2024-06-10', '冲值'), "
                  "('JY00000009', 'HY000001', 0.5, '2024-06-11', '冲值'), "
                  "('JY00000010', 'HY000001', 0.5, '2024-07-11', '冲值')"_s);
        Window w;
        w.count("Option3", u"2024"_s, month);
        QVERIFY(shop.messages.isEmpty());
        // The labels are read as they are drawn, so the chart's tab is brought to the front first.
        // The comparison is repeated for a while because the chart lays itself out only when
        // events are handled.
        w.clerk.find<QTabWidget>("TabJieGuo")->setCurrentIndex(1);
        const auto *chart = w.clerk.find<QChartView>("ChartShouRu");
        QTRY_COMPARE(AmountAxisLabels(chart).join(u"|"_s), labels.join(u"|"_s));
    }

    // Only an income statistic with rows fills the chart, and each press draws it anew.
    void theChartFollowsEachCount()
    {
        TestShop shop;
        addIncome(shop);
        Window w;
        // The view stays the same for the life of the window and only its contents change, so one
        // pointer serves all the counts below.
        const auto *chart = w.clerk.find<QChartView>("ChartShouRu");
        const QString empty = u"进行收入统计后，这里按日或按月显示收入。"_s;
        QCOMPARE(chart->chart()->title(), empty);
        QVERIFY(chart->chart()->series().isEmpty());

        w.count("Option3", u"2024"_s, u"3"_s);
        QCOMPARE(chart->chart()->title(), u"2024年3月收入"_s);
        w.count("Option3", u"2024"_s, u"4"_s);
        QCOMPARE(chart->chart()->title(), u"2024年4月收入"_s);
        // April has 30 steps, so the days of March are not left over from the count before.
        QCOMPARE(ChartSeries(chart).last(), u"交纳会费:"_s + Amounts(30, {{0, "500"}}));
        // One axis for the steps and one for the amounts: axes left behind by the first drawing
        // would make this four.
        QCOMPARE(chart->chart()->axes().size(), 2);

        // This count finds a return, so it is the kind of statistic and not a lack of rows that
        // empties the chart.
        w.count("Option2", u"2024"_s, u"3"_s);
        QCOMPARE(chart->chart()->title(), empty);
        QVERIFY(chart->chart()->series().isEmpty());
        QVERIFY(chart->chart()->axes().isEmpty());

        w.count("Option3", u"2024"_s, u"3"_s);
        // March is drawn again first, so the chart has something to lose when May turns out to be
        // empty.
        w.count("Option3", u"2024"_s, u"5"_s);
        QCOMPARE(shop.messages.texts(), QStringList{u"此时间段没有任何收入！"_s});
        QCOMPARE(chart->chart()->title(), empty);
        QVERIFY(chart->chart()->series().isEmpty());
    }

    // The grid's headings and rows, then the four totals under them.
    void theIncomeIsExportedWithItsTotals()
    {
        TestShop shop;
        addIncome(shop);
        Window w;
        w.count("Option3", u"2024"_s, u"3"_s);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"收入.xlsx"_s);
        // The name has to be set before the click, as the file dialog is answered from it while
        // the export runs.
        FileDialog::setNextFileName(path);
        w.clerk.click("CmdDaoChu");

        // The proposed name is made of the statistic, the period counted and the actual date of
        // the run, in that order.
        QVERIFY2(FileDialog::lastRequest().folder.endsWith(u"/收入统计2024年3月_"_s + QDate::currentDate().toString(u"yyyyMMdd"_s)
                                                            + u".xlsx"_s),
                 qPrintable(FileDialog::lastRequest().folder));
        QCOMPARE(shop.messages.texts(),
                 QStringList{u"已导出 4 条记录到文件“"_s + QDir::toNativeSeparators(path) + u"”。"_s});
        const Sheet sheet = ReadXlsx(path);
        // Row 0 has the headings and rows 1 to 4 the journal rows. Row 5 is left empty to set off
        // the totals in rows 6 to 9.
        QCOMPARE(sheet.rows.keys(), (QList<int>{0, 1, 2, 3, 4, 6, 7, 8, 9}));
        QCOMPARE(sheet.rowValues(0), GridHeadings(w.grid()));
        QCOMPARE(sheet.columnValues(0, 1, 4), GridColumn(w.grid(), 0));
        // Column 6 is 注册会费, and the first row is the registration of March 1st.
        const SheetCell fee = sheet.rows.value(1).value(6);
        // In xlsx a cell without a type is a number, so the amounts can be used in the sheet's own
        // sums; text would not be.
        QCOMPARE(fee.type, QString());
        QCOMPARE(fee.value, u"50"_s);
        QCOMPARE(sheet.formatOf(fee), u"0.00"_s);
        QCOMPARE(sheet.formatOf(sheet.rows.value(1).value(4)), u"yyyy-mm-dd"_s);
        // Each total stands under the column it sums, and the column's cells add up to
        // it; the income, the sum of no one column, right of the list. All show two
        // decimals.
        const QStringList headings = sheet.rowValues(0);
        QStringList totals;
        for (int row = 6; row <= 9; ++row) {
            // A totals line has two cells, the caption and, further right, the amount. The map is
            // ordered by column, so they are its first and its last entry.
            const QMap<int, SheetCell> line = sheet.rows.value(row);
            QCOMPARE(line.size(), 2);
            const int column = line.lastKey();
            const SheetCell total = line.last();
            QCOMPARE(total.type, QString());
            QCOMPARE(sheet.formatOf(total), u"0.00"_s);
            // Only a total that stands under a column can be checked against one. Empty cells
            // convert to 0 and do not change the sum.
            if (column < headings.size()) {
                double sum = 0;
                for (const QString &amount : sheet.columnValues(column, 1, 4))
                    sum += amount.toDouble();
                QCOMPARE(QString::number(sum), total.value);
            }
            // Builds text such as 租金收入=交纳租金:4. The fallback word appears when the amount's column
            // is past the last heading.
            totals.append(line.first().value + u'=' + headings.value(column, u"右侧"_s) + u':' + total.value);
        }
        QCOMPARE(totals, (QStringList{u"租金收入=交纳租金:4"_s, u"注册会费=注册会费:50"_s, u"交纳会费=交纳会费:130"_s,
                                      u"总收入=右侧:180"_s}));
        QCOMPARE(headings.size(), 8);
    }

    // Rentals and returns have no totals; a rental statistic after an income one
    // leaves the income's totals out.
    void theRentalsAreExportedWithoutTotals()
    {
        TestShop shop;
        addJournal(shop);
        Window w;
        // Puts income totals on the window first, so that the export below would show them if they
        // were wrongly kept.
        w.count("Option3", u"2010"_s, u"3"_s);
        // The month of the count before must not linger: the whole of 2010 has four rentals, March
        // alone only two.
        w.count("Option1", u"2010"_s);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"出租.csv"_s);
        FileDialog::setNextFileName(path);
        // The menu entry is used here and the button in the test above, so both ways into the
        // export are covered.
        w.clerk.trigger("MnuDaoChu");

        const QByteArray bytes = FileBytes(path);
        // The file starts with the UTF-8 byte order mark. Its three bytes are cut off before
        // parsing, or they would become part of the first heading.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QVector<QStringList> records = ParseCsv(QString::fromUtf8(bytes.mid(3)));
        // One heading record and the four rentals; any line of totals would make it longer.
        QCOMPARE(records.size(), 1 + 4);
        QCOMPARE(records.first(), (QStringList{u"交易编号"_s, u"会员编号"_s, u"会员姓名"_s, u"碟片编号"_s, u"片名"_s,
                                              u"每日租金"_s, u"借出日期"_s}));
        // In the grid's order: the January rental first.
        QCOMPARE(records.at(1), (QStringList{u"JY00000003"_s, u"HY000001"_s, u"李娜"_s, u"DP000001"_s, u"星球大战"_s,
                                             u"2"_s, u"2010-01-07"_s}));
    }

    // A year of a busy shop's income: the export reads it a chunk at a time under the
    // progress dialog; cancelled, it leaves no file.
    void cancellingTheExportOfAYearLeavesNoFile()
    {
        TestShop shop;
        // Large enough that the export is still running when the dialog shows its first progress.
        shop.exec(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) "
                  "insert into 交易 (交易编号, 会员编号, 交纳会费, 日期, 备注) "
                  "select %1, 'HY000001', 1.5, %2, '冲值' from n"_s
                      .arg(NumberedText(u"JY"_s, u"i"_s, 8), DaysAfter(u"'2023-01-01'"_s, u"i % 365"_s)));
        Window w;
        w.count("Option3", u"2023"_s);
        QTemporaryDir dir;
        FileDialog::setNextFileName(dir.filePath(u"收入.xlsx"_s));
        // The click on the export button returns only when the export has ended, so the cancelling
        // must come from a timer that fires while the export handles events.
        QTimer clerk;
        int shownAt = -1;
        connect(&clerk, &QTimer::timeout, &w.form, [&] {
            // Until the dialog is visible and has moved past 0 the timer just tries again, so the
            // export is cancelled in the middle and not before it has read anything.
            auto *progress = w.form.findChild<QProgressDialog *>(u"ExportProgress"_s);
            if (!progress || !progress->isVisible() || progress->value() <= 0)
                return;
            // The value is noted before the click because QProgressDialog resets itself when it is
            // cancelled.
            shownAt = progress->value();
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
            clerk.stop();
        });
        clerk.start(0);
        w.clerk.click("CmdDaoChu");
        // Still -1 if the timer never found the dialog, which would mean that nothing was
        // cancelled.
        QVERIFY(shownAt > 0);
        QVERIFY2(shownAt < 100000, qPrintable(QString::number(shownAt)));
        QCOMPARE(shop.messages.texts(), QStringList{u"导出已取消，没有写入文件。"_s});
        // The whole folder is looked at and not just the chosen name, so a partly written file
        // under another name would be noticed too.
        QCOMPARE(FolderEntries(dir.path()), QStringList());
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a source file
// and not in a header.
REGISTER_TEST(TestTongJi)
#include "tst_tongji.moc"
