/*
 * Drives the counter windows into a locked or full database, changes stored by another window, and
 * awkward text in their boxes, and checks messages, rows and books afterwards. Open() builds the
 * window for an Action and fills it in up to the last click; the Counter it returns knows the
 * button that stores and the message that confirms. Each test then disturbs something, clicks, and
 * compares. The expected numbers rest on the rows of AddShop and on the day set to 2024-03-05, so
 * both must be in place before Open is called.
 */
#include "FrmChuZu.h"
#include "FrmGuiHuan.h"
#include "FrmHyChongZhi.h"
#include "FrmHyXiuGai.h"
#include "FrmTjHuiyuan.h"
#include "books.h"
#include "datasource.h"
#include "drivers.h"
#include "faultydisk.h"
#include "membership.h"
#include "module1.h"
#include "numbers.h"
#include "otherprogram.h"
#include "testmain.h"
#include "testshop.h"
#include "today.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A shop whose books balance: 王芳 paid 60 on a type keeping 10 and has DP000001 out
// since 2024-03-01 at 1.5 a day; 李强 paid 10 and has nothing out.
void AddShop(const TestShop &shop)
{
    shop.exec(u"insert into 会员类型 values (1, '普通会员', 1.5, 10, 3)"_s);
    // Each balance is what was paid less the 10 the type keeps: 60 - 10 = 50 and 10 - 10 = 0. The
    // registrations stored below as 60 and 10 have to agree with these, or the books would be out
    // before any action.
    shop.exec(u"insert into 会员 values ('HY000001', '王芳', '女', '普通会员', '人民路8号', '138', 50, 1, '2024-02-01'), "
              "('HY000002', '李强', '男', '普通会员', '滨江路1号', '139', 0, 0, '2024-02-02')"_s);
    shop.exec(u"insert into 碟片 (碟片编号, 片名, 拼音简码, 主演, 库存数量, 入库日期, 借出次数) values "
              "('DP000001', '星球大战', 'XQDZ', '马克', 2, '2024-01-01', 1)"_s);
    // Three rows, ending at JY00000003: the next action therefore gets JY00000004, and
    // twoWindowsAtOnce finds new rows by rowid > 3. A row added here moves both.
    shop.exec(u"insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 注册会费, 日期, 备注) values "
              "('JY00000001', 'HY000001', null, null, null, 60, '2024-02-01', '注册'), "
              "('JY00000002', 'HY000002', null, null, null, 10, '2024-02-02', '注册'), "
              "('JY00000003', 'HY000001', 'DP000001', '2024-03-01', 1.5, null, null, '租出')"_s);
}

// Every row of the tables the counter writes.
QStringList Rows(const TestShop &shop)
{
    QStringList rows;
    // The table's name leads each row, so rows of different tables cannot pass for one another,
    // and the order by rowid makes two snapshots comparable as plain lists.
    for (const QString &table : {u"会员"_s, u"碟片"_s, u"交易"_s})
        rows += shop.rows(u"select '"_s + table + u"', * from "_s + table + u" order by rowid"_s);
    return rows;
}

BooksReport Books(const TestShop &shop)
{
    // A connection of its own reads what is stored in the file, not what an open window holds.
    Connection connection(ConnectionStringFor(shop.databasePath()));
    return CheckBooks(connection.database(), FileCheck::Full);
}

// Another program on the shop's file, as a backup program holds it.
enum class Action { Rent, ReturnFromAccount, ReturnInCash, Recharge, Register, Modify };
// WriteLock comes from a transaction that a second program keeps open; FullDisk is switched on and
// off through FaultyDisk.
enum class Fault { WriteLock, FullDisk };

// A counter window with an action typed in, ready to store.
struct Counter
{
    // Owns the window, so a Counter can be moved but not copied, and the window is destroyed with
    // it.
    std::unique_ptr<QWidget> window;
    const char *store = nullptr;        // the button that stores
    QStringList boxes;                  // what the clerk typed or found, box by box
    QString done;                       // the start of the box that says it is stored

    // Dereferences window, which must therefore be set first; Open does that before anything else
    // in each case.
    Driver clerk() const { return Driver(*window); }
    // Gives the texts in the order of boxes, read from the window at each call, so two results can
    // be compared. A name that matches no line edit or combo box adds nothing, so the names must
    // be the window's own for a box to be compared at all.
    QStringList typed() const
    {
        QStringList texts;
        for (const QString &box : boxes) {
            QObject *control = window->findChild<QObject *>(box);
            if (auto *line = qobject_cast<QLineEdit *>(control))
                texts << line->text();
            else if (auto *combo = qobject_cast<QComboBox *>(control))
                texts << combo->currentText();
        }
        return texts;
    }
};

