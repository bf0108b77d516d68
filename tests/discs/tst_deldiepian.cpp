/*
 * Checks the window that looks up a disc by its number and deletes it. A look-up takes the typed
 * text as a LIKE pattern, fills ten read-only boxes from the first match and enables CmdDel. The
 * delete asks first and then acts on the title in those boxes, whatever the number box says by
 * then. Between the two steps several tests change the database by SQL, as another window could,
 * to fix when the delete must refuse. The tests read back the message boxes, the detail boxes and
 * the numbers left in 碟片.
 */
#include "FrmDelDiepian.h"

#include "discwindows.h"
#include "testmain.h"

#include <QPushButton>

namespace {

using Window = Modal<FrmDelDiepian>;

// The order matters: it follows the columns as AddCatalogue fills them, and the expected texts in
// lookUp_data are written in it.
const char *const Details[] = {"TxtBianhao", "TxtPianming", "TxtPyjm",     "TxtZhuyan", "TxtYuYan",
                               "TxtLeiBie",  "TxtJiage",    "TxtShuliang", "TxtGhs",    "TxtDate"};

// The ten detail boxes joined as a row of 碟片 is.
QString ShownDetails(const Driver &clerk)
{
    QStringList shown;
    for (const char *box : Details)
        shown << clerk.find<QLineEdit>(box)->text();
    return shown.join(u'|');
}

// The number box holds "DP" with the caret after it: the clerk types the rest.
void LookUp(const Driver &clerk, const QString &rest)
{
    clerk.type("TxtKeyWords", rest);
    clerk.click("CmdSouSuo");
}

// Reads the table and not the window, so a delete that only cleared the boxes would be noticed.
QStringList Numbers(const TestShop &shop)
{
    return shop.rows(QStringLiteral("select 碟片编号 from 碟片 order by rowid"));
}

// The index counts from 0 in stored order: AllBut(3) is the catalogue without DP000004. It must
// lie within AllDiscs.
QStringList AllBut(int index)
{
    QStringList numbers = AllDiscs;
    numbers.removeAt(index);
    return numbers;
}

const MessageBox::Shown NoHit =
    Box(MessageBox::Icon::Information, QStringLiteral("碟片搜索"), QStringLiteral("没有找到你要的相关记录"));
// No is the default button, so a stray Return does not delete. ApplicationTitle() is called here
// as the globals are set up, before any test slot runs.
const MessageBox::Shown Question =
    Box(MessageBox::Icon::Warning, ApplicationTitle(), QStringLiteral("你确定要删除此影碟吗"), MessageBox::Buttons::YesNoDefaultNo);
const MessageBox::Shown Deleted = Warning(ApplicationTitle(), QStringLiteral("碟片删除成功！"));

// The state at opening, after a clear and after a finished delete: the prefix alone, ten empty
// boxes (nine bars between them) and nothing to delete. A failure in here ends this helper, not
// the test that called it.
void CheckEmpty(const Driver &clerk)
{
    QCOMPARE(clerk.find<QLineEdit>("TxtKeyWords")->text(), QStringLiteral("DP"));
    QCOMPARE(ShownDetails(clerk), QStringLiteral("|||||||||"));
    QVERIFY(!clerk.find<QPushButton>("CmdDel")->isEnabled());
}

}

