#include "FrmShuJuJianCha.h"
#include "drivers.h"
#include "testmain.h"
#include "testshop.h"

#include <QLabel>
#include <QPlainTextEdit>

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
};

REGISTER_TEST(TestShuJuJianCha)
#include "tst_shujujiancha.moc"
