#include "FrmShuJuJianCha.h"
#include "drivers.h"
#include "enginescript.h"
#include "testmain.h"
#include "testshop.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTimer>

class TestShuJuJianCha : public QObject
{
    Q_OBJECT

private slots:
    // The window reports on open, and again on a click after the rows changed.
    void reportsTheBooksAndChecksAgain()
    {
        TestShop shop(TestShop::Data::Demo);
        FrmShuJuJianCha w;
        w.show();
        Driver driver(w);
        QCOMPARE(driver.find<QLabel>("LabResult")->text(), QStringLiteral("数据检查：帐目相符。"));
        const QString balanced = driver.find<QPlainTextEdit>("TxtReport")->toPlainText();
        QVERIFY2(balanced.contains(QStringLiteral("检查了会员 ")), qPrintable(balanced));

        const QString member = shop.scalar(QStringLiteral("select 会员编号 from 会员 order by rowid limit 1")).toString();
        shop.exec(QStringLiteral("update 会员 set 借阅数量 = 借阅数量 + 1 where 会员编号 = ?"), {member});
        driver.click("CmdJianCha");
        QCOMPARE(driver.find<QLabel>("LabResult")->text(), QStringLiteral("数据检查：帐目不符，共 1 处。"));
        const QString report = driver.find<QPlainTextEdit>("TxtReport")->toPlainText();
        QVERIFY2(report.contains(QStringLiteral("会员 ") + member), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("借阅数量为 ")), qPrintable(report));
        QVERIFY(shop.messages.shown().isEmpty());

        driver.press("TxtReport", Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // The quick check of the file at first; the full one, which also matches the
    // indexes against their tables, when chosen.
    void theFullCheckIsAChoice()
    {
        TestShop shop(TestShop::Data::Demo);
        RunEngineScript(shop.databasePath(), "pragma writable_schema = on; update sqlite_master set sql = "
                                             "replace(sql, '(碟片编号)', '(会员编号)') where name = '交易_碟片编号';");
        FrmShuJuJianCha w;
        w.show();
        Driver driver(w);
        QVERIFY(!driver.find<QCheckBox>("ChkWanZheng")->isChecked());
        QCOMPARE(driver.find<QCheckBox>("ChkWanZheng")->text(), QStringLiteral("完整检查"));
        QVERIFY(!driver.find<QLabel>("LabResult")->text().contains(QStringLiteral("损坏")));

        driver.click("ChkWanZheng");
        driver.click("CmdJianCha");
        QCOMPARE(driver.find<QLabel>("LabResult")->text(), QStringLiteral("数据检查：数据库文件已损坏，其余检查没有进行。"));
        const QString report = driver.find<QPlainTextEdit>("TxtReport")->toPlainText();
        QVERIFY2(report.contains(QStringLiteral("index 交易_碟片编号")), qPrintable(report));
        QVERIFY(shop.messages.shown().isEmpty());
    }

    // 取消 under the progress bar stops the check; the window says so and shows no
    // report of a check it did not finish.
    void cancellingStopsTheCheck()
    {
        TestShop shop(TestShop::Data::Demo);
        shop.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                                 "insert into 交易 (交易编号, 会员编号, 交纳会费, 日期, 备注) "
                                 "select %1, null, null, '2024-01-16', '退款' from n")
                      .arg(NumberedText(QStringLiteral("JY9"), QStringLiteral("i"), 7)));
        FrmShuJuJianCha w;
        w.show();
        Driver driver(w);
        QVERIFY(!driver.find<QPlainTextEdit>("TxtReport")->toPlainText().isEmpty());
        bool seen = false;
        QTimer cancel;
        connect(&cancel, &QTimer::timeout, &w, [&] {
            if (auto *progress = w.findChild<QProgressDialog *>(QStringLiteral("CheckProgress"))) {
                seen = progress->isVisible() && progress->labelText().startsWith(QStringLiteral("正在"));
                progress->cancel();
            }
        });
        cancel.start(0);
        driver.click("CmdJianCha");
        cancel.stop();
        QVERIFY(seen);
        QCOMPARE(driver.find<QLabel>("LabResult")->text(), QStringLiteral("数据检查已取消，没有检查完。"));
        QVERIFY(driver.find<QPlainTextEdit>("TxtReport")->toPlainText().isEmpty());
        QVERIFY(shop.messages.shown().isEmpty());
        // A check to its end again.
        driver.click("CmdJianCha");
        QCOMPARE(driver.find<QLabel>("LabResult")->text(), QStringLiteral("数据检查：帐目不符，共 20000 处。"));
    }
};

REGISTER_TEST(TestShuJuJianCha)
#include "tst_shujujiancha.moc"
