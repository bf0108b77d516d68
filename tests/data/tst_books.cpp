/*
 * Pins down what CheckBooks and the command line tool say about a shop's database, by verdict,
 * listed rows, wording and exit code. A test builds a TestShop, fills it through craft() with the
 * balanced rows of Shop, then usually spoils one thing with a second script or by writing to the
 * file itself. Check() opens its own connection and returns the report, and Listed() flattens the
 * findings into sorted strings that a table row can spell out. The expected sums all rest on the
 * rows of Shop, so changing an amount, a date or a count there shifts many expected texts at once.
 * TestBookFindings holds the rules about rows, while TestBooks covers damaged files, stopping the
 * check and the tool as a separate process.
 */
#include "books.h"
#include "enginescript.h"
#include "module1.h"
#include "pgcluster.h"
#include "testmain.h"
#include "testshop.h"

#include <QFile>
#include <QProcess>

// Lets FileCheck be a column type for addColumn and QFETCH, which keep their values by metatype.
// The macro has to stand at global scope and before the first such use, hence its place ahead of
// the unnamed namespace.
Q_DECLARE_METATYPE(FileCheck)

namespace {

// Runs a script on the shop's database: on a file with raw engine calls, the tables'
// rules switched off (the rows another program or a damaged file could hold); on a
// server as it is, its rules on.
void craft(const TestShop &shop, const QByteArray &script)
{
    if (TestingOnServer()) {
        shop.exec(QString::fromUtf8(script));
        return;
    }
    RunEngineScript(shop.databasePath(),
                    "pragma ignore_check_constraints = on; pragma legacy_alter_table = on; " + script);
}

// The findings whose rows a server's rules refuse or whose schema only a file has.
const QStringList FileOnlyFindings{QStringLiteral("a stock below zero"), QStringLiteral("a number given twice"),
                                   QStringLiteral("a rate written as text"),
                                   QStringLiteral("a schema the engine cannot read")};

// A shop whose books balance. 王芳 paid 100 on a type keeping 20, recharged 50, paid
// 4.5 rent for three days from her account and has DP000002 out; 李强 paid 50 on a
// type keeping 50, paid 10 cash at a return charging 2 and has DP000001 out.
// DP000003 was stocked before the journal began and never rented.
const char *const Shop = R"(
insert into 会员类型 values (1, '普通会员', 1.5, 20, 3), (2, '金卡会员', 1, 50, 5);
insert into 碟片 values ('DP000001', '星球大战', 'XQDZ', '甲', '国语', '科幻', 20, 4, '东方', '2024-01-10', 3),
                       ('DP000002', '大话西游', 'DHXY', '乙', '国语', '喜剧', 15, 0, '东方', '2024-01-10', 1),
                       ('DP000003', '英雄', 'YX', '丙', '国语', '动作', 25, 3, '东方', '2024-01-01', 0);
insert into 会员 values ('HY000001', '王芳', '女', '普通会员', '北京', '123', 125.5, 1, '2024-01-05'),
                       ('HY000002', '李强', '男', '金卡会员', '上海', '456', 8, 1, '2024-01-06');
insert into 交易 values
 ('JY00000001', 'HY000001', null, null, null, null, null, 100, null, '2024-01-05', '注册'),
 ('JY00000002', 'HY000002', null, null, null, null, null, 50, null, '2024-01-06', '注册'),
 ('JY00000003', 'HY000001', null, null, null, null, null, null, 50, '2024-01-11', '冲值'),
 ('JY00000004', 'HY000001', 'DP000001', '2024-01-11', 1.5, '2024-01-14', 4.5, null, 0, '2024-01-14', '归还'),
 ('JY00000005', 'HY000002', 'DP000001', '2024-01-12', 1, '2024-01-14', 2, null, 10, '2024-01-14', '归还'),
 ('JY00000006', 'HY000001', 'DP000002', '2024-01-15', 1.5, null, null, null, null, null, '租出'),
 ('JY00000007', 'HY000002', 'DP000001', '2024-01-15', 1, null, null, null, null, null, '租出');
)";

// 李强 brings DP000001 back on 2024-01-16 (one day at 1, from the account) and leaves.
const char *const LiQiangLeaves = R"(
update 交易 set 归还日期 = '2024-01-16', 日期 = '2024-01-16', 交纳租金 = 1, 交纳会费 = 0, 备注 = '归还'
 where 交易编号 = 'JY00000007';
update 会员 set 帐户余额 = 7, 借阅数量 = 0 where 会员编号 = 'HY000002';
update 碟片 set 库存数量 = 5 where 碟片编号 = 'DP000001';
delete from 会员 where 会员编号 = 'HY000002';
)";

