/*
 * Ticks boxes in the window that empties shop tables, presses its OK button, and compares the
 * message boxes and the row counts with what the ticks should cause. The boxes come in a fixed
 * order: the question, the offer of a backup, an error box if something fails, and a closing
 * summary. Answers are queued in shop.messages before the click and used in that order, so one Yes
 * confirms the clearing and leaves the backup unmade, while two Yes accept both. Counts of all the
 * schema's tables are taken before and after, so a change in a table that was not ticked shows
 * too.
 */
#include "FrmDelShuJu.h"
#include "appinfo.h"
#include "datasource.h"
#include "drivers.h"
#include "module1.h"
#include "recordnumber.h"
#include "schema.h"
#include "testmain.h"
#include "testshop.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

namespace {

// The question names the tables ticked, in the order of the boxes.
QString Question(const QString &tables)
{
    return QStringLiteral("你确定要清空这些表吗？此操作将不可恢复，执行前清先备份数据！\r\n要清空的表：") + tables;
}
const QString BackUpFirst = QStringLiteral("清空前先把数据库备份到BackUp文件夹吗？");
const QString Done = QStringLiteral("表已成功清空！");

// Rows of each of the eight tables, "表=n" in schema order.
QStringList Counts(const TestShop &shop)
{
    QStringList counts;
    // A table name cannot be bound as a parameter, so it is joined into the statement; the names
    // come from the schema's own list. "表=n" keeps the name beside the number, so a failed
    // comparison says which table differs.
    for (const QString &table : SchemaTables())
        counts.append(table + QLatin1Char('=')
                      + shop.scalar(QStringLiteral("select count(*) from ") + table).toString());
    return counts;
}

int Count(const TestShop &shop, const QString &table)
{
    return shop.scalar(QStringLiteral("select count(*) from ") + table).toInt();
}

}

class TestDelShuJu : public QObject
{
    Q_OBJECT

    static QCheckBox *check(FrmDelShuJu &w, const QString &name) { return Driver(w).find<QCheckBox>(name); }
    // Each call is a real click, which toggles a box. Naming a box twice would untick it again.
    static void tick(FrmDelShuJu &w, const QStringList &names)
    {
        for (const QString &name : names)
            Driver(w).click(name);
    }
    static void clickOk(FrmDelShuJu &w) { Driver(w).click("Command1"); }
    // The No default matters: a clerk who presses Enter without reading must not empty any table.
    static void verifyQuestion(const MessageBox::Shown &box, const QString &tables)
    {
        QCOMPARE(box.icon, MessageBox::Icon::Warning);
        QCOMPARE(box.title, ApplicationTitle());
        QCOMPARE(box.text, Question(tables));
        QCOMPARE(box.buttons, MessageBox::Buttons::YesNoDefaultNo);
    }

private slots:
    void sevenBoxesInTwoColumnsUnticked()
    {
        TestShop shop;
        FrmDelShuJu w;
        w.show();
        // The captions stand in the order Check1 to Check7, which is also the order in which the
        // question lists the tables.
        const QStringList captions{QStringLiteral("清空会员信息"),     QStringLiteral("清空音像信息"),
                                   QStringLiteral("清空交易信息"),     QStringLiteral("清空会员类型信息"),
                                   QStringLiteral("清空音像语言信息"), QStringLiteral("清空音像类别信息"),
                                   QStringLiteral("清空供货商信息")};
        for (int i = 0; i < 7; ++i) {
            QCheckBox *box = check(w, QStringLiteral("Check%1").arg(i + 1));
            QCOMPARE(box->text(), captions.at(i));
            QVERIFY(!box->isChecked());
        }
        const int left = check(w, QStringLiteral("Check1"))->x();
        const int right = check(w, QStringLiteral("Check4"))->x();
        QVERIFY(left < right);
        // Each box is compared with the one numbered before it. Check2 and Check3 share the left
        // edge of Check1, and Check4 to Check7 form the right column. For Check4 the height is not
        // compared, because it starts the right column and its predecessor ends the left one.
        for (int i = 2; i <= 7; ++i) {
            QCheckBox *box = check(w, QStringLiteral("Check%1").arg(i));
            QCheckBox *above = check(w, QStringLiteral("Check%1").arg(i - 1));
            QCOMPARE(box->x(), i <= 3 ? left : right);
            if (i != 4)
                QVERIFY(box->y() > above->y());
        }
        QCOMPARE(Driver(w).find<QPushButton>("Command1")->text(), QStringLiteral("确定"));
        QCOMPARE(Driver(w).find<QPushButton>("Command2")->text(), QStringLiteral("取消"));
    }

