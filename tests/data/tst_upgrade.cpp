#include "dberror.h"
#include "enginescript.h"
#include "module1.h"
#include "numbers.h"
#include "schema.h"
#include "settings.h"
#include "dberrors.h"
#include "testmain.h"
#include "testshop.h"
#include "upgrade.h"

#include <QFile>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(NumberKind)

namespace {

// Writes a database file with raw engine calls, as an earlier version of the
// program or another program left it.
void writeFile(const QString &path, const QByteArray &script)
{
    QFile::remove(path);
    RunEngineScript(path, script);
}

QByteArray schemaFile(const char *path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no schema %s", path);
    return file.readAll();
}

QByteArray versionOneSchema()
{
    return schemaFile(VERSION_ONE_SCHEMA);
}

QByteArray versionTwoSchema()
{
    return schemaFile(VERSION_TWO_SCHEMA);
}

QByteArray versionThreeSchema()
{
    return schemaFile(VERSION_THREE_SCHEMA);
}

QByteArray versionFourSchema()
{
    return schemaFile(VERSION_FOUR_SCHEMA);
}

// A version-1 shop with a row in every table, gaps in the rowids, NULLs and the
// bounds of the new rules.
const char *const VersionOneRows = R"(
insert into 管理员 (管理帐号, 管理密码, 管理权限) values ('admin', 'secret', '管理员'), ('bob', 'x', '普通员工');
insert into 语言 values (1, '国语'), (2, '粤语 ');
insert into 类别 values (1, '动作');
insert into 供货商 values (1, '东方'), (2, '东方');
insert into 会员类型 values (1, '普通', 1.5, 10, 3), (2, 'VIP', 0, 1000000, 1000000), (3, '空', null, null, null);
insert into 碟片 values ('DP000001', '英雄', 'YX', '李连杰', '国语', '动作', 25.8, 4, '东方', '2026-01-02', 7),
                       ('DP000002', '无价', null, null, null, null, null, null, null, null, 0);
insert into 会员 values ('HY000001', '张三', '男', '普通', '北京', '123', 20.3, 1, '2026-01-03'),
                       ('HY000002', '李四', '女', 'VIP', null, null, 1000000, 0, null);
insert into 交易 values ('JY00000001', 'HY000001', null, null, null, null, null, 10, 30.3, '2026-01-03', '注册'),
                       ('JY00000002', 'HY000001', 'DP000001', '2026-01-04', 1.5, null, null, null, null, '', '租出'),
                       ('JY00000003', 'HY000002', 'DP000001', '2026-01-04', 1.5, '2026-01-06', 3, null, 0, '2026-01-06', '归还');
delete from 交易 where 交易编号 = 'JY00000002';
insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 备注)
    values ('JY00000004', 'HY000001', 'DP000001', '2026-01-05', 1.5, '租出');
)";

// Every row of every table with its rowid and the type of each value.
QStringList everyRow(const TestShop &shop)
{
    QStringList rows;
    for (const QString &table : SchemaTables()) {
        const QStringList columns = shop.rows(u"select name from pragma_table_info(?)"_s, {table});
        QStringList cells;
        for (const QString &column : columns)
            cells.append(u"quote(\""_s + column + u"\"), typeof(\""_s + column + u"\")"_s);
        for (const QString &row : shop.rows(u"select rowid, "_s + cells.join(u", "_s) + u" from "_s + table
                                            + u" order by rowid"_s))
            rows.append(table + u": "_s + row);
    }
    return rows;
}

QStringList schemaObjects(const TestShop &shop)
{
    // Sorted as programObjects() sorts: a name that begins another sorts by what follows.
    QStringList objects = shop.rows(u"select type, name, tbl_name, sql from sqlite_master where sql is not null "
                                    u"and name not like 'sqlite!_%' escape '!'"_s);
    std::sort(objects.begin(), objects.end());
    return objects;
}

QStringList programObjects()
{
    QStringList objects;
    for (const SchemaObject &object : ProgramSchema().objects)
        objects.append(QStringList{object.type, object.name, object.table, object.sql}.join(QLatin1Char('|')));
    std::sort(objects.begin(), objects.end());
    return objects;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void upgrade()
{
    Connection connection(GetConnectionString());
    UpgradeSchema(connection.database());
}

}

class TestUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void currentFileIsLeftAsItIs()
    {
        TestShop shop;
        QCOMPARE(CurrentSchemaVersion(), 5);
        const QByteArray before = fileBytes(shop.databasePath());
        upgrade();
        QCOMPARE(fileBytes(shop.databasePath()), before);
    }

    void versionOneFileIsUpgradedKeepingEveryRow()
    {
        TestShop shop;
        writeFile(shop.databasePath(), versionOneSchema() + VersionOneRows);
        const QStringList before = everyRow(shop);
        QCOMPARE(before.size(), 17);
        QCOMPARE(shop.scalar(u"PRAGMA user_version"_s).toInt(), 1);

        upgrade();

        QCOMPARE(shop.scalar(u"PRAGMA user_version"_s).toInt(), CurrentSchemaVersion());
        QCOMPARE(shop.scalar(u"PRAGMA application_id"_s).toInt(), DatabaseApplicationId);
        QCOMPARE(everyRow(shop), before);
        QCOMPARE(schemaObjects(shop), programObjects());
        QCOMPARE(shop.scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        QCOMPARE(shop.scalar(u"select count(*) from sqlite_temp_master"_s).toInt(), 0);
        // The views and their triggers work on the rebuilt tables.
        QCOMPARE(shop.rows(u"select 会员编号, 可借数量, 每日租金 from 会员查询"_s),
                 (QStringList{u"HY000001|3|1.5"_s, u"HY000002|1000000|0"_s}));
        shop.exec(u"update 出租查询 set 备注 = '归还', 库存数量 = 5 where 交易编号 = 'JY00000004'"_s);
        QCOMPARE(shop.scalar(u"select 库存数量 from 碟片 where 碟片编号 = 'DP000001'"_s).toInt(), 5);
        // And the new rules hold.
        const auto error = ThrownDbError([&] { shop.exec(u"update 会员 set 帐户余额 = -1 where 会员编号 = 'HY000001'"_s); });
        QVERIFY2(error, "a negative balance was stored");
        QVERIFY2(error->description().contains(NumberRuleMessage(u"帐户余额"_s, NumberKind::Money)),
                 qPrintable(error->description()));
        // A second start finds nothing to do.
        const QByteArray upgraded = fileBytes(shop.databasePath());
        upgrade();
        QCOMPARE(fileBytes(shop.databasePath()), upgraded);
    }

    // The second and third versions had one index on the kind alone; the journal's
    // lists now find their rows by kind and date together, in the order they are
    // listed. The settings a third-version shop stored stay.
    void earlierFileGetsTheJournalIndexesKeepingEveryRow_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("rows");
        QTest::newRow("version 2") << 2 << QByteArray(VersionOneRows);
        QTest::newRow("version 3, a setting stored")
            << 3 << QByteArray(VersionOneRows) + "insert into 设置 values ('逾期天数', '10');";
    }
    void earlierFileGetsTheJournalIndexesKeepingEveryRow()
    {
        QFETCH(int, version);
        QFETCH(QByteArray, rows);
        TestShop shop;
        writeFile(shop.databasePath(), (version == 2 ? versionTwoSchema() : versionThreeSchema()) + rows);
        const QStringList before = everyRow(shop);
        QCOMPARE(before.size(), 17);
        QCOMPARE(shop.scalar(u"PRAGMA user_version"_s).toInt(), version);
        const QString kindAlone = u"select count(*) from sqlite_master where name = '交易_备注'"_s;
        QCOMPARE(shop.scalar(kindAlone).toInt(), 1);

        upgrade();

        QCOMPARE(shop.scalar(u"PRAGMA user_version"_s).toInt(), CurrentSchemaVersion());
        QCOMPARE(everyRow(shop), before);
        QCOMPARE(schemaObjects(shop), programObjects());
        QCOMPARE(shop.scalar(kindAlone).toInt(), 0);
        QCOMPARE(shop.scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        const QStringList plan = shop.rows(u"explain query plan select * from 归还查询 where 归还日期 like '2026-01%'"_s);
        QVERIFY2(plan.join(u'\n').contains(u"USING INDEX 交易_备注_归还日期"_s), qPrintable(plan.join(u'\n')));
        QCOMPARE(shop.rows(u"select 交易编号, 归还日期 from 归还查询 where 归还日期 like '2026-01%'"_s),
                 QStringList{u"JY00000003|2026-01-06"_s});
        QCOMPARE(shop.rows(u"select 交易编号 from 出租查询"_s), QStringList{u"JY00000004"_s});
        Connection connection(GetConnectionString());
        BrokenSettings broken;
        QCOMPARE(ReadSetting(connection.database(), OverdueDays(), broken), version == 3 ? 10 : 7);
        QVERIFY(broken.isEmpty());
    }

    // The fourth version's member index had the member alone, and its income index the
    // date without letter case, which the grouping by day could not follow.
    void versionFourFileGetsTheMemberAndIncomeIndexesKeepingEveryRow()
    {
        TestShop shop;
        writeFile(shop.databasePath(),
                  versionFourSchema() + VersionOneRows + "insert into 设置 values ('逾期天数', '10');");
        const QStringList before = everyRow(shop);
        QCOMPARE(before.size(), 17);
        QCOMPARE(shop.scalar(u"PRAGMA user_version"_s).toInt(), 4);
        const QString memberIndex = u"select sql from sqlite_master where name = '交易_会员编号'"_s;
        QCOMPARE(shop.scalar(memberIndex).toString(), u"CREATE INDEX 交易_会员编号 ON 交易 (会员编号)"_s);

        upgrade();

        QCOMPARE(shop.scalar(u"PRAGMA user_version"_s).toInt(), CurrentSchemaVersion());
        QCOMPARE(everyRow(shop), before);
        QCOMPARE(schemaObjects(shop), programObjects());
        QCOMPARE(shop.scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        const QString open = u"select 交易编号 from 出租查询 where 会员编号 = 'HY000001'"_s;
        const QStringList plan = shop.rows(u"explain query plan "_s + open);
        QVERIFY2(plan.join(u'\n').contains(u"USING INDEX 交易_会员编号 (会员编号=? AND 备注=?)"_s),
                 qPrintable(plan.join(u'\n')));
        QCOMPARE(shop.rows(open), QStringList{u"JY00000004"_s});
        QCOMPARE(shop.rows(u"select * from 收入统计 where 日期 like '2026-01%' and 日期 >= '2026-01' and 日期 < '2026-02'"_s),
                 (QStringList{u"2026-01-03|0|10|30.3"_s, u"2026-01-06|3|0|0"_s}));
        Connection connection(GetConnectionString());
        BrokenSettings broken;
        QCOMPARE(ReadSetting(connection.database(), OverdueDays(), broken), 10);
        QVERIFY(broken.isEmpty());
    }

    void versionTwoFileGetsTheSettingsTableKeepingEveryRow()
    {
        TestShop shop;
        shop.exec(u"drop table 设置"_s);
        shop.exec(u"PRAGMA user_version = 2"_s);
        shop.exec(u"insert into 会员类型 values (1, '普通', 1.5, 10, 3)"_s);
        shop.exec(u"insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 备注) "
                  u"values ('JY00000001', 'HY000001', 'DP000001', '2026-01-05', 1.5, '租出')"_s);
        const QStringList before = everyRow(shop);

        upgrade();

        QCOMPARE(shop.scalar(u"PRAGMA user_version"_s).toInt(), CurrentSchemaVersion());
        QCOMPARE(everyRow(shop), before);
        QCOMPARE(schemaObjects(shop), programObjects());
        Connection connection(GetConnectionString());
        BrokenSettings broken;
        QCOMPARE(ReadSetting(connection.database(), OverdueDays(), broken), 7);
        QVERIFY(broken.isEmpty());
        WriteSetting(connection.database(), OverdueDays(), 10);
        QCOMPARE(shop.rows(u"select 名称, 值 from 设置"_s), QStringList{u"逾期天数|10"_s});
    }

    void rowBreakingANewRuleIsNamedAndTheFileUntouched_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("column");
        QTest::addColumn<NumberKind>("kind");
        const auto money = NumberKind::Money;
        const auto count = NumberKind::Count;
        QTest::newRow("infinite rent") << u"insert into 会员类型 values (4, '金卡', 9e999, 10, 3)"_s
                                       << u"表“会员类型”中编号为“4”的一行"_s << u"每日租金"_s << money;
        QTest::newRow("huge rent") << u"insert into 会员类型 values (4, '金卡', 1e308, 10, 3)"_s
                                   << u"表“会员类型”中编号为“4”的一行"_s << u"每日租金"_s << money;
        QTest::newRow("negative fee") << u"insert into 会员类型 values (4, '金卡', 1, -5, 3)"_s
                                      << u"表“会员类型”中编号为“4”的一行"_s << u"注册费用"_s << money;
        QTest::newRow("limit too large") << u"insert into 会员类型 values (4, '金卡', 1, 5, 1000001)"_s
                                         << u"表“会员类型”中编号为“4”的一行"_s << u"可借数量"_s << count;
        QTest::newRow("negative price") << u"insert into 碟片 (碟片编号, 价格) values ('DP000003', -0.01)"_s
                                        << u"表“碟片”中碟片编号为“DP000003”的一行"_s << u"价格"_s << money;
        QTest::newRow("negative stock") << u"insert into 碟片 (碟片编号, 库存数量) values ('DP000003', -1)"_s
                                        << u"表“碟片”中碟片编号为“DP000003”的一行"_s << u"库存数量"_s << count;
        QTest::newRow("rentals beyond the limit")
            << u"insert into 碟片 (碟片编号, 借出次数) values ('DP000003', 9223372036854775807)"_s
            << u"表“碟片”中碟片编号为“DP000003”的一行"_s << u"借出次数"_s << count;
        QTest::newRow("negative balance") << u"update 会员 set 帐户余额 = -5 where 会员编号 = 'HY000002'"_s
                                          << u"表“会员”中会员编号为“HY000002”的一行"_s << u"帐户余额"_s << money;
        QTest::newRow("negative discs out") << u"update 会员 set 借阅数量 = -1 where 会员编号 = 'HY000001'"_s
                                            << u"表“会员”中会员编号为“HY000001”的一行"_s << u"借阅数量"_s << count;
        QTest::newRow("infinite rent in the journal")
            << u"update 交易 set 每日租金 = 9e999 where 交易编号 = 'JY00000004'"_s
            << u"表“交易”中交易编号为“JY00000004”的一行"_s << u"每日租金"_s << money;
        QTest::newRow("negative rent charged") << u"update 交易 set 交纳租金 = -3 where 交易编号 = 'JY00000003'"_s
                                               << u"表“交易”中交易编号为“JY00000003”的一行"_s << u"交纳租金"_s << money;
        QTest::newRow("fee beyond the limit") << u"update 交易 set 注册会费 = 1000000.01 where 交易编号 = 'JY00000001'"_s
                                              << u"表“交易”中交易编号为“JY00000001”的一行"_s << u"注册会费"_s << money;
        QTest::newRow("negative payment") << u"update 交易 set 交纳会费 = -0.5 where 交易编号 = 'JY00000001'"_s
                                          << u"表“交易”中交易编号为“JY00000001”的一行"_s << u"交纳会费"_s << money;
        QTest::newRow("the first of two in stored order")
            << u"insert into 会员类型 values (9, '甲', -1, 1, 1), (8, '乙', -2, 1, 1)"_s
            << u"表“会员类型”中编号为“9”的一行"_s << u"每日租金"_s << money;
    }
    void rowBreakingANewRuleIsNamedAndTheFileUntouched()
    {
        QFETCH(QString, rows);
        QFETCH(QString, named);
        QFETCH(QString, column);
        QFETCH(NumberKind, kind);
        TestShop shop;
        writeFile(shop.databasePath(), versionOneSchema() + VersionOneRows + rows.toUtf8() + ';');
        const QByteArray before = fileBytes(shop.databasePath());
        const auto error = ThrownDbError([&] { upgrade(); });
        QVERIFY2(error, "the file was upgraded");
        QVERIFY2(error->description().contains(named), qPrintable(error->description()));
        QVERIFY2(error->description().contains(NumberRuleMessage(column, kind)), qPrintable(error->description()));
        QVERIFY2(error->description().contains(u"文件未作任何改动"_s), qPrintable(error->description()));
        QCOMPARE(fileBytes(shop.databasePath()), before);
        QVERIFY(!QFile::exists(shop.databasePath() + u"-journal"_s));
        QCOMPARE(shop.scalar(u"PRAGMA user_version"_s).toInt(), 1);
    }

    void tableSharingNoColumnIsRefused()
    {
        TestShop shop;
        writeFile(shop.databasePath(), versionOneSchema() + VersionOneRows
                                           + "drop table 会员; create table 会员 (别的); insert into 会员 values (1);");
        const QByteArray before = fileBytes(shop.databasePath());
        const auto error = ThrownDbError([&] { upgrade(); });
        QVERIFY2(error, "the file was upgraded");
        QCOMPARE(error->description(), u"表“会员”的结构无法升级，数据库没有升级"_s);
        QCOMPARE(fileBytes(shop.databasePath()), before);
    }

    void otherFilesAreLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("database");
        QTest::newRow("another program's database")
            << QByteArray("PRAGMA user_version = 1; create table 会员类型 (编号, 每日租金); "
                          "insert into 会员类型 values (1, -5);")
            << true;
        QTest::newRow("a newer version of ours")
            << (versionOneSchema() + "PRAGMA user_version = " + QByteArray::number(CurrentSchemaVersion() + 1)
                + "; insert into 会员类型 values (1, 'x', -5, 1, 1);")
            << true;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("text file") << QByteArray("这不是数据库\n") << false;
    }
    void otherFilesAreLeftAlone()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, database);
        TestShop shop;
        if (database) {
            writeFile(shop.databasePath(), content);
        } else {
            QFile file(shop.databasePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        const QByteArray before = fileBytes(shop.databasePath());
        upgrade();
        QCOMPARE(fileBytes(shop.databasePath()), before);
    }
};

REGISTER_TEST(TestUpgrade)
#include "tst_upgrade.moc"