// The journal's unique number dropped, as a database from elsewhere may have it.
const char *const NumbersNotUnique = R"(
create table 交易新 as select * from 交易;
drop table 交易;
alter table 交易新 rename to 交易;
)";

// Turns each finding into "kind table key", so that a test compares what was found without the
// full wording. A finding with an empty key keeps its trailing blank, as in "不符 碟片 ", and the
// expected lists have to carry that blank too.
QStringList Listed(const BooksReport &report)
{
    QStringList listed;
    for (const BooksFinding &finding : report.findings)
        listed.append((finding.kind == BooksFinding::Kind::Imbalance ? QStringLiteral("不符 ") : QStringLiteral("无法核对 "))
                      + finding.table + QLatin1Char(' ') + finding.key);
    // Sorting makes the comparison independent of the order in which the rules run. It goes by
    // character code, so an expected list has to be written with 不符 before 无法核对, and within a kind
    // 交易, then 会员, then 碟片.
    listed.sort();
    return listed;
}

// Opens a connection for this one call, apart from the one the shop uses, and returns the report
// by value, so the report is read after that connection is gone. The default progress is an empty
// function, which means nobody asks the check to stop.
BooksReport Check(const TestShop &shop, FileCheck fileCheck = FileCheck::Quick, const BooksProgress &progress = {})
{
    Connection connection(shop.connectionString());
    return CheckBooks(connection.database(), fileCheck, progress);
}

// An index whose rows no longer match its table, in pages that are sound: its
// definition names another column than the one its rows were made from.
const char *const IndexNotItsTable = "pragma writable_schema = on; update sqlite_master set sql = "
                                     "replace(sql, '(碟片编号)', '(会员编号)') where name = '交易_碟片编号';";

struct ToolRun
{
    int exitCode;
    QString output;
};

// Runs the tool to its end and collects what it printed. The arguments go as a list and not
// through a shell, so a path with blanks or Chinese characters needs no quoting.
ToolRun RunTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(CHECK_PATH), arguments);
    process.waitForFinished(60000);
    // A crash gives -1, which differs from the codes 0, 1 and 2 the tests expect. Standard output
    // comes first and standard error after it, so a message is found on either stream, but the
    // order between the two streams is lost.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

}

// What the books check finds in the rows, on either engine.
class TestBookFindings : public QObject
{
    Q_OBJECT

private slots:
    // Each row spoils the shop with its script and states the verdict, the sorted list from
    // Listed() and a piece of the report's text. Findings marked 无法核对 leave balanced true; one
    // marked 不符 makes it false. Scripts that touch a rent or a fee often adjust the balance as
    // well, so that only the rule under test speaks.
    void findings_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("balanced");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("says");

