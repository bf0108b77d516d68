/*
 * Brings up questions that would delete, empty or overwrite something, answers 否, and checks that
 * the data is the same afterwards. A table describes each question, and one test runs through it
 * with a fresh shop per entry, where the messages are recorded and answered without a box on
 * screen. A second test puts up a real message box and presses Enter in it. Together they show
 * that a stray Enter in such a question leaves the data alone: the first that the question asks
 * for 否 as its default, the second that this default is what Enter presses.
 */
#include "FrmDelDiepian.h"
#include "FrmDelHuiYuan.h"
#include "FrmDelShuJu.h"
#include "FrmLxGuanli.h"
#include "FrmYgGuanLi.h"
#include "FrmYyGuanli.h"

#include "drivers.h"
#include "filedialog.h"
#include "printing.h"
#include "testmain.h"
#include "testshop.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A question whose 是 deletes, empties or replaces something: how to bring it up, its
// text, and what must stay as it was after the answer 否.
struct Question
{
    const char *name;
    std::function<void(const TestShop &)> ask;
    // May hold %1, which the test replaces by the path of the kept file.
    QString text;
    QString kept; // a statement whose rows must not change; empty: a file's bytes
};

// The file that both the export and the PDF entry try to overwrite.
const QString Kept = u"kept.mdb"_s;

// Shows a window, runs the steps in it and destroys it on return. A failing QVERIFY leaves just
// this helper, so the steps are skipped and the failure stays recorded.
template <class Window>
void OnWindow(const std::function<void(const Driver &)> &steps)
{
    const auto window = std::make_unique<Window>();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    steps(Driver(*window));
}

// Joined with a forward slash; the test turns it into native separators before comparing it with
// the question's text.
QString KeptFile(const TestShop &shop)
{
    return shop.folder() + u'/' + Kept;
}

// Built on the first call and kept for the whole run, so references to its entries stay valid. The
// test rows carry an index into it.
const std::vector<Question> &Questions()
{
    static const std::vector<Question> questions = {
        {"数据清空",
         [](const TestShop &) {
             OnWindow<FrmDelShuJu>([](const Driver &clerk) {
                 // Check1 ticks the table 会员, which the question then names.
                 clerk.click("Check1");
                 clerk.click("Command1");
             });
         },
         u"你确定要清空这些表吗？此操作将不可恢复，执行前清先备份数据！\r\n要清空的表：会员"_s, u"select * from 会员"_s},
        {"删除会员",
         [](const TestShop &) {
             OnWindow<FrmDelHuiYuan>([](const Driver &clerk) {
                 // The member has to be found before it can be deleted; the digits stand for
                 // HY000001.
                 clerk.type("TxtKeyWords", u"000001"_s);
                 clerk.click("CmdSouSuo");
                 clerk.click("CmdDel");
             });
         },
         u"你确定要删除此会员吗？"_s, u"select * from 会员"_s},
        {"音像删除",
         [](const TestShop &) {
             OnWindow<FrmDelDiepian>([](const Driver &clerk) {
                 clerk.type("TxtKeyWords", u"000001"_s);
                 clerk.click("CmdSouSuo");
                 clerk.click("CmdDel");
             });
         },
         u"你确定要删除此影碟吗"_s, u"select * from 碟片"_s},
        {"员工管理: 删除",
         [](const TestShop &) { OnWindow<FrmYgGuanLi>([](const Driver &clerk) { clerk.click("CmdDel"); }); },
         u"你确定要删除吗？"_s, u"select * from 管理员"_s},
        {"会员类型: 删除",
         [](const TestShop &) { OnWindow<FrmLxGuanli>([](const Driver &clerk) { clerk.click("CmdDel"); }); },
         u"你确定要删除吗？"_s, u"select * from 会员类型"_s},
        {"语言管理: 删除",
         [](const TestShop &) { OnWindow<FrmYyGuanli>([](const Driver &clerk) { clerk.click("CmdDel"); }); },
         u"你确定要删除吗？"_s, u"select * from 语言"_s},
        {"an export over a file",
         [](const TestShop &shop) {
             // Sets the name the file dialog will return, so no dialog has to be worked by hand.
             FileDialog::setNextFileName(KeptFile(shop));
             // After 否 the export gets an empty name, as if no file had been chosen.
             QCOMPARE(FileDialog::getSaveFileNameAskingToReplace(nullptr, u"导出"_s, shop.folder(), u"(*.mdb)"_s),
                      QString());
         },
         u"“%1”已存在。\n要替换它吗？"_s, QString()},
        {"a PDF over a file",
         [](const TestShop &shop) {
             FileDialog::setNextFileName(KeptFile(shop));
             // The writer passed in would report success, so a false result has to come from the
             // refused question.
             QVERIFY(!SaveAsPdf(nullptr, u"条码"_s, [](QPagedPaintDevice &, QString *) { return true; }));
         },
         u"文件已存在，是否替换？\r\n%1"_s, QString()},
    };
    return questions;
}

}