// Each test opens the window after its TestShop, so Modal deletes the window while the shop is
// still there. Tests that answer the question do so before the click on CmdDel, because the
// question comes up during that click.
class TestDelDiepian : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowOpener::SetBlocking(false); }

    // "DP" with the caret after it: the clerk types the digits only.
    void theWindowAsItOpens()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        QCOMPARE(open.w->windowTitle(), QStringLiteral("删除音像"));
        QCOMPARE(open.w->windowModality(), Qt::ApplicationModal);
        CheckEmpty(clerk);
        for (const char *box : Details)
            QVERIFY2(clerk.find<QLineEdit>(box)->isReadOnly(), box);
        QVERIFY(clerk.find<QPushButton>("CmdSouSuo")->isDefault());
        QCOMPARE(QApplication::focusWidget(), clerk.find("TxtKeyWords"));
        // The caret may reach its place only after the focus has settled, hence the wait. Position
        // 2 is just behind DP; were DP selected instead, the first digit would overwrite it.
        QTRY_COMPARE(clerk.find<QLineEdit>("TxtKeyWords")->cursorPosition(), 2);
        QVERIFY(!clerk.find<QLineEdit>("TxtKeyWords")->hasSelectedText());
        clerk.type("TxtKeyWords", QStringLiteral("000003"));
        QCOMPARE(clerk.find<QLineEdit>("TxtKeyWords")->text(), QStringLiteral("DP000003"));
        // CmdSouSuo is the default button, so Return in the number box starts the look-up without
        // a click.
        clerk.press("TxtKeyWords", Qt::Key_Return);
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000003"));
    }

    void aNumberIsAskedFor_data()
    {
        QTest::addColumn<bool>("emptied");
        // The bare prefix counts as no number, just like an empty box. Both rows expect the same
        // warning and no look-up.
        QTest::newRow("DP") << false;
        QTest::newRow("empty") << true;
    }
    void aNumberIsAskedFor()
    {
        QFETCH(bool, emptied);
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        if (emptied)
            open.clerk.retype("TxtKeyWords", QString());
        open.clerk.click("CmdSouSuo");
        QCOMPARE(shop.messages.shown(), QList{Warning(QStringLiteral("碟片搜索"), QStringLiteral("请输入碟片编号！"))});
        QVERIFY(!open.clerk.find<QPushButton>("CmdDel")->isEnabled());
    }

    // The typed text is the LIKE pattern itself: no wildcard is added.
    void lookUp_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        const QString first = QStringLiteral("DP000001|电影|DY|张三|国语|动作|10|5|东方音像|2024-05-01");
        const QString third = QStringLiteral("DP000003|大雨|DY|李四|粤语|喜剧|12.5|2|东方音像|2024-06-01");
        QTest::newRow("a number") << "000003" << third;
        // DP00% matches all five titles, and the boxes take the first in stored order.
        QTest::newRow("the first of several") << "00%" << first;
        // The underscore stands for exactly one character, so DP00000_ also fits all five numbers
        // and again shows DP000001.
        QTest::newRow("one character") << "00000_" << first;
        // DP00000 is one character short of every number. A search that added a percent sign would
        // find five titles here; this one must find none.
        QTest::newRow("no wildcard added") << "00000" << "";
    }
    void lookUp()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        LookUp(clerk, typed);
        if (shown.isEmpty()) {
            QCOMPARE(shop.messages.shown(), QList{NoHit});
            QCOMPARE(ShownDetails(clerk), QStringLiteral("|||||||||"));
            QVERIFY(!clerk.find<QPushButton>("CmdDel")->isEnabled());
            return;
        }
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(ShownDetails(clerk), shown);
        QVERIFY(clerk.find<QPushButton>("CmdDel")->isEnabled());
    }

    // Letter case as the database compares text.
    void theNumberAsTheDatabaseComparesIt()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        // LIKE ignores the case of plain letters, so dp000002 finds the title, and the box shows
        // the number as stored, not as typed.
        open.clerk.retype("TxtKeyWords", QStringLiteral("dp000002"));
        open.clerk.click("CmdSouSuo");
        QCOMPARE(open.clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000002"));
    }

    // DP00% finds several; the delete removes the first, the one shown, and no other.
    void deleteRemovesTheShownTitleOnly()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        LookUp(clerk, QStringLiteral("00%"));
        // Queued for the question that CmdDel is about to ask.
        shop.messages.answer(MessageBox::Answer::Yes);
        clerk.click("CmdDel");
        QCOMPARE(shop.messages.shown(), (QList{Question, Deleted}));
        // The pattern in the number box still fits all five titles. Four of them left shows that
        // the delete went by the shown number and not by the pattern.
        QCOMPARE(Numbers(shop), AllBut(0));
        CheckEmpty(clerk);
        QCOMPARE(QApplication::focusWidget(), clerk.find("TxtKeyWords"));
        QVERIFY(open.w->isVisible());
    }

    // After No the title stays shown and CmdDel enabled, so the clerk can change his mind without
    // another look-up.
    void noToTheQuestionChangesNothing()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        LookUp(clerk, QStringLiteral("000002"));
        shop.messages.answer(MessageBox::Answer::No);
        clerk.click("CmdDel");
        QCOMPARE(shop.messages.shown(), QList{Question});
        QCOMPARE(Numbers(shop), AllDiscs);
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000002"));
        QVERIFY(clerk.find<QPushButton>("CmdDel")->isEnabled());
    }

    // A look-up that finds nothing leaves the shown title, and the delete removes that
    // title: never another row, never one that is not there.
    void afterANoHitTheShownTitleIsDeleted()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        LookUp(clerk, QStringLiteral("000004"));
        // Replaces the whole text, prefix included. From here on the number box and the detail
        // boxes name different titles, which is the case this test is about.
        clerk.retype("TxtKeyWords", QStringLiteral("DP009999"));
        clerk.click("CmdSouSuo");
        QCOMPARE(shop.messages.shown(), QList{NoHit});
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000004"));
        QVERIFY(clerk.find<QPushButton>("CmdDel")->isEnabled());
        // Drops the box of the missed look-up, so the list below holds only what the delete shows.
        shop.messages.clear();
        shop.messages.answer(MessageBox::Answer::Yes);
        clerk.click("CmdDel");
        QCOMPARE(shop.messages.shown(), (QList{Question, Deleted}));
        QCOMPARE(Numbers(shop), AllBut(3));
    }

    // The journal keeps the rows of returned rentals; copies still out keep the title.
    void aTitleWithCopiesOutIsKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("kept");
        // 备注 tells the two cases apart: 租出 blocks the delete and 归还 does not. The rows are the
        // same otherwise.
        QTest::newRow("out") << "租出" << true;
        QTest::newRow("returned") << "归还" << false;
    }
    void aTitleWithCopiesOutIsKept()
    {
        QFETCH(QString, kind);
        QFETCH(bool, kept);
        TestShop shop;
        AddCatalogue(shop);
        shop.exec(QStringLiteral("insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 备注) "
                                 "values ('JY00000001', 'HY000001', 'DP000005', '2024-08-01', 1, ?)"),
                  {kind});
        Window open;
        const Driver &clerk = open.clerk;
        LookUp(clerk, QStringLiteral("000005"));
        shop.messages.answer(MessageBox::Answer::Yes);
        clerk.click("CmdDel");
        // Holds in both cases: deleting a title does not take its journal row along.
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 交易")).toInt(), 1);
        if (!kept) {
            QCOMPARE(shop.messages.shown(), (QList{Question, Deleted}));
            QCOMPARE(Numbers(shop), AllBut(4));
            return;
        }
        QCOMPARE(shop.messages.shown(),
                 (QList{Question, Warning(ApplicationTitle(), QStringLiteral("该碟片还有未归还的出租记录，不能删除"))}));
        // The refusal comes after the clerk has said Yes, and it leaves both the table and the
        // shown title as they were.
        QCOMPARE(Numbers(shop), AllDiscs);
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000005"));
    }

    // Deleted meanwhile elsewhere: the delete hits no row and says so; no success box.
    void aTitleGoneMeanwhileIsNotReportedDeleted()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        LookUp(clerk, QStringLiteral("000002"));
        // Goes behind the window's back: the boxes still show DP000002 and CmdDel is still
        // enabled.
        shop.exec(QStringLiteral("delete from 碟片 where 碟片编号 = 'DP000002'"));
        shop.messages.answer(MessageBox::Answer::Yes);
        clerk.click("CmdDel");
        QCOMPARE(shop.messages.shown(), (QList{Question, Warning(ApplicationTitle(), QStringLiteral("该碟片已被删除，请重新查询"))}));
        QCOMPARE(Numbers(shop), AllBut(1));
        // With the title gone there is nothing worth keeping on show, so the window starts over;
        // after the other refusals the details stay.
        CheckEmpty(clerk);
    }

    // The number holds another title by now (a restore, a clearing, a correction in
    // another window): nothing is deleted. A stock changed by rentals meanwhile is no
    // other title.
    void aTitleChangedMeanwhileIsKept_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("kept");
        QTest::newRow("renamed") << "update 碟片 set 片名 = '别的片' where 碟片编号 = 'DP000002'" << true;
        // The price was 25 when the title was looked up. One differing detail is enough to keep
        // the title, even with the same number and name.
        QTest::newRow("another price") << "update 碟片 set 价格 = 30 where 碟片编号 = 'DP000002'" << true;
        QTest::newRow("an emptied supplier") << "update 碟片 set 供货商 = null where 碟片编号 = 'DP000002'" << true;
        // The stock goes from the shown 3 to 2, yet the delete still goes through: the comparison
        // must leave out the stock and the rental count.
        QTest::newRow("rented meanwhile") << "update 碟片 set 库存数量 = 2, 借出次数 = 1 where 碟片编号 = 'DP000002'"
                                          << false;
    }
    void aTitleChangedMeanwhileIsKept()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, kept);
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        LookUp(clerk, QStringLiteral("000002"));
        shop.exec(meanwhile);
        shop.messages.answer(MessageBox::Answer::Yes);
        clerk.click("CmdDel");
        if (!kept) {
            QCOMPARE(shop.messages.shown(), (QList{Question, Deleted}));
            QCOMPARE(Numbers(shop), AllBut(1));
            return;
        }
        QCOMPARE(shop.messages.shown(),
                 (QList{Question, Warning(ApplicationTitle(),
                                          QStringLiteral("该碟片的资料已被其他窗口修改，没有删除，请重新查询"))}));
        QCOMPARE(Numbers(shop), AllDiscs);
        QCOMPARE(clerk.find<QLineEdit>("TxtBianhao")->text(), QStringLiteral("DP000002"));
        // The details stay readable but CmdDel is disabled, so the clerk has to look the title up
        // again and see its new data before a delete is possible.
        QVERIFY(!clerk.find<QPushButton>("CmdDel")->isEnabled());
    }

    // The focus stays where it is.
    void clearStartsOver()
    {
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        const Driver &clerk = open.clerk;
        LookUp(clerk, QStringLiteral("000001"));
        auto *clear = clerk.find<QPushButton>("CmdClear");
        // Space presses the button that has the focus, so the test knows where the focus was
        // before the clear and can see that it was not moved to the number box.
        clear->setFocus();
        clerk.press("CmdClear", Qt::Key_Space);
        CheckEmpty(clerk);
        QCOMPARE(QApplication::focusWidget(), clear);
        QCOMPARE(Numbers(shop), AllDiscs);
        QVERIFY(shop.messages.isEmpty());
    }

    void exitCloses()
    {
        TestShop shop;
        Window open;
        open.clerk.click("CmdExit");
        // The QPointer turns null once the window has deleted itself; a window that was merely
        // hidden would fail here.
        QTRY_VERIFY(!open.w);
    }

    void badNumbersAreOnlyText_data() { AddBadKeywords(); }
    void badNumbersAreOnlyText()
    {
        QFETCH(QString, keyword);
        TestShop shop;
        AddCatalogue(shop);
        Window open;
        // Replaces DP as well, so the keyword alone is the pattern: a percent sign finds DP000001,
        // while an underscore fits only one-character numbers and finds nothing.
        open.clerk.find<QLineEdit>("TxtKeyWords")->setText(keyword);
        open.clerk.click("CmdSouSuo");
        QCOMPARE(Numbers(shop), AllDiscs);
        const QStringList first =
            shop.rows(QStringLiteral("select 碟片编号 from 碟片 where 碟片编号 like ? order by rowid limit 1"), {keyword});
        // With no match value(0) gives a null string, which compares equal to the empty box. The
        // number and the count of messages are thus checked alike for a hit and a miss.
        QCOMPARE(open.clerk.find<QLineEdit>("TxtBianhao")->text(), first.value(0));
        QCOMPARE(shop.messages.count(), first.isEmpty() ? 1 : 0);
    }
};

REGISTER_TEST(TestDelDiepian)
#include "tst_deldiepian.moc"
