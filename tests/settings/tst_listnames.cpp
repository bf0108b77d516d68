/*
 * Runs the same adding and renaming cases against four name-list dialogs, to check that blanks
 * around a name are dropped before it is stored and ignored when names are compared. lists()
 * describes each dialog by its table, messages and behaviour after a duplicate, and the data
 * function crosses these with the cases. Each row fills a fresh TestShop, opens the dialog, saves
 * one name, then compares the stored rows, the message and the save button with the expected
 * Outcome.
 */
#include "FrmGhsGuanLi.h"
#include "FrmLbGuanLi.h"
#include "FrmLxGuanli.h"
#include "FrmYyGuanli.h"
#include "appinfo.h"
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

// The names of the four list editors: what each stores and says.
struct NamedList
{
    const char *name;
    // A factory rather than a dialog, as each test row needs a new window made after its own
    // TestShop has been filled.
    std::function<std::unique_ptr<QDialog>()> make;
    QString table;
    QString column;
    QString emptyName;
    QString exists;
    QString added;
    QString updated;
    // True when the save button stays enabled after a refused duplicate; false when the dialog has
    // left entry mode.
    bool addKeepsEntryAfterDuplicate;
    bool editKeepsEntryAfterDuplicate;
    // The member types carry three numbers besides the name.
    bool numbers;
};

// Built on the first call and kept unchanged, so an index taken in the data function means the
// same dialog in the test function.
const std::vector<NamedList> &lists()
{
    static const std::vector<NamedList> all = {
        {"member types", [] { return std::unique_ptr<QDialog>(new FrmLxGuanli); }, u"会员类型"_s, u"会员类型"_s,
         u"请输入会员类型"_s, u"该会员类型已存在！"_s, u"会员类型已添加！"_s, u"该会员类型已更新！"_s, true, false, true},
        {"categories", [] { return std::unique_ptr<QDialog>(new FrmLbGuanLi); }, u"类别"_s, u"类别"_s,
         u"请输入类别"_s, u"该类别已存在！"_s, u"碟片类别添加成功！"_s, u"类别更新成功！"_s, false, false, false},
        {"languages", [] { return std::unique_ptr<QDialog>(new FrmYyGuanli); }, u"语言"_s, u"语言"_s,
         u"请输入语言"_s, u"该语言已存在！"_s, u"该语言已添加成功！"_s, u"该语言已更新成功！"_s, false, false, false},
        {"suppliers", [] { return std::unique_ptr<QDialog>(new FrmGhsGuanLi); }, u"供货商"_s, u"供货商"_s,
         u"请输入供货商"_s, u"该供货商已存在！"_s, u"碟片供货商添加成功！"_s, u"供货商更新成功！"_s, true, true, false},
    };
    return all;
}

template <typename T>
T *child(QWidget &window, const char *name)
{
    return Driver(window).find<T>(name);
}

void click(QWidget &window, const char *name)
{
    Driver(window).click(name);
}

// Replaces the box's text as the clerk does: select it all, delete, then type (an
// input method commits what is not on the keyboard).
void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    PressKey(box, Qt::Key_A, Qt::ControlModifier);
    PressKey(box, Qt::Key_Delete);
    TypeText(box, text);
}

enum class Outcome { Stored, Empty, Duplicate };

}

// Lets a QVariant, and so a test data column, carry an Outcome. The macro has to stand outside any
// namespace, so it follows the anonymous one.
Q_DECLARE_METATYPE(Outcome)

class TestListNames : public QObject
{
    Q_OBJECT

    static void addRow(TestShop &shop, const NamedList &list, int number, const QString &name)
    {
        // The member types table takes five values. The fixed 1, 10 and 3 are ones the dialog
        // accepts, so a rename is not stopped by them.
        if (list.numbers)
            shop.exec(u"insert into 会员类型 values (?, ?, 1, 10, 3)"_s, {number, name});
        else
            shop.exec(u"insert into "_s + list.table + u" values (?, ?)"_s, {number, name});
    }