        // The unspoiled shop: 王芳 has 100 - 20 + 50 - 4.5 = 125.5 and 李强 50 - 50 + 10 - 2 = 8, as
        // their rows say.
        QTest::newRow("a shop whose books balance") << QByteArray() << true << QStringList() << QStringLiteral("帐目相符");
        QTest::newRow("more discs out than open rentals")
            << QByteArray("update 会员 set 借阅数量 = 2 where 会员编号 = 'HY000001';") << false
            << QStringList{QStringLiteral("不符 会员 HY000001")}
            << QStringLiteral("会员 HY000001（王芳）：借阅数量为 2，交易记录中未归还的出租有 1 条（JY00000006）");
        // Two findings for one row: the table's own rule reports without a key, and the stock rule
        // names the disc. The report still counts as intact, since a row that breaks a CHECK is no
        // damage to the file.
        QTest::newRow("a stock below zero")
            << QByteArray("update 碟片 set 库存数量 = -1 where 碟片编号 = 'DP000003';") << false
            << QStringList{QStringLiteral("不符 碟片 "), QStringLiteral("不符 碟片 DP000003")}
            << QStringLiteral("表“碟片”中有不符合表的规则的行（CHECK constraint failed in 碟片）\n"
                              "碟片 DP000003（英雄）：库存数量为 -1，不能小于 0");
        // DP000001 went out on 01-11, 01-12 and 01-15, three times. The journal starts on 01-05,
        // before the disc was stocked on 01-10, so it would hold any further rental and a count of
        // 5 is plainly wrong.
        QTest::newRow("more rentals counted than journalled")
            << QByteArray("update 碟片 set 借出次数 = 5 where 碟片编号 = 'DP000001';") << false
            << QStringList{QStringLiteral("不符 碟片 DP000001")}
            << QStringLiteral("碟片 DP000001（星球大战）：借出次数为 5，交易记录中入库日期 2024-01-10 起的出租只有 3 次"
                              "（交易记录从 2024-01-05 开始，早于入库日期）");
        QTest::newRow("fewer rentals counted than journalled")
            << QByteArray("update 碟片 set 借出次数 = 2 where 碟片编号 = 'DP000001';") << false
            << QStringList{QStringLiteral("不符 碟片 DP000001")}
            << QStringLiteral("借出次数为 2，交易记录中入库日期 2024-01-10 之后的出租有 3 次");
        // The fee taken at registration is not in the journal, so the check asks whether some fee
        // from 0 to the 100 paid explains the balance. 100 + 50 - 4.5 = 145.5 leaves a range of
        // 45.5 to 145.5, and 200 would need a fee of -54.5.
        QTest::newRow("a balance no fee explains")
            << QByteArray("update 会员 set 帐户余额 = 200 where 会员编号 = 'HY000001';") << false
            << QStringList{QStringLiteral("不符 会员 HY000001")}
            << QStringLiteral("会员 HY000001（王芳）：帐户余额 200 元与交易记录不符。注册时交纳 100 元（JY00000001），"
                              "此后冲值和现金共 50 元，租金共 4.5 元，无论注册费用是多少，帐户余额都应在 45.5 元到 "
                              "145.5 元之间（按会员类型“普通会员”现在的注册费用 20 元应为 125.5 元）");
        // 145.5 - 124.5 means a fee of 21, which is possible though not today's 20. The finding is
        // therefore unprovable, and the books still count as balanced.
        QTest::newRow("a balance off by one yuan")
            << QByteArray("update 会员 set 帐户余额 = 124.5 where 会员编号 = 'HY000001';") << true
            << QStringList{QStringLiteral("无法核对 会员 HY000001")}
            << QStringLiteral("注册时收取的注册费用若是 21 元则相符");
        // Today's fee of 30 would give 115.5, but the stored 125.5 fits a fee of 20 at the time.
        // 李强 is of the other type and is not listed.
        QTest::newRow("the registration fee changed later")
            << QByteArray("update 会员类型 set 注册费用 = 30 where 会员类型 = '普通会员';") << true
            << QStringList{QStringLiteral("无法核对 会员 HY000001")}
            << QStringLiteral("会员 HY000001（王芳）：帐户余额 125.5 元，按会员类型“普通会员”现在的注册费用 30 元应为 "
                              "115.5 元；注册时收取的注册费用若是 20 元则相符");
        QTest::newRow("the member's type changed later")
            << QByteArray("update 会员 set 会员类型 = '金卡会员' where 会员编号 = 'HY000001';") << true
            << QStringList{QStringLiteral("无法核对 会员 HY000001")} << QStringLiteral("“金卡会员”现在的注册费用 50 元");
        QTest::newRow("the member's type deleted")
            << QByteArray("delete from 会员类型 where 会员类型 = '普通会员';") << true
            << QStringList{QStringLiteral("无法核对 会员 HY000001")}
            << QStringLiteral("会员类型“普通会员”已不存在；注册时收取的注册费用若是 20 元则相符");
        // Each member is listed twice, once for a disc out that no rental explains and once for a
        // balance without its registration row. DP000003 was never rented, so its count of 0 needs
        // no proof and it is not listed.
        QTest::newRow("the journal cleared with discs out")
            << QByteArray("delete from 交易;") << false
            << QStringList{QStringLiteral("不符 会员 HY000001"), QStringLiteral("不符 会员 HY000002"),
                           QStringLiteral("无法核对 会员 HY000001"), QStringLiteral("无法核对 会员 HY000002"),
                           QStringLiteral("无法核对 碟片 DP000001"), QStringLiteral("无法核对 碟片 DP000002")}
            << QStringLiteral("借阅数量为 1，交易记录中未归还的出租有 0 条；交易记录清空前借出的碟片在归还窗口中已找不到");
        QTest::newRow("the journal cleared with every disc back")
            << QByteArray("update 会员 set 借阅数量 = 0; delete from 交易;") << true
            << QStringList{QStringLiteral("无法核对 会员 HY000001"), QStringLiteral("无法核对 会员 HY000002"),
                           QStringLiteral("无法核对 碟片 DP000001"), QStringLiteral("无法核对 碟片 DP000002")}
            << QStringLiteral("交易记录中没有此会员的注册记录（交易记录清空过，或会员不是用本程序登记的），帐户余额 "
                              "125.5 元无法核对");
        // Differs from the case of too many rentals by where the journal begins: on 01-10 itself,
        // the stocking day of DP000001 and DP000002. A rental earlier that same day may have been
        // cleared, so the missing ones are unprovable and not wrong. HY000009 has no row in 会员,
        // and its registration alone raises no finding.
        QTest::newRow("the journal begins on the stocking day")
            << QByteArray("update 会员 set 借阅数量 = 0; delete from 交易; "
                          "insert into 交易 (交易编号, 会员编号, 注册会费, 日期, 备注) "
                          "values ('JY00000001', 'HY000009', 20, '2024-01-10', '注册');")
            << true
            << QStringList{QStringLiteral("无法核对 会员 HY000001"), QStringLiteral("无法核对 会员 HY000002"),
                           QStringLiteral("无法核对 碟片 DP000001"), QStringLiteral("无法核对 碟片 DP000002")}
            << QStringLiteral("的出租只有 0 次；交易记录从 2024-01-10 才开始，清空过的交易记录无法证明更早的出租");
        QTest::newRow("a kind outside the four")
            << QByteArray("insert into 交易 (交易编号, 会员编号, 日期, 备注) values ('JY00000008', 'HY000001', "
                          "'2024-01-16', '退款');")
            << false << QStringList{QStringLiteral("不符 交易 JY00000008")}
            << QStringLiteral("交易 JY00000008：备注“退款”不是“注册”、“租出”、“归还”、“冲值”之一");
        QTest::newRow("a row without a kind")
            << QByteArray("insert into 交易 (交易编号, 会员编号) values ('JY00000008', 'HY000001');") << false
            << QStringList{QStringLiteral("不符 交易 JY00000008")}
            << QStringLiteral("交易 JY00000008：没有备注，不知是哪种交易");
        // The text also gives the row's place in the journal, since such a number is a poor way to
        // find it. The recharge of 50 still counts for 王芳, or her balance would be listed too.
        QTest::newRow("a number without its counter")
            << QByteArray("update 交易 set 交易编号 = 'JY0000000X' where 交易编号 = 'JY00000003';") << false
            << QStringList{QStringLiteral("不符 交易 JY0000000X")}
            << QStringLiteral("交易记录第 3 行：交易编号“JY0000000X”不是“JY”加数字");
        // The copy made by "create table as select" carries no unique rule, so the number can be
        // repeated. The two rows make one finding, and both still count in their members'
        // balances.
        QTest::newRow("a number given twice")
            << (QByteArray(NumbersNotUnique)
                + "update 交易 set 交易编号 = 'JY00000002' where 交易编号 = 'JY00000003';")
            << false << QStringList{QStringLiteral("不符 交易 JY00000002")}
            << QStringLiteral("交易编号 JY00000002 有 2 条交易记录");
        QTest::newRow("a rental without its rate")
            << QByteArray("update 交易 set 每日租金 = null where 交易编号 = 'JY00000006';") << false
            << QStringList{QStringLiteral("不符 交易 JY00000006")}
            << QStringLiteral("交易 JY00000006（租出）：缺少“每日租金”");
        // Several faults in one row are joined into one finding. Neither stray value is used
        // elsewhere: the 5 does not enter the balance, and the disc number does not count as a
        // rental of DP000001.
        QTest::newRow("a registration with a column of another kind")
            << QByteArray("update 交易 set 交纳会费 = 5, 碟片编号 = 'DP000001' where 交易编号 = 'JY00000001';") << false
            << QStringList{QStringLiteral("不符 交易 JY00000001")}
            << QStringLiteral("交易 JY00000001（注册）：“碟片编号”应为空；“交纳会费”应为空");
        QTest::newRow("a date without its leading zeros")
            << QByteArray("update 交易 set 日期 = '2024-1-14', 归还日期 = '2024-1-14' where 交易编号 = 'JY00000004';")
            << false << QStringList{QStringLiteral("不符 交易 JY00000004")}
            << QStringLiteral("交易 JY00000004（归还）：“归还日期”不是有效的日期；“日期”不是有效的日期");
        QTest::newRow("a day that does not exist")
            << QByteArray("update 交易 set 日期 = '2024-02-30' where 交易编号 = 'JY00000003';") << false
            << QStringList{QStringLiteral("不符 交易 JY00000003")} << QStringLiteral("“日期”不是有效的日期");
        QTest::newRow("a rate written as text")
            << QByteArray("update 交易 set 每日租金 = '1.5元' where 交易编号 = 'JY00000006';") << false
            << QStringList{QStringLiteral("不符 交易 "), QStringLiteral("不符 交易 JY00000006")}
            << QStringLiteral("交易 JY00000006（租出）：“每日租金”不是数字");
        QTest::newRow("a day with its hour")
            << QByteArray("update 交易 set 日期 = '2024-01-11 10:00' where 交易编号 = 'JY00000003';") << false
            << QStringList{QStringLiteral("不符 交易 JY00000003")} << QStringLiteral("“日期”不是有效的日期");
        QTest::newRow("a leap day")
            << QByteArray("update 交易 set 日期 = '2024-02-29' where 交易编号 = 'JY00000003';") << true
            << QStringList() << QStringLiteral("帐目相符");
        QTest::newRow("a leap day of a year without one")
            << QByteArray("update 交易 set 日期 = '2023-02-29' where 交易编号 = 'JY00000003';") << false
            << QStringList{QStringLiteral("不符 交易 JY00000003")} << QStringLiteral("“日期”不是有效的日期");
        // A kind has to match exactly. The row then no longer counts as a recharge, which leaves
        // at most 100 - 4.5 = 95.5 for 王芳, so her 125.5 is reported as well.
        QTest::newRow("a kind with a blank after it")
            << QByteArray("update 交易 set 备注 = '冲值 ' where 交易编号 = 'JY00000003';") << false
            << QStringList{QStringLiteral("不符 交易 JY00000003"), QStringLiteral("不符 会员 HY000001")}
            << QStringLiteral("交易 JY00000003：备注“冲值 ”不是“注册”、“租出”、“归还”、“冲值”之一");
        QTest::newRow("a member number of blanks only")
            << QByteArray("update 交易 set 会员编号 = '  ' where 交易编号 = 'JY00000003';") << false
            << QStringList{QStringLiteral("不符 交易 JY00000003"), QStringLiteral("不符 会员 HY000001")}
            << QStringLiteral("交易 JY00000003（冲值）：缺少“会员编号”");
        // The days are counted on the calendar: from 01-30 to 02-02 is 3 days, and 3 × 1.5 = 4.5,
        // the rent already in her balance.
        QTest::newRow("a rent over a month's end")
            << QByteArray("update 交易 set 借出日期 = '2024-01-30', 归还日期 = '2024-02-02', 日期 = '2024-02-02', "
                          "交纳租金 = 4.5 where 交易编号 = 'JY00000004';")
            << true << QStringList() << QStringLiteral("帐目相符");
        // The balance is raised to 100 - 20 + 50 = 130, as if no rent had been taken, so the
        // missing rent shows up only in its own row.
        QTest::newRow("a return without its rent")
            << QByteArray("update 交易 set 交纳租金 = null where 交易编号 = 'JY00000004'; "
                          "update 会员 set 帐户余额 = 130 where 会员编号 = 'HY000001';")
            << false << QStringList{QStringLiteral("不符 交易 JY00000004")}
            << QStringLiteral("交易 JY00000004（归还）：缺少“交纳租金”");
        QTest::newRow("a return dated apart from its day")
            << QByteArray("update 交易 set 日期 = '2024-01-15' where 交易编号 = 'JY00000004';") << false
            << QStringList{QStringLiteral("不符 交易 JY00000004")}
            << QStringLiteral("交易 JY00000004（归还）：“归还日期”与“日期”不同");
        // The balance follows the wrong rent, 100 - 20 + 50 - 3 = 127, so only the rent rule
        // objects.
        QTest::newRow("a rent that is not the rate times the days")
            << QByteArray("update 交易 set 交纳租金 = 3 where 交易编号 = 'JY00000004'; "
                          "update 会员 set 帐户余额 = 127 where 会员编号 = 'HY000001';")
            << false << QStringList{QStringLiteral("不符 交易 JY00000004")}
            << QStringLiteral("交易 JY00000004（归还）：交纳租金 3 元，按每日租金 1.5 元 × 3 天应为 4.5 元");
        // Only the open rental is a fault. The registration and the finished rental of the deleted
        // member stay in the journal without a finding.
        QTest::newRow("a disc out to a member who is gone")
            << QByteArray("delete from 会员 where 会员编号 = 'HY000002';") << false
            << QStringList{QStringLiteral("不符 交易 JY00000007")}
            << QStringLiteral("交易 JY00000007：会员 HY000002 已不存在，这次出租（碟片 DP000001）无法归还");
        // The journal now has two registrations for HY000002, and only what follows the later one
        // belongs to 赵敏: 30 - 20 = 10. Adding in the earlier member's rows would put her balance
        // off.
        QTest::newRow("a member number given again")
            << (QByteArray(LiQiangLeaves)
                + "insert into 会员 values ('HY000002', '赵敏', '女', '普通会员', '广州', '789', 10, 0, '2024-01-20');"
                  "insert into 交易 (交易编号, 会员编号, 注册会费, 日期, 备注) "
                  "values ('JY00000008', 'HY000002', 30, '2024-01-20', '注册');")
            << true << QStringList() << QStringLiteral("帐目相符");
        // The three rentals all lie before the new stocking day of 01-20, so they belong to the
        // earlier disc and a count of 0 is right.
        QTest::newRow("a disc number given again on a later day")
            << (QByteArray(LiQiangLeaves)
                + "delete from 碟片 where 碟片编号 = 'DP000001';"
                  "insert into 碟片 values ('DP000001', '新片', 'XP', '丁', '国语', '科幻', 20, 2, '东方', '2024-01-20', 0);")
            << true << QStringList() << QStringLiteral("帐目相符");
        // Stocked on 01-15, the day of JY00000007. Dates carry no hour, so that rental may belong
        // to either disc and a count of 0 can be neither confirmed nor refuted.
        QTest::newRow("a disc number given again on a day it was rented")
            << (QByteArray(LiQiangLeaves)
                + "delete from 碟片 where 碟片编号 = 'DP000001';"
                  "insert into 碟片 values ('DP000001', '新片', 'XP', '丁', '国语', '科幻', 20, 2, '东方', '2024-01-15', 0);")
            << true << QStringList{QStringLiteral("无法核对 碟片 DP000001")}
            << QStringLiteral("碟片 DP000001（新片）：借出次数为 0，交易记录中此编号的出租有 1 次，其中 1 次在入库当天"
                              "（2024-01-15），可能属于同一编号以前的碟片，交易记录无法证明");
        // Two indexes are made to share one root page. The empty list here is not compared, since
        // findings() looks at the list only when the report is intact.
        QTest::newRow("a schema the engine cannot read")
            << QByteArray("pragma writable_schema = on; update sqlite_master set rootpage = (select rootpage from "
                          "sqlite_master where name = '交易_碟片编号') where name = '交易_会员编号';")
            << false << QStringList() << QStringLiteral("数据检查：数据库文件已损坏，其余检查没有进行。");
    }

    void findings()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, balanced);
        QFETCH(QStringList, listed);
        QFETCH(QString, says);
        // The match is by the row's name, so a row renamed in findings_data() has to be renamed in
        // FileOnlyFindings too, or a server would be asked to hold it.
        if (TestingOnServer() && FileOnlyFindings.contains(QString::fromUtf8(QTest::currentDataTag())))
            QSKIP("a server holds no such row");

        TestShop shop;
        craft(shop, Shop);
        if (!script.isEmpty())
            craft(shop, script);
        // The quick check of the file and the full one give the same verdict on rows.
        for (const FileCheck fileCheck : {FileCheck::Quick, FileCheck::Full}) {
            const BooksReport report = Check(shop, fileCheck);
            QVERIFY2(report.text().contains(says), qPrintable(report.text()));
            QCOMPARE(report.balanced(), balanced);
            QVERIFY(!report.cancelled);
            if (report.intact) {
                QCOMPARE(Listed(report), listed);
                // The counts equal the listed findings only because no case here passes the limit
                // of a hundred per rule; beyond it a closing line stands for the rest.
                QCOMPARE(report.imbalances + report.unprovables, listed.size());
            } else {
                // How the engine words its complaints, and how many it has, is left open; only the
                // prefix that marks them as damage to the file is held fixed.
                QVERIFY(!report.findings.isEmpty());
                for (const BooksFinding &finding : report.findings)
                    QVERIFY2(finding.text.startsWith(QStringLiteral("数据库文件")), qPrintable(finding.text));
            }
        }
    }

    void theReportCountsTheRowsChecked()
    {
        TestShop shop;
        craft(shop, Shop);
        const BooksReport report = Check(shop);
        // The whole text is compared, not a piece of it, so an extra line in the report of a
        // balanced shop fails here.
        QCOMPARE(report.text(), QStringLiteral("数据检查：帐目相符。\n检查了会员 2 人、碟片 3 种、交易记录 7 条。"));
    }

    void eachRuleListsAHundredRowsAndCountsTheRest()
    {
        TestShop shop;
        craft(shop, Shop);
        // Adds JY10000001 to JY10000150, all of an unknown kind. NumberedText builds the padding
        // in SQL that has to run on either engine, where the test of stopping, made for a file,
        // can use the engine's own printf.
        craft(shop, "with recursive n(i) as (select 1 union all select i + 1 from n where i < 150) "
                    "insert into 交易 (交易编号, 会员编号, 日期, 备注) "
                    "select " + NumberedText(QStringLiteral("JY1"), QStringLiteral("i"), 7).toUtf8()
                        + ", 'HY000001', '2024-01-16', '退款' from n;");
        const BooksReport report = Check(shop);
        QCOMPARE(report.imbalances, 150);
        // A hundred rows are listed and one closing line says that 50 more are not, while
        // imbalances still counts all 150.
        QCOMPARE(report.findings.size(), 101);
        QCOMPARE(report.findings.first().key, QStringLiteral("JY10000001"));
        QCOMPARE(report.findings.last().text, QStringLiteral("……另有 50 处同类问题没有列出"));
        QVERIFY(report.text().startsWith(QStringLiteral("数据检查：帐目不符，共 150 处。")));
    }
};

