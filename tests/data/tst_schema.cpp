#include "datasource.h"
#include "dberror.h"
#include "module1.h"
#include "numbers.h"
#include "schema.h"
#include "dberrors.h"
#include "testmain.h"
#include "testshop.h"
#include "upgrade.h"

#include <QFile>
#include <QSqlQuery>
#include <limits>

Q_DECLARE_METATYPE(NumberKind)

class TestSchema : public QObject
{
    Q_OBJECT

    static QStringList columnsOf(const QString &source)
    {
        DataSource db;
        db.setConnectionString(GetConnectionString());
        db.openTable(source);
        return db.columns();
    }

    // A member with one rental out, as the rent window leaves them.
    static void rentOne(TestShop &shop)
    {
        shop.exec(QStringLiteral("insert into 会员类型 values (1, '普通', 1.5, 10, 3)"));
        shop.exec(QStringLiteral("insert into 会员 (会员编号, 会员姓名, 会员类型, 帐户余额, 借阅数量) "
                                 "values ('HY000001', '张三', '普通', 20, 1)"));
        shop.exec(QStringLiteral("insert into 碟片 (碟片编号, 片名, 库存数量) values ('DP000001', '英雄', 4)"));
        shop.exec(QStringLiteral("insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 备注) "
                                 "values ('JY00000001', 'HY000001', 'DP000001', '2026-12-01', 1.5, '租出')"));
    }

private slots:
    void columnOrder_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("columns");
        QTest::newRow("管理员") << u"管理员"_qs << u"编号 管理帐号 管理密码 管理权限"_qs;
        QTest::newRow("语言") << u"语言"_qs << u"编号 语言"_qs;
        QTest::newRow("类别") << u"类别"_qs << u"编号 类别"_qs;
        QTest::newRow("供货商") << u"供货商"_qs << u"编号 供货商"_qs;
        QTest::newRow("会员类型") << u"会员类型"_qs << u"编号 会员类型 每日租金 注册费用 可借数量"_qs;
        QTest::newRow("碟片") << u"碟片"_qs
                              << u"碟片编号 片名 拼音简码 主演 语言 类别 价格 库存数量 供货商 入库日期 借出次数"_qs;
        QTest::newRow("会员") << u"会员"_qs
                              << u"会员编号 会员姓名 性别 会员类型 会员住址 会员电话 帐户余额 借阅数量 加入日期"_qs;
        QTest::newRow("交易") << u"交易"_qs
                              << u"交易编号 会员编号 碟片编号 借出日期 每日租金 归还日期 交纳租金 注册会费 交纳会费 日期 备注"_qs;
        QTest::newRow("会员查询") << u"会员查询"_qs
                                  << u"会员编号 会员姓名 会员类型 性别 帐户余额 借阅数量 可借数量 每日租金"_qs;
        QTest::newRow("出租查询") << u"出租查询"_qs
                                  << u"交易编号 会员姓名 会员编号 性别 会员类型 帐户余额 借阅数量 片名 碟片编号 主演 "
                                     u"库存数量 借出日期 归还日期 每日租金 交纳租金 交纳会费 日期 备注"_qs;
        QTest::newRow("归还查询") << u"归还查询"_qs
                                  << u"交易编号 会员编号 会员姓名 碟片编号 片名 每日租金 借出日期 归还日期 交纳租金"_qs;
        QTest::newRow("收入查询") << u"收入查询"_qs
                                  << u"交易编号 会员编号 会员姓名 备注 日期 交纳租金 注册会费 交纳会费"_qs;
        QTest::newRow("收入统计") << u"收入统计"_qs << u"日期 交纳租金总计 注册会费总计 交纳会费总计"_qs;
    }
    void columnOrder()
    {
        QFETCH(QString, source);
        QFETCH(QString, columns);
        TestShop shop;
        QCOMPARE(columnsOf(source).join(QLatin1Char(' ')), columns);
    }

    void countsDefaultToZero()
    {
        TestShop shop;
        shop.exec(QStringLiteral("insert into 碟片 (碟片编号) values ('DP000001')"));
        shop.exec(QStringLiteral("insert into 会员 (会员编号) values ('HY000001')"));
        QCOMPARE(shop.scalar(QStringLiteral("select 借出次数 from 碟片")).toInt(), 0);
        QCOMPARE(shop.scalar(QStringLiteral("select 借阅数量 from 会员")).toInt(), 0);
    }

    void firstAdministratorIsNumberOneAndHashed()
    {
        TestShop shop;
        QCOMPARE(shop.rows(QStringLiteral("select 编号, 管理帐号, 管理权限 from 管理员")),
                 QStringList{u"1|admin|管理员"_qs});
        QVERIFY(shop.scalar(QStringLiteral("select 管理密码 from 管理员")).toString().startsWith(QLatin1String("$argon2id$")));
        shop.exec(QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values ('b', 'x', '普通员工')"));
        QCOMPARE(shop.scalar(QStringLiteral("select 编号 from 管理员 where 管理帐号 = 'b'")).toInt(), 2);
    }

    void duplicateRefusalIsToldApart_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("second account name") << u"insert into 管理员 (管理帐号, 管理密码) values ('admin', 'x')"_qs << true;
        QTest::newRow("second language") << u"insert into 语言 values (2, '国语')"_qs << true;
        QTest::newRow("second category") << u"insert into 类别 values (2, '动作')"_qs << true;
        QTest::newRow("second member type") << u"insert into 会员类型 (编号, 会员类型) values (2, '普通')"_qs << true;
        QTest::newRow("rename into an existing name") << u"update 语言 set 语言 = '国语' where 编号 = 9"_qs << true;
        QTest::newRow("second language number") << u"insert into 语言 values (1, '英语')"_qs << true;
        QTest::newRow("second disc number") << u"insert into 碟片 (碟片编号) values ('DP000001')"_qs << true;
        QTest::newRow("text for a price") << u"insert into 碟片 (碟片编号, 价格) values ('DP000002', 'abc')"_qs << false;
        QTest::newRow("fraction for a count") << u"insert into 会员类型 values (3, 'x', 1, 1, '2.5')"_qs << false;
        QTest::newRow("missing name") << u"insert into 语言 (编号) values (3)"_qs << false;
        QTest::newRow("no such table") << u"insert into 没有 values (1)"_qs << false;
    }
    void duplicateRefusalIsToldApart()
    {
        QFETCH(QString, statement);
        QFETCH(bool, duplicate);
        TestShop shop;
        shop.exec(QStringLiteral("insert into 语言 values (1, '国语'), (9, '粤语')"));
        shop.exec(QStringLiteral("insert into 类别 values (1, '动作')"));
        shop.exec(QStringLiteral("insert into 会员类型 (编号, 会员类型) values (1, '普通')"));
        shop.exec(QStringLiteral("insert into 碟片 (碟片编号) values ('DP000001')"));
        const auto error = ThrownDbError([&] { shop.exec(statement); });
        QVERIFY2(error, "the statement was not refused");
        QCOMPARE(error->isDuplicate(), duplicate);
        QVERIFY(!error->description().isEmpty());
    }

    void refusalsNameTheColumn_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("told");
        QTest::newRow("text for a price") << u"insert into 碟片 (碟片编号, 价格) values ('DP1', 'abc')"_qs
                                          << u"“价格”必须是 0 到 1000000 之间的数字，最多两位小数"_qs;
        QTest::newRow("fraction for a count") << u"insert into 碟片 (碟片编号, 库存数量) values ('DP1', 2.5)"_qs
                                              << u"“库存数量”必须是 0 到 1000000 之间的整数"_qs;
        QTest::newRow("missing name") << u"insert into 类别 (编号) values (3)"_qs << u"“类别”不能为空"_qs;
        QTest::newRow("second name") << u"insert into 类别 values (2, '动作')"_qs << u"“类别”的值已存在"_qs;
    }
    void refusalsNameTheColumn()
    {
        QFETCH(QString, statement);
        QFETCH(QString, told);
        TestShop shop;
        shop.exec(QStringLiteral("insert into 类别 values (1, '动作')"));
        const auto error = ThrownDbError([&] { shop.exec(statement); });
        QVERIFY2(error, "the statement was not refused");
        QVERIFY2(error->description().startsWith(QStringLiteral("数据不符合表的规则：") + told),
                 qPrintable(error->description()));
    }

    // Every money and count column holds only what the windows can show: finite, not
    // negative, at most the limit, counts whole; NULL where the column may be empty.
    void numberRulesOfEveryColumn_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::addColumn<NumberKind>("kind");
        QTest::addColumn<bool>("nullable");
        const struct
        {
            const char *table;
            const char *key;
            const char *column;
            NumberKind kind;
            bool nullable;
        } columns[] = {
            {"碟片", "碟片编号", "价格", NumberKind::Money, true},
            {"碟片", "碟片编号", "库存数量", NumberKind::Count, true},
            {"碟片", "碟片编号", "借出次数", NumberKind::Count, false},
            {"会员", "会员编号", "帐户余额", NumberKind::Money, true},
            {"会员", "会员编号", "借阅数量", NumberKind::Count, false},
            {"会员类型", "编号", "每日租金", NumberKind::Money, true},
            {"会员类型", "编号", "注册费用", NumberKind::Money, true},
            {"会员类型", "编号", "可借数量", NumberKind::Count, true},
            {"交易", "交易编号", "每日租金", NumberKind::Money, true},
            {"交易", "交易编号", "交纳租金", NumberKind::Money, true},
            {"交易", "交易编号", "注册会费", NumberKind::Money, true},
            {"交易", "交易编号", "交纳会费", NumberKind::Money, true},
        };
        for (const auto &c : columns)
            QTest::addRow("%s.%s", c.table, c.column) << QString::fromUtf8(c.table) << QString::fromUtf8(c.key)
                                                      << QString::fromUtf8(c.column) << c.kind << c.nullable;
    }
    void numberRulesOfEveryColumn()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(NumberKind, kind);
        QFETCH(bool, nullable);
        TestShop shop;
        // Each row a key of its own; 会员类型 needs a name too.
        const bool named = table == u"会员类型"_qs;
        const QString statement = u"insert into "_qs + table + u" ("_qs + key + (named ? u", 会员类型"_qs : QString())
            + u", "_qs + column + u") values (?, "_qs + (named ? u"?, "_qs : QString()) + u"?)"_qs;
        int number = 0;
        const auto insert = [&](const QVariant &value) {
            ++number;
            shop.exec(statement, named ? QVariantList{number, QString::number(number), value}
                                       : QVariantList{number, value});
        };
        const double limit = kind == NumberKind::Money ? MoneyLimit() : double(CountLimit());
        const QVariantList kept = {0, limit, kind == NumberKind::Money ? QVariant(0.01) : QVariant(1)};
        for (const QVariant &value : kept)
            insert(value);
        QCOMPARE(shop.scalar(u"select count(*) from "_qs + table).toInt(), kept.size());

        QVariantList refused = {-1, kind == NumberKind::Money ? limit + 0.01 : limit + 1,
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                u"abc"_qs, u"1e999"_qs};
        if (kind == NumberKind::Count)
            refused.append(2.5);
        for (const QVariant &value : refused) {
            const auto error = ThrownDbError([&] { insert(value); });
            QVERIFY2(error, qPrintable(u"stored "_qs + value.toString()));
            QVERIFY2(error->description().startsWith(u"数据不符合表的规则："_qs + NumberRuleMessage(column, kind)),
                     qPrintable(error->description()));
        }
        QCOMPARE(shop.scalar(u"select count(*) from "_qs + table).toInt(), kept.size());
        try {
            insert(QVariant());
            QVERIFY(nullable);
        } catch (const DbError &error) {
            QVERIFY2(!nullable, qPrintable(error.description()));
        }
    }

    void suppliersMayRepeatANameInTheDatabase()
    {
        TestShop shop;
        shop.exec(QStringLiteral("insert into 供货商 values (1, '东方'), (2, '东方')"));
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 供货商")).toInt(), 2);
    }

    void numbersGivenAsTextAreStoredAsNumbers()
    {
        TestShop shop;
        shop.exec(QStringLiteral("insert into 会员类型 values ('1', 'VIP', '1.5', '10', '3')"));
        QCOMPARE(shop.rows(QStringLiteral("select typeof(编号), typeof(每日租金), typeof(可借数量) from 会员类型")),
                 QStringList{QStringLiteral("integer|real|integer")});
    }

    void returnThroughTheRentalViewReachesEveryTable()
    {
        TestShop shop;
        rentOne(shop);
        DataSource rental;
        rental.setConnectionString(GetConnectionString());
        rental.open(QStringLiteral("出租查询"), QStringLiteral("会员编号 like ?"), {QStringLiteral("%000001%")});
        QCOMPARE(rental.count(), 1);
        rental.setValue(QStringLiteral("归还日期"), QStringLiteral("2026-12-03"));
        rental.setValue(QStringLiteral("日期"), QStringLiteral("2026-12-03"));
        rental.setValue(QStringLiteral("备注"), QStringLiteral("归还"));
        rental.setValue(QStringLiteral("交纳租金"), 4.5);
        rental.setValue(QStringLiteral("交纳会费"), 0);
        rental.setValue(QStringLiteral("库存数量"), 5);
        rental.setValue(QStringLiteral("借阅数量"), 0);
        rental.setValue(QStringLiteral("帐户余额"), 15.5);
        rental.update();

        QCOMPARE(shop.rows(QStringLiteral("select 交易编号, 归还日期, 日期, 交纳租金, 交纳会费, 备注 from 交易")),
                 QStringList{u"JY00000001|2026-12-03|2026-12-03|4.5|0|归还"_qs});
        QCOMPARE(shop.scalar(QStringLiteral("select 库存数量 from 碟片")).toInt(), 5);
        QCOMPARE(shop.rows(QStringLiteral("select 借阅数量, 帐户余额 from 会员")), QStringList{u"0|15.5"_qs});

        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 出租查询")).toInt(), 0);
        QCOMPARE(shop.rows(QStringLiteral("select 交易编号, 会员姓名, 片名, 归还日期, 交纳租金 from 归还查询")),
                 QStringList{u"JY00000001|张三|英雄|2026-12-03|4.5"_qs});
        QCOMPARE(shop.rows(QStringLiteral("select 交易编号, 备注, 日期 from 收入查询")),
                 QStringList{u"JY00000001|归还|2026-12-03"_qs});
    }

    void rentCountThroughTheMemberView()
    {
        TestShop shop;
        rentOne(shop);
        DataSource members;
        members.setConnectionString(GetConnectionString());
        members.open(QStringLiteral("会员查询"), QStringLiteral("会员编号 like ?"), {QStringLiteral("%1%")});
        QCOMPARE(members.text(QStringLiteral("可借数量")), QStringLiteral("3"));
        QCOMPARE(members.text(QStringLiteral("每日租金")), QStringLiteral("1.5"));
        members.setValue(QStringLiteral("借阅数量"), 2);
        members.setValue(QStringLiteral("会员编号"), QStringLiteral("HY000001"));
        members.update();
        QCOMPARE(shop.scalar(QStringLiteral("select 借阅数量 from 会员")).toInt(), 2);
        QCOMPARE(shop.rows(QStringLiteral("select * from 会员类型")), QStringList{u"1|普通|1.5|10|3"_qs});
    }

    void rentalIsNeverIncome()
    {
        TestShop shop;
        rentOne(shop);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 收入查询")).toInt(), 0);
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 出租查询")).toInt(), 1);
    }

    void incomeIsSummedPerDay()
    {
        TestShop shop;
        shop.exec(QStringLiteral(
            "insert into 交易 (交易编号, 会员编号, 交纳租金, 注册会费, 交纳会费, 日期, 备注) values "
            "('JY00000001', 'HY000001', null, 50, null, '2026-12-05', '注册'),"
            "('JY00000002', 'HY000001', null, null, 30, '2026-12-05', '冲值'),"
            "('JY00000003', 'HY000001', 4.5, null, 2, '2026-12-05', '归还'),"
            "('JY00000004', 'HY000001', 1.5, null, 0, '2026-12-15', '归还')"));
        shop.exec(QStringLiteral("insert into 交易 (交易编号, 借出日期, 备注) values ('JY00000005', '2026-12-05', '租出')"));
        QCOMPARE(shop.rows(QStringLiteral("select * from 收入统计 where 日期 like ?"), {QStringLiteral("2026-12-%")}),
                 (QStringList{u"2026-12-05|4.5|50|32"_qs, u"2026-12-15|1.5|0|0"_qs}));
        // The zero-padded prefix finds the fifth; an unpadded one would not.
        QCOMPARE(shop.rows(QStringLiteral("select 日期 from 收入统计 where 日期 like ?"), {QStringLiteral("2026-12-05%")}),
                 QStringList{u"2026-12-05"_qs});
        QVERIFY(shop.rows(QStringLiteral("select 日期 from 收入统计 where 日期 like ?"), {QStringLiteral("2026-12-5%")}).isEmpty());
    }

    void fileIsMarkedAsOurs()
    {
        TestShop shop;
        QCOMPARE(shop.scalar(QStringLiteral("pragma application_id")).toInt(), DatabaseApplicationId);
        QCOMPARE(shop.scalar(QStringLiteral("pragma user_version")).toInt(), CurrentSchemaVersion());
        QCOMPARE(shop.scalar(QStringLiteral("pragma journal_mode")).toString(), QStringLiteral("delete"));
        QCOMPARE(CheckDatabaseFile(shop.databasePath()), QString());
    }

    void foreignFilesAreNotOurs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("foreign sqlite file") << "foreign";
        QTest::newRow("ours without a table") << "missing-table";
        QTest::newRow("no file") << "none";
    }
    void foreignFilesAreNotOurs()
    {
        QFETCH(QString, kind);
        TestShop shop;
        const QString path = shop.folder() + QStringLiteral("/其他.mdb");
        if (kind == QLatin1String("text") || kind == QLatin1String("empty")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("text"))
                file.write("这不是数据库\n");
        } else if (kind == QLatin1String("foreign")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            {
                DataSource other;
                other.setConnectionString(ConnectionStringFor(path));
                QSqlQuery(other.database()).exec(QStringLiteral("create table 会员 (x)"));
            }
        } else if (kind == QLatin1String("missing-table")) {
            QVERIFY(QFile::copy(shop.databasePath(), path));
            DataSource other;
            other.setConnectionString(ConnectionStringFor(path));
            QVERIFY(QSqlQuery(other.database()).exec(QStringLiteral("drop table 供货商")));
        }
        QVERIFY(!CheckDatabaseFile(path).isEmpty());
    }

    void makerRefusesAnExistingFile()
    {
        TestShop shop;
        QVERIFY_THROWS_EXCEPTION(DbError, CreateDatabaseFile(shop.databasePath(), u"x"_qs, u"y"_qs));
        QCOMPARE(shop.scalar(QStringLiteral("select count(*) from 管理员")).toInt(), 1);
    }
};

REGISTER_TEST(TestSchema)
#include "tst_schema.moc"