void Show(QWidget *window)
{
    window->show();
    // A QVERIFY here would only leave this helper, and the test would go on typing into an
    // inactive window.
    if (!QTest::qWaitForWindowActive(window))
        qFatal("the window did not show");
}

void Enter(const Driver &clerk, const char *box, const QString &text)
{
    clerk.find<QLineEdit>(box)->setFocus();
    clerk.retype(box, text);
    clerk.press(box, Qt::Key_Return);
}

Counter Open(Action action)
{
    // Stops one click short of storing: the window is shown, searched and filled in, and the
    // tables are still as they were. store, boxes and done are set to match the window, so the
    // tests need no case of their own for each action.
    Counter counter;
    switch (action) {
    case Action::Rent: {
        counter.window = std::make_unique<FrmChuZu>();
        Show(counter.window.get());
        Enter(counter.clerk(), "TxtWords", u"HY000002"_s);
        Enter(counter.clerk(), "TxtKeyWords", u"DP000001"_s);
        counter.store = "CmdChuZu";
        counter.boxes = {u"TxtHyBianHao"_s, u"TxtHyJinE"_s, u"TxtJyShuLiang"_s, u"TxtBianhao"_s, u"TxtShuLiang"_s};
        counter.done = u"碟片出租成功！"_s;
        break;
    }
    case Action::ReturnFromAccount:
    case Action::ReturnInCash: {
        counter.window = std::make_unique<FrmGuiHuan>();
        Show(counter.window.get());
        Enter(counter.clerk(), "TxtWords", u"HY000001"_s);
        // Both returns share the search. Only the one in cash clicks Option2 and fills in an
        // amount, so payment from the account is taken to be the window's opening choice.
        if (action == Action::ReturnInCash) {
            counter.clerk().click("Option2");
            counter.clerk().retype("TxtXianJin", u"5.5"_s);
        }
        counter.store = "CmdGuiHuan";
        counter.boxes = {u"TxtJyBianHao"_s, u"TxtYuE"_s, u"TxtTianShu"_s, u"TxtYfZuJin"_s, u"TxtXianJin"_s};
        counter.done = u"碟片归还成功！"_s;
        break;
    }
    case Action::Recharge: {
        counter.window = std::make_unique<FrmHyChongZhi>();
        Show(counter.window.get());
        counter.clerk().type("TxtKeyWords", u"000002"_s);
        counter.clerk().click("CmdSouSuo");
        counter.clerk().type("TxtJinE", u"20"_s);
        counter.store = "CmdChongZhi";
        counter.boxes = {u"TxtBianhao"_s, u"TxtHuiFei"_s, u"TxtJinE"_s};
        counter.done = u"会员冲值成功！"_s;
        break;
    }
    // No member number is typed. The window gives the next one, HY000003 after the two of AddShop,
    // and later checks count on it.
    case Action::Register: {
        counter.window = std::make_unique<FrmTjHuiyuan>();
        Show(counter.window.get());
        const Driver clerk = counter.clerk();
        clerk.type("TxtName", u"李娜"_s);
        clerk.type("TxtZhuzhi", u"解放大道66号"_s);
        clerk.type("TxtTel", u"13800000003"_s);
        clerk.choose("ComboxLeiXing", u"普通会员"_s);
        clerk.retype("ComboHuiFei", u"30"_s);
        counter.store = "Command1";
        counter.boxes = {u"TxtBianhao"_s, u"TxtName"_s, u"TxtZhuzhi"_s, u"TxtTel"_s, u"ComboxLeiXing"_s, u"ComboHuiFei"_s};
        counter.done = u"会员添加成功！"_s;
        break;
    }
    case Action::Modify: {
        counter.window = std::make_unique<FrmHyXiuGai>();
        Show(counter.window.get());
        const Driver clerk = counter.clerk();
        QTest::mouseClick(clerk.find("TxtKeyWords"), Qt::LeftButton);
        clerk.type("TxtKeyWords", u"李强"_s);
        clerk.press("TxtKeyWords", Qt::Key_Return);
        // Only one member is named 李强, so row 0 is his; clicking it loads him into the boxes that
        // are changed later.
        clerk.clickRow("DataGrid1", 0);
        counter.store = "CmdXiuGai";
        counter.boxes = {u"TxtBianhao"_s, u"TxtName"_s, u"TxtZhuzhi"_s, u"TxtTel"_s};
        counter.done = u"会员信息修改成功！"_s;
        break;
    }
    }
    return counter;
}