REGISTER_TEST(TestBookFindings)

class TestBooks : public QObject
{
    Q_OBJECT

private slots:
    void aDamagedPageStopsTheCheck()
    {
        TestShop shop;
        craft(shop, Shop);
        // The root page of an index on the journal. With only seven rows the entries fit on this
        // one page, so damaging it is sure to hit entries in use.
        const int page = shop.scalar(QStringLiteral("select rootpage from sqlite_master where name = '交易_会员编号'")).toInt();
        const int size = shop.scalar(QStringLiteral("pragma page_size")).toInt();
        QFile file(shop.databasePath());
        // ReadWrite keeps the rest of the file; WriteOnly alone would empty it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // SQLite numbers its pages from 1, so page times size is the end of the page. With page 10
        // of 4096 bytes the position is 40920, and the 36 bytes up to 40955 are changed. Entries
        // are stored from the end of a page backwards, so this spoils index entries and leaves the
        // page's header alone.
        QVERIFY(file.seek(qint64(page) * size - 40));
        QByteArray end = file.read(36);
        for (char &byte : end)
            byte = char(byte ^ 0x55);
        // Reading moved the position on by 36 bytes, so it has to go back, or the changed bytes
        // would land behind the ones they replace.
        QVERIFY(file.seek(qint64(page) * size - 40));
        QCOMPARE(file.write(end), qint64(end.size()));
        // Closing writes out what QFile still buffers, which has to happen before the check opens
        // the database.
        file.close();

        for (const FileCheck fileCheck : {FileCheck::Quick, FileCheck::Full}) {
            const BooksReport report = Check(shop, fileCheck);
            QVERIFY(!report.intact);
            QVERIFY(!report.balanced());
            QVERIFY(report.text().startsWith(QStringLiteral("数据检查：数据库文件已损坏，其余检查没有进行。\n\n不符：\n")));
            QVERIFY(!report.findings.isEmpty());
            for (const BooksFinding &finding : report.findings)
                QVERIFY2(finding.text.startsWith(QStringLiteral("数据库文件已损坏：")), qPrintable(finding.text));
        }
        // The full check goes on to name the index, in the engine's own words.
        const QString full = Check(shop, FileCheck::Full).text();
        QVERIFY2(full.contains(QStringLiteral("missing from index 交易_会员编号")), qPrintable(full));
    }