    void eachBoxEmptiesOnlyItsTable_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("table");
        // The pairs follow the order of the boxes, which is not the schema's order: Check1 is 会员,
        // yet 会员 stands near the end of the schema list. The test therefore looks up a table's
        // place by name.
        QTest::newRow("会员") << "Check1" << "会员";
        QTest::newRow("碟片") << "Check2" << "碟片";
        QTest::newRow("交易") << "Check3" << "交易";
        QTest::newRow("会员类型") << "Check4" << "会员类型";
        QTest::newRow("语言") << "Check5" << "语言";
        QTest::newRow("类别") << "Check6" << "类别";
        QTest::newRow("供货商") << "Check7" << "供货商";
    }
    void eachBoxEmptiesOnlyItsTable()
    {
        QFETCH(QString, box);
        QFETCH(QString, table);
        TestShop shop(TestShop::Data::Demo);
        QStringList expected = Counts(shop);
        // Each table needs at least one row beforehand. One that was empty already would pass as
        // emptied, or hide that it was emptied by mistake.
        for (const QString &count : expected)
            QVERIFY2(!count.endsWith(QStringLiteral("=0")), qPrintable(count));
        // Only the ticked table's entry is changed. For Check1 "会员=0" replaces the old count of 会员
        // and the other seven entries stay, so the comparison below also catches rows lost from a
        // related table.
        expected[int(SchemaTables().indexOf(table))] = table + QStringLiteral("=0");

        FrmDelShuJu w;
        w.show();
        tick(w, {box});
        // This one answer goes to the question. The backup offer gets none, and the closing text
        // without a saved path shows that no backup was made.
        shop.messages.answer(MessageBox::Answer::Yes);
        clickOk(w);

        QCOMPARE(shop.messages.count(), 3);
        verifyQuestion(shop.messages.shown().at(0), table);
        QCOMPARE(shop.messages.shown().at(1).text, BackUpFirst);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(shop.messages.last().text, Done);
        QCOMPARE(Counts(shop), expected);
        // The window stays open with the box still ticked after a successful clearing; only Cancel
        // is tested as closing it.
        QVERIFY(w.isVisible());
        QVERIFY(check(w, box)->isChecked());
    }

    void everyBoxTickedKeepsTheStaffAccounts()
    {
        TestShop shop(TestShop::Data::Demo);
        // A second account beside the demo shop's own makes the expected count two, so the test
        // would notice if even one of them were deleted.
        shop.exec(QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values ('clerk', 'x', '普通员工')"));
        FrmDelShuJu w;
        w.show();
        tick(w, {QStringLiteral("Check1"), QStringLiteral("Check2"), QStringLiteral("Check3"), QStringLiteral("Check4"),
                 QStringLiteral("Check5"), QStringLiteral("Check6"), QStringLiteral("Check7")});
        shop.messages.answer(MessageBox::Answer::Yes);
        clickOk(w);
        QCOMPARE(shop.messages.texts(),
                 (QStringList{Question(QStringLiteral("会员、碟片、交易、会员类型、语言、类别、供货商")), BackUpFirst, Done}));
        // These counts are in schema order, while the question above lists the same tables in box
        // order. 管理员 has no box and keeps its rows even with all seven ticked.
        QCOMPARE(Counts(shop), (QStringList{QStringLiteral("管理员=2"), QStringLiteral("语言=0"), QStringLiteral("类别=0"),
                                            QStringLiteral("供货商=0"), QStringLiteral("会员类型=0"), QStringLiteral("碟片=0"),
                                            QStringLiteral("会员=0"), QStringLiteral("交易=0")}));
    }

    void noChangesNothing()
    {
        TestShop shop(TestShop::Data::Demo);
        const QStringList before = Counts(shop);
        FrmDelShuJu w;
        w.show();
        tick(w, {QStringLiteral("Check1"), QStringLiteral("Check3"), QStringLiteral("Check7")});
        shop.messages.answer(MessageBox::Answer::No);
        clickOk(w);
        // A single box means that after No the backup is not even offered.
        QCOMPARE(shop.messages.count(), 1);
        verifyQuestion(shop.messages.last(), QStringLiteral("会员、交易、供货商"));
        QCOMPARE(Counts(shop), before);
        QVERIFY(w.isVisible());
    }

    // Said so, without a question and without claiming that anything was emptied.
    void nothingTickedDeletesNothing()
    {
        TestShop shop(TestShop::Data::Demo);
        const QStringList before = Counts(shop);
        FrmDelShuJu w;
        w.show();
        // No question is expected, but a Yes is waiting all the same. If the window did ask, the
        // clearing would be confirmed and the checks below would fail.
        shop.messages.answer(MessageBox::Answer::Yes);
        clickOk(w);
        QCOMPARE(shop.messages.texts(), QStringList{QStringLiteral("没有选择要清空的表，没有清空任何表。")});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(Counts(shop), before);
    }

    // The backup offered first is a whole copy of the shop before the clearing, in
    // BackUp under a name of its own; the final box names it.
    void aBackupFirstKeepsTheShopAsItWas()
    {
        TestShop shop(TestShop::Data::Demo);
        const QStringList before = Counts(shop);
        // A backup from another day, placed there first to show that the new copy neither replaces
        // nor removes it. Its name does not end in 清空前, so the search for the new copy passes over
        // it.
        const QString earlier = BackUpFolder() + QStringLiteral("/Data20240101.mdb");
        QVERIFY(QDir().mkpath(BackUpFolder()));
        QVERIFY(QFile::copy(GetDatabasePath(), earlier));
        FrmDelShuJu w;
        w.show();
        tick(w, {QStringLiteral("Check1"), QStringLiteral("Check3")});
        // The first Yes confirms the clearing, the second accepts the backup.
        shop.messages.answer(MessageBox::Answer::Yes);
        shop.messages.answer(MessageBox::Answer::Yes);
        clickOk(w);

        QCOMPARE(shop.messages.count(), 3);
        QCOMPARE(shop.messages.shown().at(1).text, BackUpFirst);
        // Unlike the question before it, this box does not default to No.
        QCOMPARE(shop.messages.shown().at(1).buttons, MessageBox::Buttons::YesNo);
        const QStringList copies = QDir(BackUpFolder()).entryList({QStringLiteral("*清空前.mdb")}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        const QString copy = BackUpFolder() + QLatin1Char('/') + copies.first();
        QCOMPARE(shop.messages.last().text,
                 Done + QStringLiteral("\n清空前的数据库已保存为：") + QDir::toNativeSeparators(copy));
        QCOMPARE(Count(shop, QStringLiteral("会员")), 0);
        QCOMPARE(Count(shop, QStringLiteral("交易")), 0);
        QVERIFY(QFile::exists(earlier));

        // The shop's own helpers read the live database, so the copy is opened through a separate
        // source. The counts are written in the form Counts uses, which lets the two lists be
        // compared directly.
        DataSource kept;
        kept.setConnectionString(ConnectionStringFor(copy));
        QStringList keptCounts;
        for (const QString &table : SchemaTables()) {
            kept.openQuery(QStringLiteral("select count(*) from ") + table);
            keptCounts.append(table + QLatin1Char('=') + kept.valueAt(0, 0).toString());
        }
        QCOMPARE(keptCounts, before);
    }

    // A backup asked for and not made empties nothing.
    void aBackupThatFailsEmptiesNothing()
    {
        TestShop shop(TestShop::Data::Demo);
        const QStringList before = Counts(shop);
        QDir(BackUpFolder()).removeRecursively();
        // An ordinary file now occupies the folder's path, so the folder cannot be created and the
        // backup has nowhere to go.
        QFile blocker(BackUpFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        FrmDelShuJu w;
        w.show();
        tick(w, {QStringLiteral("Check2")});
        shop.messages.answer(MessageBox::Answer::Yes);
        shop.messages.answer(MessageBox::Answer::Yes);
        clickOk(w);
        // The four boxes are the question, the offer, the error from the backup and the closing
        // refusal. Both answers were Yes, so only the failed backup holds back the deletion.
        QCOMPARE(shop.messages.count(), 4);
        QCOMPARE(shop.messages.shown().at(2).icon, MessageBox::Icon::Critical);
        QCOMPARE(shop.messages.last().text, QStringLiteral("备份没有完成，没有清空任何表。"));
        QCOMPARE(Counts(shop), before);
    }

    void aFailingDeleteIsReportedAndTheOthersStillGo_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("summary");
        // The failing table stands between two others, so 语言, which comes after it, shows that the
        // clearing goes on past an error. With 交易 alone the summary must not speak of other tables
        // as emptied.
        QTest::newRow("with others") << QStringList{QStringLiteral("Check1"), QStringLiteral("Check3"), QStringLiteral("Check5")}
                                     << QStringList{QStringLiteral("会员"), QStringLiteral("语言")}
                                     << QStringLiteral("以下表没有清空：交易。其余选中的表已清空。");
        QTest::newRow("alone") << QStringList{QStringLiteral("Check3")} << QStringList{}
                               << QStringLiteral("以下表没有清空：交易。");
    }
    void aFailingDeleteIsReportedAndTheOthersStillGo()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, emptied);
        QFETCH(QString, summary);
        TestShop shop(TestShop::Data::Demo);
        // With the table gone its delete must fail, while the window still offers the box for it.
        shop.dropTable(QStringLiteral("交易"));
        // 会员类型 is not ticked in either case, so its count must come through the failure unchanged.
        const int types = Count(shop, QStringLiteral("会员类型"));

        FrmDelShuJu w;
        w.show();
        tick(w, boxes);
        shop.messages.answer(MessageBox::Answer::Yes);
        clickOk(w);

        // In order: the question, the backup offer left without a Yes, the error for 交易, and the
        // summary. The error is therefore the box at index 2.
        QCOMPARE(shop.messages.count(), 4);
        const MessageBox::Shown &error = shop.messages.shown().at(2);
        QCOMPARE(error.icon, MessageBox::Icon::Critical);
        QCOMPARE(error.title, QStringLiteral("非法操作"));
        QVERIFY2(error.text.startsWith(QStringLiteral("错误描述：")) && error.text.contains(QStringLiteral("交易"))
                     && error.text.contains(QStringLiteral("\r\n错误代码：")),
                 qPrintable(error.text));
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(shop.messages.last().text, summary);
        // In the "alone" case this list is empty and the loop checks nothing.
        for (const QString &table : emptied)
            QCOMPARE(Count(shop, table), 0);
        QCOMPARE(Count(shop, QStringLiteral("会员类型")), types);
        // A failed delete is reported and the program goes on running.
        QCOMPARE(shop.programEnds, 0);
    }

    void afterClearingTheJournalNumberingStartsAgain()
    {
        TestShop shop(TestShop::Data::Demo);
        DataSource journal;
        journal.setConnectionString(GetConnectionString());
        // The demo journal must already be past its first number, otherwise getting JY00000001
        // after the clearing would prove nothing.
        QVERIFY(NextRecordNumber(RecordNumberKind::Transaction, journal) != QStringLiteral("JY00000001"));
        FrmDelShuJu w;
        w.show();
        tick(w, {QStringLiteral("Check3")});
        shop.messages.answer(MessageBox::Answer::Yes);
        clickOk(w);
        // Asked through the same source as before the clearing, so the number has to follow the
        // table's present contents and not what that source saw earlier.
        QCOMPARE(NextRecordNumber(RecordNumberKind::Transaction, journal), QStringLiteral("JY00000001"));
    }

    void cancelCloses()
    {
        TestShop shop(TestShop::Data::Demo);
        const QStringList before = Counts(shop);
        FrmDelShuJu w;
        w.show();
        // A box is ticked first, so that Cancel has something to discard. No message box may
        // appear and no row may go.
        tick(w, {QStringLiteral("Check1")});
        Driver(w).click("Command2");
        QVERIFY(!w.isVisible());
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(Counts(shop), before);
    }
};

REGISTER_TEST(TestDelShuJu)
#include "tst_clear.moc"