    // Reads number and name only, so one format such as 2|Beta serves the four tables. Sorting by
    // rowid puts a newly added row last, which the expected lists rely on.
    static QStringList stored(TestShop &shop, const NamedList &list)
    {
        return shop.rows(u"select 编号, "_s + list.column + u" from "_s + list.table + u" order by rowid"_s);
    }

private slots:
    // Rows 1 Alpha, 2 Beta, 5 Gamma and 7 " Delta ", the last stored with blanks by an
    // earlier version.
    void namesAreStoredWithoutBlanksAndComparedWithout_data()
    {
        QTest::addColumn<int>("list");
        // A zero-based grid row and not the stored number: 3 is the row with number 7.
        QTest::addColumn<int>("editedRow"); // -1: add
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("storedName");
        const struct
        {
            const char *name;
            int editedRow;
            const char *typed;
            Outcome outcome;
            const char *storedName;
        } cases[] = {
            {"add with blanks", -1, " Omega ", Outcome::Stored, "Omega"},
            {"add with a full-width blank", -1, "Omega\u3000", Outcome::Stored, "Omega"},
            {"add only blanks", -1, "   ", Outcome::Empty, ""},
            {"add only a full-width blank", -1, "\u3000", Outcome::Empty, ""},
            {"add a name with blanks", -1, " Beta", Outcome::Duplicate, ""},
            {"add a name with a full-width blank", -1, "Beta\u3000", Outcome::Duplicate, ""},
            {"add a name stored with blanks", -1, "Delta", Outcome::Duplicate, ""},
            {"rename with blanks", 0, " Omega ", Outcome::Stored, "Omega"},
            {"rename to only blanks", 0, "  ", Outcome::Empty, ""},
            {"rename to another with blanks", 0, " Gamma ", Outcome::Duplicate, ""},
            {"rename to another stored with blanks", 0, "Delta", Outcome::Duplicate, ""},
            {"rename to the own name with blanks", 1, " Beta ", Outcome::Stored, "Beta"},
            {"rename the row stored with blanks", 3, "Delta", Outcome::Stored, "Delta"},
        };
        // Four dialogs times thirteen cases give 52 rows; the dialog's name in front keeps the row
        // names distinct.
        for (int i = 0; i < int(lists().size()); ++i) {
            for (const auto &c : cases)
                QTest::addRow("%s, %s", lists()[size_t(i)].name, c.name)
                    << i << c.editedRow << QString::fromUtf8(c.typed) << c.outcome << QString::fromUtf8(c.storedName);
        }
    }
    void namesAreStoredWithoutBlanksAndComparedWithout()
    {
        QFETCH(int, list);
        QFETCH(int, editedRow);
        QFETCH(QString, typed);
        QFETCH(Outcome, outcome);
        QFETCH(QString, storedName);
        const NamedList &l = lists().at(size_t(list));
        // Declared before the dialog, so it is destroyed after it.
        TestShop shop;
        const QList<std::pair<int, QString>> rows = {{1, u"Alpha"_s}, {2, u"Beta"_s}, {5, u"Gamma"_s}, {7, u" Delta "_s}};
        for (const auto &[number, name] : rows)
            addRow(shop, l, number, name);
        // Read back from the table, so " Delta " is expected to keep its blanks unless that row is
        // the one renamed.
        const QStringList before = stored(shop, l);

        std::unique_ptr<QDialog> w = l.make();
        w->show();
        const bool adding = editedRow < 0;
        if (adding) {
            click(*w, "CmdTianJia");
            // Member types are also checked for rent, fee and limit, and empty boxes would bring
            // up a different message. When renaming, the selected row has already filled them.
            if (l.numbers) {
                type(child<QLineEdit>(*w, "Text3"), u"1"_s);
                type(child<QLineEdit>(*w, "Text4"), u"10"_s);
                type(child<QLineEdit>(*w, "Text5"), u"3"_s);
            }
        } else {
            child<QTableView>(*w, "DataGrid1")->selectRow(editedRow);
            click(*w, "CmdBianJi");
        }
        type(child<QLineEdit>(*w, "Text2"), typed);
        click(*w, "CmdSave");

        const bool entry = child<QPushButton>(*w, "CmdSave")->isEnabled();
        switch (outcome) {
        case Outcome::Stored: {
            QCOMPARE(shop.messages.texts(), QStringList{adding ? l.added : l.updated});
            // An added name gets 8, one more than the last number 7. A renamed row keeps its
            // number, so editing row 3 gives 7|Delta.
            QStringList expected = before;
            if (adding)
                expected.append(u"8|"_s + storedName);
            else
                expected[editedRow] = QString::number(rows.at(editedRow).first) + u"|"_s + storedName;
            QCOMPARE(stored(shop, l), expected);
            QVERIFY(!entry);
            break;
        }
        case Outcome::Empty:
            QCOMPARE(shop.messages.texts(), QStringList{l.emptyName});
            QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
            QCOMPARE(shop.messages.last().title, ApplicationTitle());
            QCOMPARE(stored(shop, l), before);
            QVERIFY(entry);
            break;
        case Outcome::Duplicate: {
            QCOMPARE(shop.messages.texts(), QStringList{l.exists});
            QCOMPARE(stored(shop, l), before);
            // A duplicate rename of a category ends the entry and shows the Information icon,
            // while one of a supplier keeps the entry and shows a Warning.
            const bool keeps = adding ? l.addKeepsEntryAfterDuplicate : l.editKeepsEntryAfterDuplicate;
            // A rename the database would refuse is told as the database's refusal is.
            const bool asRefused = !adding && !keeps;
            QCOMPARE(shop.messages.last().icon, asRefused ? MessageBox::Icon::Information : MessageBox::Icon::Warning);
            QCOMPARE(shop.messages.last().title, asRefused ? u"输入错误"_s : ApplicationTitle());
            QCOMPARE(entry, keeps);
            break;
        }
        }
        QVERIFY(w->isVisible());
    }
};

// The .moc include below is needed because a class with Q_OBJECT is declared in this source file.
REGISTER_TEST(TestListNames)
#include "tst_listnames.moc"