    // Only the full check matches the indexes against their tables.
    void anIndexThatIsNotItsTableIsFoundByTheFullCheck()
    {
        TestShop shop;
        craft(shop, Shop);
        craft(shop, IndexNotItsTable);
        QVERIFY(Check(shop, FileCheck::Quick).intact);
        const BooksReport report = Check(shop, FileCheck::Full);
        QVERIFY(!report.intact);
        QVERIFY2(report.text().contains(QStringLiteral("index 交易_碟片编号")), qPrintable(report.text()));
    }

    // The check stops when told, while the engine checks the file and while the
    // journal is read, and reports nothing but that.
    void theCheckStopsWhenTold_data()
    {
        // inTheJournal chooses when the progress function says stop: at its first call, while the
        // engine checks the file, or once the journal is being read.
        QTest::addColumn<FileCheck>("fileCheck");
        QTest::addColumn<bool>("inTheJournal");
        QTest::newRow("quick, checking the file") << FileCheck::Quick << false;
        QTest::newRow("full, checking the file") << FileCheck::Full << false;
        QTest::newRow("reading the journal") << FileCheck::Quick << true;
    }
    void theCheckStopsWhenTold()
    {
        QFETCH(FileCheck, fileCheck);
        QFETCH(bool, inTheJournal);
        TestShop shop;
        craft(shop, Shop);
        // Enough rows to keep the check busy while it reports progress. With the seven of Shop the
        // journal holds 20007, the total expected below.
        craft(shop, "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                    "insert into 交易 (交易编号, 会员编号, 日期, 备注) "
                    "select printf('JY1%07d', i), 'HY000001', '2024-01-16', '退款' from n;");
        QList<qint64> totals;
        bool ahead = false;
        // Returning false stops the check. A total of 0 means the file is still being checked, so
        // the journal case lets those calls pass and stops at the first one with a real total. The
        // values are only collected here, because QVERIFY leaves by a plain return, which a
        // function returning bool cannot have.
        const BooksReport report = Check(shop, fileCheck, [&](qint64 done, qint64 total) {
            totals.append(total);
            ahead = ahead || done > total;
            return inTheJournal ? total == 0 : false;
        });
        // Also demands that done stays 0 while the total is still 0.
        QVERIFY(!ahead);
        QVERIFY(report.cancelled);
        QVERIFY(report.findings.isEmpty());
        // None of the 20000 bad rows may show in a stopped report, not even those already read.
        QCOMPARE(report.imbalances, 0);
        QVERIFY(!totals.isEmpty());
        QCOMPARE(totals.last(), inTheJournal ? qint64(20007) : qint64(0));
        // Unstopped, the same shop is checked to its end.
        QCOMPARE(Check(shop, fileCheck, [](qint64, qint64) { return true; }).imbalances, 20000);
    }