// What another window stores while the counter window shows its rows.
enum class Meanwhile { Registered, Rented, Recharged, Deleted };

void Store(Meanwhile meanwhile)
{
    // Runs to its end while the first window stays open with what it read earlier. Should the
    // other side's own recharge or delete be refused, the run is ended, as there would be no
    // conflict left to test.
    switch (meanwhile) {
    case Meanwhile::Registered: {
        // The add-member window, open beside the other without blocking it.
        Counter added = Open(Action::Register);
        // The Counter is local, so this second window is gone again before the first one stores.
        // Its success message stays in the shop's list until the test clears it.
        added.clerk().click(added.store);
        break;
    }
    case Meanwhile::Rented: {
        Counter rented = Open(Action::Rent);
        rented.clerk().click(rented.store);
        break;
    }
    case Meanwhile::Recharged: {
        Connection other(GetConnectionString());
        // Both members are recharged because Open shows 王芳 for a return and 李强 for a rental or a
        // recharge: whichever one the first window holds, the balance has changed behind it.
        if (RechargeMember(other.database(), u"HY000001"_s, Money::fromYuan(10), Today()).outcome != Recharge::Outcome::Stored)
            qFatal("the other window's recharge was refused");
        if (RechargeMember(other.database(), u"HY000002"_s, Money::fromYuan(10), Today()).outcome != Recharge::Outcome::Stored)
            qFatal("the other window's recharge was refused");
        break;
    }
    case Meanwhile::Deleted: {
        // DeleteMember takes the values of the row as shown, so the row is first read through a
        // data source of its own.
        DataSource shown;
        shown.setConnectionString(GetConnectionString());
        shown.open(u"会员"_s, u"会员编号 = ?"_s, {u"HY000002"_s});
        if (DeleteMember(shown.database(), shown.currentValues()) != Deletion::Deleted)
            qFatal("the other window's delete was refused");
        break;
    }
    }
}

// How a box's text is used: to search, as an amount, or stored as it is.
enum class Use { Search, Amount, Stored };

// Replaces the box's text by pasting, as from the menu: no key filter sees it.
void Paste(QWidget *box, const QString &text)
{
    // lineEdit() is null for a combo box that cannot be edited, and the second cast is null for
    // any other kind of widget; both end the run below.
    auto *combo = qobject_cast<QComboBox *>(box);
    QLineEdit *line = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(box);
    if (!line)
        qFatal("no text box to paste into");
    line->setFocus();
    // With everything selected the paste replaces the text instead of adding to it.
    line->selectAll();
    QGuiApplication::clipboard()->setText(text);
    line->paste();
}

QString BoxText(QWidget *box)
{
    // The box must be a combo box or a line edit, since the result of the second cast is used
    // directly.
    auto *combo = qobject_cast<QComboBox *>(box);
    return combo ? combo->currentText() : qobject_cast<QLineEdit *>(box)->text();
}

}

class TestCounterFaults : public QObject
{
    Q_OBJECT

private slots:
    // Done once, before any test opens a shop, so that SetFull can later act on databases that are
    // already open.
    void initTestCase() { FaultyDisk::Install(); }

