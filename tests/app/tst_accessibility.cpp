/*
 * Checks what a screen reader or a keyboard user gets from the windows: the status bar's panels,
 * the tie between labels and fields, and the cells of the staff grid. The first and last tests
 * read the tree from QAccessible::queryAccessibleInterface, while the label test sends real key
 * presses. A table of windows feeds the label test one row at a time. The tests make a TestShop
 * before any window, so the windows are destroyed first.
 */
#include "FrmCdXiaoPiao.h"
#include "FrmDySheZhi.h"
#include "FrmShuJuJianCha.h"
#include "FrmShuJuKuSheZhi.h"
#include "FrmYgGuanLi.h"
#include "FrmYqSheZhi.h"
#include "MDIMain.h"

#include "drivers.h"
#include "passwords.h"
#include "session.h"
#include "testmain.h"
#include "testshop.h"

#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <optional>
#include <vector>
#include <memory>

namespace {

// Every interface under `root`, depth first, as an accessibility client walks them.
QList<QAccessibleInterface *> Descendants(QAccessibleInterface *root)
{
    // Each child goes in before its own descendants. The root itself is left out and must not be
    // null. The interfaces belong to Qt, so callers must not delete them.
    QList<QAccessibleInterface *> found;
    for (int i = 0; i < root->childCount(); ++i) {
        // child() may give null for an index, and the recursion would dereference it.
        if (QAccessibleInterface *child = root->child(i)) {
            found.append(child);
            found += Descendants(child);
        }
    }
    return found;
}

// The letter of an access key, "(&D)" in "逾期天数(&D)："; none where the text has none.
std::optional<Qt::Key> AccessKey(const QString &text)
{
    // Only the first ampersand counts. In "&&", which shows a literal ampersand, the next
    // character is no letter, so the result is none.
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    if (at < 0 || at + 1 >= text.size() || !text.at(at + 1).isLetter())
        return std::nullopt;
    // Qt numbers Key_A to Key_Z in a row, as the letters are. For "(&D)", 'D' - 'A' is 3 and Key_A
    // + 3 is Key_D. This holds for Latin letters only.
    return Qt::Key(Qt::Key_A + (text.at(at + 1).toUpper().unicode() - 'A'));
}

// A window and its labels, each with the field it names.
struct LabelledWindow
{
    const char *name;
    // Gives a new window that the caller owns.
    std::function<QDialog *()> make;
    // Object names in pairs, the label first and then its field.
    QList<std::pair<const char *, const char *>> labels;
};

// Built on the first call and kept, so an index into it means the same window in the data function
// and in the test.
const std::vector<LabelledWindow> &LabelledWindows()
{
    static const std::vector<LabelledWindow> windows = {
        {"overdue days", [] { return new FrmYqSheZhi; }, {{"Label1", "TxtTianShu"}}},
        {"print settings", [] { return new FrmDySheZhi; },
         {{"Label1", "TxtDianMing"}, {"Label2", "TxtDiZhi"}, {"Label3", "ComboZhiZhang"}, {"Label4", "ComboDaYinJi"},
          {"Label5", "TxtLieShu"}, {"Label6", "TxtHangShu"}}},
        {"reprint slip", [] { return new FrmCdXiaoPiao; }, {{"Label1", "TxtJyBianHao"}}},
        {"data check", [] { return new FrmShuJuJianCha; }, {{"LabReport", "TxtReport"}}},
        {"database settings", [] {
             // Runs when make() is called, not when the table is built, so the role is in place
             // just before the constructor.
             CurrentRole = RoleAdministrator;
             return new FrmShuJuKuSheZhi;
         }, {{"LabXinShuJuKu", "TxtXinShuJuKu"}}},
    };
    return windows;
}

}

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void statusPanelsReadAsWhatTheyShow()
    {
        TestShop shop;
        MDIMain main;
        main.ApplyRole(RoleAdministrator);

        // Keyed by description, with the name as the value. Two panels with the same description
        // would merge into one entry and make the count below fall short.
        QHash<QString, QString> read;
        for (QAccessibleInterface *item : Descendants(QAccessible::queryAccessibleInterface(&main))) {
            // The role is tested first, so items of other roles, which may have no QObject, are
            // never asked for a parent.
            if (item->role() == QAccessible::StaticText && item->object()->parent() == main.statusBar())
                read.insert(item->text(QAccessible::Description), item->text(QAccessible::Name));
        }
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(read.value(QStringLiteral("登录身份")), QStringLiteral("管理员登陆"));
        QCOMPARE(read.value(QStringLiteral("快捷键")), QStringLiteral("F3-出租 F4-归还 F6-会员注册 F7-新增碟片"));
        QCOMPARE(read.value(QStringLiteral("日期")), today);
        // Compared with the panel's own text and not with the clock, which may have moved on since
        // the panel was filled.
        QCOMPARE(read.value(QStringLiteral("时间")), main.Panel(7)->text());
        // Four panels are compared by value and three by presence, so a total of 7 leaves no room
        // for an unexpected one.
        QCOMPARE(read.size(), 7);
        for (const QString &panel : {QStringLiteral("当前窗口"), QStringLiteral("大写锁定"), QStringLiteral("数字锁定")})
            QVERIFY2(read.contains(panel), qPrintable(panel));
    }

    // Each label of a field names that field to a screen reader and takes its access key
    // there; a label with an access key and no field would leave the key dead.
    void labelsNameTheirFields_data()
    {
        QTest::addColumn<int>("index");
        // Only the index goes through the data table; the test looks the window up again by it.
        for (int i = 0; i < int(LabelledWindows().size()); ++i)
            QTest::newRow(LabelledWindows()[size_t(i)].name) << i;
    }
    void labelsNameTheirFields()
    {
        QFETCH(int, index);
        const LabelledWindow &c = LabelledWindows()[size_t(index)];
        TestShop shop;
        // Ownership starts here, so a failed check, which returns early, still deletes the window.
        const std::unique_ptr<QDialog> window(c.make());
        window->show();
        // QApplication::focusWidget() gives null while no window of the program is active, so the
        // focus checks below need this wait.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        Driver clerk(*window);
        for (const auto &[label, box] : c.labels) {
            // From a button, so that only the access key can bring the focus to the field.
            window->findChild<QPushButton *>()->setFocus();
            const QLabel *name = clerk.find<QLabel>(label);
            QCOMPARE(name->buddy(), clerk.find<QWidget>(box));
            const std::optional<Qt::Key> key = AccessKey(name->text());
            // Must come before *key, since reading an empty optional is undefined.
            QVERIFY2(key, qPrintable(name->text()));
            PressKey(window.get(), *key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), name->buddy());
        }
        // Goes over all labels of the window, including those the table doesn't list.
        for (const QLabel *other : window->findChildren<QLabel *>()) {
            if (AccessKey(other->text()))
                QVERIFY2(other->buddy(), qPrintable(other->objectName()));
        }
    }

    void theStaffGridHoldsNoPassword()
    {
        TestShop shop;
        const QString insert = QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values (?, ?, ?)");
        shop.exec(insert, {QStringLiteral("zhang"), HashPassword(QStringLiteral("zhang-pw")), RoleStaff});
        // A clear-text password from an older database is no less secret.
        shop.exec(insert, {QStringLiteral("li"), QStringLiteral("li-pw"), RoleAdministrator});
        // Read back after the inserts, so the list holds the values as stored: the hash for zhang
        // and the clear text for li.
        const QStringList passwords = shop.rows(QStringLiteral("select 管理密码 from 管理员"));
        FrmYgGuanLi window;
        window.show();
        Driver clerk(window);
        auto *grid = clerk.find<QTableView>("DataGrid1");

        // A failed check in here returns from the lambda only. The failure is recorded, but the
        // test function goes on.
        const auto readGrid = [&] {
            QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
            QVERIFY(table);
            QCOMPARE(table->columnCount(), 3);
            for (int column = 0; column < table->columnCount(); ++column) {
                // Child 0 is the corner between the headers, so the heading of column 0 is child
                // 1.
                const QString heading = QAccessible::queryAccessibleInterface(grid)
                                            ->child(column + 1)
                                            ->text(QAccessible::Name);
                QVERIFY2(heading != QStringLiteral("管理密码"), qPrintable(heading));
                for (int row = 0; row < table->rowCount(); ++row) {
                    const QString cell = table->cellAt(row, column)->text(QAccessible::Name);
                    QVERIFY2(!passwords.contains(cell), qPrintable(cell));
                    // The comparison above finds only a cell equal to a stored value; this one
                    // also finds a hash inside a longer text.
                    QVERIFY2(!cell.contains(QStringLiteral("$argon2")), qPrintable(cell));
                }
            }
        };
        readGrid();
        // The two accounts inserted above and one more. Without this count an empty grid would
        // pass, as readGrid would have no cell to look at.
        QCOMPARE(QAccessible::queryAccessibleInterface(grid)->tableInterface()->rowCount(), 3);
        clerk.click("CmdSouSuo");
        clerk.retype("TxtZhangHao", QStringLiteral("li"));
        clerk.click("CmdSave");
        QVERIFY(shop.messages.isEmpty());
        // Read again because the search changes what the grid shows, and its result must keep the
        // passwords out too.
        readGrid();
        QCOMPARE(QAccessible::queryAccessibleInterface(grid)->tableInterface()->rowCount(), 1);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code would be missing at link time.
REGISTER_TEST(TestAccessibility)
#include "tst_accessibility.moc"