    // The tool ends with 0 when the books balance and with 1 when they do not. Findings that are
    // merely unprovable give 0, unless --strict turns them into 1.
    void theToolsExitCode_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");

        QTest::newRow("balanced") << QByteArray() << false << 0 << QStringLiteral("数据检查：帐目相符。");
        QTest::newRow("balanced, strict") << QByteArray() << true << 0 << QStringLiteral("数据检查：帐目相符。");
        QTest::newRow("not balanced")
            << QByteArray("update 碟片 set 借出次数 = 9 where 碟片编号 = 'DP000001';") << false << 1
            << QStringLiteral("碟片 DP000001（星球大战）：借出次数为 9");
        // Sets the fee of both types to 30. The balances still fit the old fees of 20 and 50, so
        // both members become unprovable and nobody is wrong.
        QTest::newRow("unprovable")
            << QByteArray("update 会员类型 set 注册费用 = 30;") << false << 0 << QStringLiteral("无法核对");
        QTest::newRow("unprovable, strict")
            << QByteArray("update 会员类型 set 注册费用 = 30;") << true << 1 << QStringLiteral("无法核对");
    }

    // All rows use the same shop with the mismatched index. Without --full the tool does not
    // notice it and ends with 0, which shows that the option reaches the check.
    void theToolsFullCheck_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("quick") << QStringList() << 0 << QStringLiteral("数据检查：帐目相符。");
        QTest::newRow("full") << QStringList{QStringLiteral("--full")} << 1
                              << QStringLiteral("数据检查：数据库文件已损坏，其余检查没有进行。");
        QTest::newRow("full, strict") << QStringList{QStringLiteral("--strict"), QStringLiteral("--full")} << 1
                                      << QStringLiteral("index 交易_碟片编号");
    }
    void theToolsFullCheck()
    {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        TestShop shop;
        craft(shop, Shop);
        craft(shop, IndexNotItsTable);
        // The options come before the path, and the path is appended to the test's own copy of the
        // list.
        const ToolRun run = RunTool(options << shop.databasePath());
        QVERIFY2(run.output.contains(says), qPrintable(run.output));
        QCOMPARE(run.exitCode, exitCode);
    }

    void theToolsExitCode()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, strict);
        QFETCH(int, exitCode);
        QFETCH(QString, says);

        TestShop shop;
        craft(shop, Shop);
        if (!script.isEmpty())
            craft(shop, script);
        QStringList arguments{shop.databasePath()};
        if (strict)
            arguments.prepend(QStringLiteral("--strict"));
        const ToolRun run = RunTool(arguments);
        QVERIFY2(run.output.contains(says), qPrintable(run.output));
        QCOMPARE(run.exitCode, exitCode);
    }

    void theToolNeverMakesAFile()
    {
        TestShop shop;
        // The folder exists and only the file does not, so an ordinary SQLite open could create
        // it. That makes the later look for the file a real test.
        const QString missing = shop.folder() + QStringLiteral("/没有.mdb");
        const ToolRun run = RunTool({missing});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!QFile::exists(missing));
        // A call without a path ends with 2 as well, which keeps wrong use apart from the 1 for
        // books that do not balance.
        QCOMPARE(RunTool({}).exitCode, 2);
    }

    void theToolReportsAFileThatIsNoDatabase()
    {
        TestShop shop;
        QFile file(shop.databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // SQLite looks at a file's header when it first reads it and not when it opens it, so the
        // failure comes up during the check. The tool therefore answers 1 with a finding, and not
        // 2 as for a missing file.
        file.write(QByteArray(4096, 'x'));
        file.close();
        const ToolRun run = RunTool({shop.databasePath()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QStringLiteral("数据库文件无法检查：文件不是有效的数据库")), qPrintable(run.output));
    }
};

REGISTER_TEST(TestBooks)
#include "tst_books.moc"