    void aFaultStoresNothingAndTheSameActionSucceedsAfterIt_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("message");
        const QString busy = u"数据库正被其他程序使用，请稍后再试"_s;
        const QString full = u"磁盘已满，无法保存"_s;
        const struct { const char *name; Action action; } actions[] = {
            {"rent", Action::Rent}, {"return from the account", Action::ReturnFromAccount},
            {"return in cash", Action::ReturnInCash}, {"recharge", Action::Recharge}, {"register", Action::Register},
        };
        // Five actions with two faults each make ten rows.
        for (const auto &a : actions) {
            QTest::addRow("%s, a backup holds a write lock", a.name) << a.action << Fault::WriteLock << busy;
            QTest::addRow("%s, the disk is full", a.name) << a.action << Fault::FullDisk << full;
        }
    }
    // The window says what went wrong after a bounded wait, keeps what was typed and
    // stays usable; nothing is stored in part; the same click stores it once the
    // fault is gone, and the books balance.
    void aFaultStoresNothingAndTheSameActionSucceedsAfterIt()
    {
        QFETCH(Action, action);
        QFETCH(Fault, fault);
        QFETCH(QString, message);
        TestShop shop;
        AddShop(shop);
        SetToday(QDate(2024, 3, 5));
        Counter counter = Open(action);
        // Filling in the window must not have raised a box, or the count of one after the click
        // would mean nothing.
        QVERIFY2(shop.messages.isEmpty(), qPrintable(shop.messages.texts().join(u'\n')));
        const QStringList before = Rows(shop);
        const QStringList typed = counter.typed();

        {
            // Stays empty for the full disk. It lives in this block so that the other program is
            // gone before the second click.
            std::unique_ptr<OtherProgram> other;
            if (fault == Fault::FullDisk) {
                FaultyDisk::SetFull(true);
            } else {
                other = std::make_unique<OtherProgram>(shop);
                // In SQLite this takes the write lock at once, without writing anything: the
                // window can still read, but its own write has to wait and finally gives up.
                other->run("begin immediate");
            }
            counter.clerk().click(counter.store);
            // The fault is lifted before the first check, because a failed QCOMPARE returns at
            // once and a disk left full would spoil the rows that follow.
            FaultyDisk::SetFull(false);
            if (other)
                other->run("rollback");
        }
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
        QVERIFY2(shop.messages.last().text.startsWith(u"错误描述："_s + message), qPrintable(shop.messages.last().text));
        QCOMPARE(Rows(shop), before);
        // The boxes must still hold the same texts, since the second click below stores from them
        // without any retyping.
        QCOMPARE(counter.typed(), typed);
        QVERIFY(counter.window->isVisible());
        QVERIFY(counter.clerk().find<QPushButton>(counter.store)->isEnabled());

        shop.messages.clear();
        counter.clerk().click(counter.store);
        QCOMPARE(shop.messages.count(), 1);
        QVERIFY2(shop.messages.last().text.startsWith(counter.done), qPrintable(shop.messages.last().text));
        // Shows only that something was stored; that it fits together is left to the books below.
        QVERIFY(Rows(shop) != before);
        const BooksReport books = Books(shop);
        // Balanced books are not enough here: nothing may be left counted under unprovables
        // either.
        QVERIFY2(books.balanced() && books.unprovables == 0, qPrintable(books.text()));
    }

    void twoWindowsAtOnce_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("stored");
        // added lists only what came after the three rows of AddShop; balances shows the money and
        // the discs out of both members.
        const QString added = u"select 交易编号, 会员编号, 备注 from 交易 where rowid > 3 order by rowid"_s;
        const QString balances = u"select 会员编号, 帐户余额, 借阅数量 from 会员 order by rowid"_s;
        // JY00000004 was free when the window opened, but the registration has taken it, so the
        // rental has to be stored as JY00000005.
        QTest::newRow("a rental after a registration took the number shown")
            << Action::Rent << Meanwhile::Registered << u"碟片出租成功！"_s << added
            << QStringList{u"JY00000004|HY000003|注册"_s, u"JY00000005|HY000002|租出"_s};
        QTest::newRow("a recharge after a registration took the number")
            << Action::Recharge << Meanwhile::Registered << u"会员冲值成功！"_s << added
            << QStringList{u"JY00000004|HY000003|注册"_s, u"JY00000005|HY000002|冲值"_s};
        // The rental uses up a number in 交易 but none in 会员, so the new member is still HY000003.
        QTest::newRow("a registration after a rental took the number")
            << Action::Register << Meanwhile::Rented << u"会员添加成功！\r\n此会员的编号为HY000003"_s << added
            << QStringList{u"JY00000004|HY000002|租出"_s, u"JY00000005|HY000003|注册"_s};
        // 王芳 has 50, gets 10 elsewhere and owes four days from 03-01 to 03-05 at 1.5, which is 6:
        // 50 + 10 - 6 = 54. Working from the 50 read earlier would give 44 and lose the recharge.
        QTest::newRow("a return after the member recharged elsewhere")
            << Action::ReturnFromAccount << Meanwhile::Recharged << u"碟片归还成功！"_s << balances
            << QStringList{u"HY000001|54|0"_s, u"HY000002|10|0"_s};
        // For 李强, 0 + 10 elsewhere + 20 here = 30; 王芳 has just the other window's recharge, 50 +
        // 10 = 60.
        QTest::newRow("a recharge after the member recharged elsewhere")
            << Action::Recharge << Meanwhile::Recharged << u"会员冲值成功！"_s << balances
            << QStringList{u"HY000001|60|1"_s, u"HY000002|30|0"_s};
        // Renting takes no money: 李强 keeps the 10 and only his count goes from 0 to 1.
        QTest::newRow("a rental after the member was recharged elsewhere")
            << Action::Rent << Meanwhile::Recharged << u"碟片出租成功！"_s << balances
            << QStringList{u"HY000001|60|1"_s, u"HY000002|10|1"_s};
        // The empty list means that neither the deletion nor the refused action adds a row to 交易.
        QTest::newRow("a recharge of a member deleted meanwhile")
            << Action::Recharge << Meanwhile::Deleted << u"该会员已被删除，请重新搜索"_s << added << QStringList{};
        QTest::newRow("a rental to a member deleted meanwhile")
            << Action::Rent << Meanwhile::Deleted << u"错误描述：会员“HY000002”已不存在"_s << added << QStringList{};
    }
    // The action stores what is stored now, under a number free now: never a
    // duplicate number, never a member's old values written back.
    void twoWindowsAtOnce()
    {
        QFETCH(Action, action);
        QFETCH(Meanwhile, meanwhile);
        QFETCH(QString, box);
        QFETCH(QString, query);
        QFETCH(QStringList, stored);
        TestShop shop;
        AddShop(shop);
        SetToday(QDate(2024, 3, 5));
        Counter counter = Open(action);
        Store(meanwhile);
        // Drops whatever the other window reported, so that the count of one below is about this
        // window alone.
        shop.messages.clear();
        counter.clerk().click(counter.store);
        QCOMPARE(shop.messages.count(), 1);
        QVERIFY2(shop.messages.last().text.startsWith(box), qPrintable(shop.messages.last().text));
        QCOMPARE(shop.rows(query), stored);
        const BooksReport books = Books(shop);
        QVERIFY2(books.balanced() && books.unprovables == 0, qPrintable(books.text()));
    }

    void badInputInEveryBox_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("box");
        QTest::addColumn<Use>("use");
        QTest::addColumn<QString>("button"); // empty: Enter in the box
        QTest::addColumn<QString>("rule");   // the refusal of an amount, or the column a text goes to
        QTest::addColumn<QString>("input");
        // rule has two meanings, depending on use: for an amount it is the full text of the
        // refusal, for a stored text the column of 会员 the value goes to, and for a search it stays
        // empty.
        const struct
        {
            Action action;
            const char *box;
            Use use;
            const char *button;
            QString rule;
        } boxes[] = {
            {Action::Rent, "TxtWords", Use::Search, "", {}},
            {Action::Rent, "TxtKeyWords", Use::Search, "", {}},
            {Action::ReturnInCash, "TxtWords", Use::Search, "CmdHySouSuo", {}},
            {Action::ReturnInCash, "TxtXianJin", Use::Amount, "CmdGuiHuan", NumberRuleMessage(u"现金支付"_s, NumberKind::Money)},
            {Action::Recharge, "TxtKeyWords", Use::Search, "CmdSouSuo", {}},
            {Action::Recharge, "TxtJinE", Use::Amount, "CmdChongZhi", NumberRuleMessage(u"冲值金额"_s, NumberKind::Money)},
            {Action::Register, "TxtName", Use::Stored, "Command1", u"会员姓名"_s},
            {Action::Register, "TxtZhuzhi", Use::Stored, "Command1", u"会员住址"_s},
            {Action::Register, "TxtTel", Use::Stored, "Command1", u"会员电话"_s},
            {Action::Register, "ComboHuiFei", Use::Amount, "Command1", NumberRuleMessage(u"会费"_s, NumberKind::Money)},
            {Action::Modify, "TxtKeyWords", Use::Search, "", {}},
            {Action::Modify, "TxtName", Use::Stored, "CmdXiuGai", u"会员姓名"_s},
            {Action::Modify, "TxtZhuzhi", Use::Stored, "CmdXiuGai", u"会员住址"_s},
            {Action::Modify, "TxtTel", Use::Stored, "CmdXiuGai", u"会员电话"_s},
        };
        // Every input goes into every box. 1e309 is beyond the range of a double, and the 5000
        // emoji take two UTF-16 units each, 10000 in all, so a length limit counts units and not
        // signs. As amounts they must all be refused, the full-width digits included.
        const std::pair<const char *, QString> inputs[] = {
            {"a quote", u"O'Brien"_s},
            {"double quotes", u"\"引号\""_s},
            {"percent", u"%"_s},
            {"underscore", u"_"_s},
            {"SQL text", u"'; drop table 会员; --"_s},
            {"10 000 characters", QString(10000, u'长')},
            {"emoji", u"😀🎬"_s},
            {"emoji past the length", u"😀"_s.repeated(5000)},
            {"full-width digits", u"１２３"_s},
            {"a lone point", u"."_s},
            {"two points", u"1.2.3"_s},
            {"past the largest number", u"1e309"_s},
            {"negative", u"-5"_s},
            {"a pasted newline", u"第一行\n第二行"_s},
        };
        const char *windows[] = {"rent",     "return",   "return",   "return",   "recharge", "recharge", "register",
                                 "register", "register", "register", "modify",   "modify",   "modify",   "modify"};
        int i = 0;
        for (const auto &box : boxes) {
            for (const auto &[name, text] : inputs)
                QTest::addRow("%s %s, %s", windows[i], box.box, name)
                    << box.action << QString::fromLatin1(box.box) << box.use << QString::fromLatin1(box.button)
                    << box.rule << text;
            ++i;
        }
    }
    // Stored exactly as the box holds it, or refused with the rule; never an error
    // box, never a row in part, never a statement changed by what was typed.
    void badInputInEveryBox()
    {
        QFETCH(Action, action);
        QFETCH(QString, box);
        QFETCH(Use, use);
        QFETCH(QString, button);
        QFETCH(QString, rule);
        QFETCH(QString, input);
        TestShop shop;
        AddShop(shop);
        SetToday(QDate(2024, 3, 5));
        Counter counter = Open(action);
        shop.messages.clear();
        const QStringList before = Rows(shop);
        QWidget *field = counter.clerk().find<QWidget>(box);
        const QString had = BoxText(field);
        Paste(field, input);
        // Read back because a box may hold less than was pasted, for instance when it limits the
        // length. What is stored is compared with this text and not with input.
        const QString held = BoxText(field);
        // This case ends at the box: the paste itself brings the warning, so no button is pressed
        // and no rule of the action comes into play.
        if (input.contains(u'\n')) {
            // A control character is refused at the box, which keeps what it had.
            QCOMPARE(shop.messages.texts(), QStringList{u"不能输入控制字符（换行、制表符等看不见的字符）"_s});
            QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
            QCOMPARE(held, had);
            QCOMPARE(Rows(shop), before);
            return;
        }
        if (button.isEmpty())
            counter.clerk().press(box, Qt::Key_Return);
        else
            counter.clerk().click(button);

        // Critical is the icon a failed store brings in the fault test, so here it would mean that
        // the typed text caused an error; warnings are allowed.
        for (const MessageBox::Shown &shown : shop.messages.shown())
            QVERIFY2(shown.icon != MessageBox::Icon::Critical, qPrintable(shown.text));
        QCOMPARE(shop.programEnds, 0);
        QVERIFY(counter.window->isVisible());
        switch (use) {
        // Whether anything is found is left open; a search just must not write.
        case Use::Search: QCOMPARE(Rows(shop), before); break;
        case Use::Amount:
            // The refusal has to be the only message, so one wrong amount is not reported twice or
            // followed by a success.
            QCOMPARE(shop.messages.texts(), QStringList{rule});
            QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
            QCOMPARE(Rows(shop), before);
            break;
        // The column's name is joined into the statement, which works because it comes from the
        // table of boxes; the member's number is passed as a value.
        case Use::Stored:
            QCOMPARE(shop.messages.count(), 1);
            QVERIFY2(shop.messages.last().text.startsWith(counter.done), qPrintable(shop.messages.last().text));
            // A new member, or the one being changed.
            QCOMPARE(shop.rows(u"select "_s + rule + u" from 会员 where 会员编号 = ?"_s,
                               {action == Action::Register ? u"HY000003"_s : u"HY000002"_s}),
                     QStringList{held});
            break;
        }
        const BooksReport books = Books(shop);
        QVERIFY2(books.intact && books.balanced() && books.unprovables == 0, qPrintable(books.text()));
        // AddShop stores two members and only a stored registration adds a third. The count would
        // also show it if the pasted SQL text had been run as a statement.
        QCOMPARE(shop.scalar(u"select count(*) from 会员"_s).toInt(),
                 use == Use::Stored && action == Action::Register ? 3 : 2);
    }
};

REGISTER_TEST(TestCounterFaults)
#include "tst_counterfaults.moc"
