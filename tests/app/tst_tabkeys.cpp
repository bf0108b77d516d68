/*
 * Checks keyboard use of the counter dialogs: where Tab takes the focus, how few keys reach a
 * delete, and whether a focused button looks it. The first two tests are table driven and share
 * one list of dialog factories, so a data row carries an index into that list and each run builds
 * its own dialog. Every test sets up a TestShop before it makes a window and reads the dialogs'
 * messages from it where they matter.
 */
#include "FrmChuZu.h"
#include "FrmDelDiepian.h"
#include "FrmDelHuiYuan.h"
#include "FrmGuiHuan.h"
#include "FrmHyChongZhi.h"
#include "FrmTjHuiyuan.h"

#include "drivers.h"
#include "testmain.h"
#include "testshop.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct CounterWindow
{
    const char *name;
    std::function<QDialog *()> make;
};

const std::vector<CounterWindow> &CounterWindows()
{
    // The order matters: theDeleteIsThreeKeysFromTheNumber_data picks 会员删除 and 音像删除 by their
    // positions 4 and 5, so an entry put in before them must move those numbers too.
    static const std::vector<CounterWindow> windows = {
        {"音像出租", [] { return new FrmChuZu; }},       {"音像归还", [] { return new FrmGuiHuan; }},
        {"会员冲值", [] { return new FrmHyChongZhi; }},  {"会员注册", [] { return new FrmTjHuiyuan; }},
        {"会员删除", [] { return new FrmDelHuiYuan; }},  {"音像删除", [] { return new FrmDelDiepian; }},
    };
    return windows;
}

}

class TestTabKeys : public QObject
{
    Q_OBJECT

private slots:
    // Tab goes round the window over the boxes that take typing and the buttons: never
    // into a read-only box, never from cell to cell of a grid.
    void tabPassesOverReadOnlyBoxesAndThroughGrids_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(CounterWindows().size()); ++i)
            QTest::newRow(CounterWindows()[size_t(i)].name) << i;
    }
    void tabPassesOverReadOnlyBoxesAndThroughGrids()
    {
        QFETCH(int, index);
        TestShop shop;
        shop.exec(u"insert into 会员类型 values (1, '普通', 1.5, 10, 3)"_s);
        // The factory returns a bare new, which the unique_ptr takes over; declared after shop,
        // the dialog is destroyed before it.
        const std::unique_ptr<QDialog> window(CounterWindows()[size_t(index)].make());
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QSet<QWidget *> reached;
        // A full round is not detected: Tab is pressed a fixed 40 times, so a window with fewer
        // stops is gone round more than once.
        for (int tab = 0; tab < 40; ++tab) {
            QWidget *from = QApplication::focusWidget();
            QVERIFY(from);
            PressKey(from, Qt::Key_Tab);
            QWidget *to = QApplication::focusWidget();
            const auto *box = qobject_cast<QLineEdit *>(to);
            QVERIFY2(!box || !box->isReadOnly(), qPrintable(to->objectName()));
            QVERIFY2(!qobject_cast<QTableView *>(from) || to != from, "Tab stayed in the grid");
            reached.insert(to);
        }
        // More than two stops rules out a focus that flips between two widgets, which the checks
        // in the loop would let pass.
        QVERIFY(reached.size() > 2);
        QVERIFY(shop.messages.isEmpty());
    }

    // From the number box to the question of 删除: Enter searches, Tab, Enter.
    void theDeleteIsThreeKeysFromTheNumber_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("question");
        QTest::newRow("会员删除") << 4 << u"你确定要删除此会员吗？"_s;
        QTest::newRow("音像删除") << 5 << u"你确定要删除此影碟吗"_s;
    }
    void theDeleteIsThreeKeysFromTheNumber()
    {
        QFETCH(int, index);
        QFETCH(QString, question);
        TestShop shop;
        shop.exec(u"insert into 会员 (会员编号, 会员姓名, 性别, 会员类型, 会员住址, 会员电话, 帐户余额, 借阅数量, 加入日期) values "
                  "('HY000001', '李娜', '女', '普通', '解放大道66号', '13800000003', 20, 0, '2024-01-01')"_s);
        shop.exec(u"insert into 碟片 (碟片编号, 片名, 拼音简码, 主演, 语言, 类别, 价格, 库存数量, 供货商, 入库日期) values "
                  "('DP000001', '星球大战', 'XQDZ', '马克', '国语', '科幻', 20, 1, '东方音像', '2024-01-01')"_s);
        const std::unique_ptr<QDialog> window(CounterWindows()[size_t(index)].make());
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // No box is named or given the focus here, so the number arrives only if the dialog opens
        // ready for it.
        TypeText(nullptr, u"000001"_s);
        PressKey(nullptr, Qt::Key_Return);
        PressKey(nullptr, Qt::Key_Tab);
        PressKey(nullptr, Qt::Key_Return);
        QCOMPARE(shop.messages.texts(), QStringList{question});
    }

    // The focused button looks focused also when the focus came by a click or by the
    // program, so the clerk sees what Enter presses.
    void theFocusedButtonIsMarked()
    {
        TestShop shop;
        FrmChuZu window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *button = Driver(window).find<QPushButton>("CmdClear");
        // Must be grabbed before the focus moves, or both pictures would be alike.
        const QImage plain = button->grab().toImage();
        button->setFocus(Qt::MouseFocusReason);
        QVERIFY(button->hasFocus());
        QVERIFY(button->grab().toImage() != plain);
    }
};

REGISTER_TEST(TestTabKeys)
#include "tst_tabkeys.moc"