class TestDefaultNo : public QObject
{
    Q_OBJECT

private slots:
    void theQuestionAnswersNoOnEnter_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(Questions().size()); ++i)
            QTest::newRow(Questions()[size_t(i)].name) << i;
    }
    void theQuestionAnswersNoOnEnter()
    {
        QFETCH(int, index);
        const Question &q = Questions()[size_t(index)];
        TestShop shop;
        // One row in each table that the entries delete from or empty. 管理员 gets none, since the
        // shop already comes with an administrator.
        shop.exec(u"insert into 会员类型 values (1, '普通', 1.5, 10, 3)"_s);
        shop.exec(u"insert into 语言 values (1, '国语')"_s);
        shop.exec(u"insert into 会员 (会员编号, 会员姓名, 性别, 会员类型, 会员住址, 会员电话, 帐户余额, 借阅数量, 加入日期) values "
                  "('HY000001', '李娜', '女', '普通', '解放大道66号', '13800000003', 20, 0, '2024-01-01')"_s);
        shop.exec(u"insert into 碟片 (碟片编号, 片名, 拼音简码, 主演, 语言, 类别, 价格, 库存数量, 供货商, 入库日期) values "
                  "('DP000001', '星球大战', 'XQDZ', '马克', '国语', '科幻', 20, 1, '东方音像', '2024-01-01')"_s);
        // Written for each entry, though just the two file entries read it back.
        QFile file(KeptFile(shop));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.close();
        // Taken before the question, to be compared with the same statement's rows after it.
        const QStringList before = q.kept.isEmpty() ? QStringList() : shop.rows(q.kept);

        // The answer must be set first, because the question comes up and is answered inside ask.
        shop.messages.answer(MessageBox::Answer::No);
        q.ask(shop);
        // Exactly one: after 否 no report of a deletion may follow.
        QCOMPARE(shop.messages.count(), 1);
        const QString path = QDir::toNativeSeparators(KeptFile(shop));
        // arg() is used where there is a %1 to fill; on a text without one Qt would print a
        // warning.
        QCOMPARE(shop.messages.last().text, q.text.contains(u"%1"_s) ? q.text.arg(path) : q.text);
        QCOMPARE(shop.messages.last().buttons, MessageBox::Buttons::YesNoDefaultNo);
        // An entry without a statement is about the file, whose bytes must still be those written
        // above.
        if (q.kept.isEmpty()) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("kept"));
        } else {
            QCOMPARE(shop.rows(q.kept), before);
        }
    }

    // On screen: Enter answers 否 in such a question, 是 in any other.
    void enterPressesTheDefaultAnswer_data()
    {
        QTest::addColumn<MessageBox::Buttons>("buttons");
        QTest::addColumn<MessageBox::Answer>("answer");
        QTest::newRow("delete, empty, replace") << MessageBox::Buttons::YesNoDefaultNo << MessageBox::Answer::No;
        QTest::newRow("any other question") << MessageBox::Buttons::YesNo << MessageBox::Answer::Yes;
    }
    void enterPressesTheDefaultAnswer()
    {
        QFETCH(MessageBox::Buttons, buttons);
        QFETCH(MessageBox::Answer, answer);
        bool pressed = false;
        // question() blocks in its own event loop, so the key press is queued beforehand and runs
        // once the box is up.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Enter goes to the button that has the focus, or to the box itself if none has.
            PressKey(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            pressed = true;
        });
        QCOMPARE(MessageBox::question(nullptr, u"测试"_s, u"要删除吗？"_s, buttons), answer);
        // Shows that the answer came from the key press and not from the box ending in some other
        // way.
        QVERIFY(pressed);
    }
};

REGISTER_TEST(TestDefaultNo)
#include "tst_defaultno.moc"
