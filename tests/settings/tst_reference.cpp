/*
 * Drives three list editor dialogs through shared data-driven cases and checks what the user sees
 * against what reaches the database. A table of Editor entries holds the expected texts and the
 * few behaviours that differ; a case gets an index into it, fills a TestShop, opens the dialog,
 * works it by widget name, then compares the boxes, the enabled controls, the messages and the
 * stored rows. The shop is created before the window in every case, so the window is also
 * destroyed first. Two cases fix their editor by index instead of running over the table.
 */
#include "FrmGhsGuanLi.h"
#include "FrmLbGuanLi.h"
#include "FrmYyGuanli.h"
#include "appinfo.h"
#include "drivers.h"
#include "forms.h"
#include "otherprogram.h"
#include "testmain.h"
#include "testshop.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What each list editor must show and do; the shared cases run against all three.
struct Editor
{
    // Labels the test rows in the output; it is not compared with anything in the dialog.
    const char *name;
    // A factory rather than a dialog, because a case must build its own window after its shop has
    // been filled.
    std::function<std::unique_ptr<QDialog>()> make;
    // Also the name of the column that holds the entry's name, as stored() relies on. It is joined
    // into the SQL unquoted, so it must be a plain identifier.
    QString table;
    QString caption;
    QString nameLabel;
    QString chooseFirst;
    QString emptyName;
    QString updated;
    QString added;
    QString exists;
    // Shown when the user tries to close the window, or to cancel the entry, while the table is
    // empty.
    QString atLeastOne;
    // True if a refused duplicate leaves the typed entry open for correction; false if the editor
    // drops it and returns to the first row of the list.
    bool keepsEntryAfterDuplicate;
    // True if the row after a deleted one becomes current; false if no row is current and the
    // boxes keep the deleted values.
    bool deleteMovesToNext;
};

// The list is built on the first call and never changes, so a case can hold a reference to an
// entry for as long as it runs.
const std::vector<Editor> &editors()
{
    // The order matters: aSaveWaitsForAnotherProgram takes index 1 and the supplier case takes
    // index 2. The two flags that end an entry are keepsEntryAfterDuplicate and then
    // deleteMovesToNext, so "true, false" for the suppliers means the entry stays open and a
    // delete leaves nothing current.
    static const std::vector<Editor> list = {
        {"categories", [] { return std::unique_ptr<QDialog>(new FrmLbGuanLi); }, u"类别"_s, u"音像类别管理"_s,
         u"类别："_s, u"请选择你要编辑的类别"_s, u"请输入类别"_s, u"类别更新成功！"_s, u"碟片类别添加成功！"_s,
         u"该类别已存在！"_s, u"请至少设置一种类型"_s, false, false},
        {"languages", [] { return std::unique_ptr<QDialog>(new FrmYyGuanli); }, u"语言"_s, u"语言类别管理"_s,
         u"类别："_s, u"请选择你要编辑的类别"_s, u"请输入语言"_s, u"该语言已更新成功！"_s, u"该语言已添加成功！"_s,
         u"该语言已存在！"_s, u"请至少设置一种语言"_s, false, true},
        {"suppliers", [] { return std::unique_ptr<QDialog>(new FrmGhsGuanLi); }, u"供货商"_s, u"供货商管理"_s,
         u"供货商："_s, u"请选择你要编辑的供货商"_s, u"请输入供货商"_s, u"供货商更新成功！"_s,
         u"碟片供货商添加成功！"_s, u"该供货商已存在！"_s, u"请至少设置一个供货商"_s, true, false},
    };
    return list;
}

// The test data carries an index, not the Editor itself. The column name must match the QFETCH in
// TestReferenceLists::editor().
void addEditorColumn()
{
    QTest::addColumn<int>("editor");
}

// Gives one row per editor, for cases that need no other data. Cases with further columns call
// addEditorColumn() and write their own loop, since QTest wants the columns declared before the
// first row is added.
void addEditorRows()
{
    addEditorColumn();
    for (int i = 0; i < int(editors().size()); ++i)
        QTest::newRow(editors()[size_t(i)].name) << i;
}

// The Driver is a temporary for this one lookup; the widget belongs to the window and must not be
// used after the window is gone.
template <typename T>
T *child(QWidget &window, const char *name)
{
    return Driver(window).find<T>(name);
}

QLineEdit *box(QWidget &window, const char *name)
{
    return child<QLineEdit>(window, name);
}

QTableView *grid(QWidget &window)
{
    return child<QTableView>(window, "DataGrid1");
}

void click(QWidget &window, const char *name)
{
    Driver(window).click(name);
}

// Judges the state by eight controls: "browse" needs the four list buttons on and the four entry
// controls off, "entry" the exact reverse. Anything between gives "mixed", which no case expects,
// so a single control left in the wrong state fails the comparison.
QString mode(QWidget &window)
{
    const auto enabled = [&window](const char *name) { return child<QWidget>(window, name)->isEnabled(); };
    const bool list = enabled("CmdTianJia") && enabled("CmdBianJi") && enabled("CmdDel") && enabled("CmdExit");
    // Not the opposite of list: if only CmdDel stays enabled, list and none are both false and the
    // result is "mixed".
    const bool none = !enabled("CmdTianJia") && !enabled("CmdBianJi") && !enabled("CmdDel") && !enabled("CmdExit");
    const bool entry = enabled("Text1") && enabled("Text2") && enabled("CmdSave") && enabled("CmdCancel");
    const bool noEntry = !enabled("Text1") && !enabled("Text2") && !enabled("CmdSave") && !enabled("CmdCancel");
    if (list && noEntry)
        return u"browse"_s;
    if (none && entry)
        return u"entry"_s;
    return u"mixed"_s;
}

// Number and name as the boxes show them, "1|Alpha".
QString shown(QWidget &window)
{
    // The texts are taken untrimmed, so a typed trailing blank shows up as in "2|Omega ". The form
    // matches the rows of stored(), where the blank is gone after a save.
    return box(window, "Text1")->text() + u"|"_s + box(window, "Text2")->text();
}

}

// QTest runs a slot once for each row its _data partner adds, and once if it has no partner. The
// slots are found through the meta-object, and because the class is defined in a .cpp file, the
// .moc include at the end is needed to link it.
class TestReferenceLists : public QObject
{
    Q_OBJECT

    const Editor &editor()
    {
        // QFETCH declares a local int that hides the method's own name, so the next line indexes
        // with the int. It works only in a slot whose data has the "editor" column; at() throws if
        // the index is out of range.
        QFETCH(int, editor);
        return editors().at(size_t(editor));
    }

    // Pairs the numbers with the names in order. The default leaves a gap after 2, so the next
    // number, 6, cannot be confused with the row count plus one, 4. There are four names, so at
    // most four numbers may be passed.
    static void addRows(TestShop &shop, const Editor &e, const QString &numbers = u"1, 2, 5"_s)
    {
        const QStringList names = {u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Delta"_s};
        int i = 0;
        // The order of the numbers is the order of insertion: "5, 1, 2" stores 5|Alpha, 1|Beta,
        // 2|Gamma. The table name is concatenated because a placeholder can stand only for a
        // value.
        for (const QString &number : numbers.split(u", "_s))
            shop.exec(u"insert into "_s + e.table + u" values (?, ?)"_s, QVariantList{number.toInt(), names.at(i++)});
    }

    // Sorting by rowid gives the order of insertion, not of the numbers. The case that starts from
    // 5, 1, 2 depends on this: the added 3 must come last, after the 2.
    static QStringList stored(TestShop &shop, const Editor &e)
    {
        return shop.rows(u"select 编号, "_s + e.table + u" from "_s + e.table + u" order by rowid"_s);
    }

    // What stored() returns after addRows() with its default numbers; cases compare against it to
    // show that nothing was written.
    static const QStringList &threeRows()
    {
        static const QStringList rows = {u"1|Alpha"_s, u"2|Beta"_s, u"5|Gamma"_s};
        return rows;
    }

    // Uses show() and not exec(), which would block until the dialog closed and leave the case no
    // chance to drive it. The caller owns the window.
    static std::unique_ptr<QDialog> open(const Editor &e)
    {
        std::unique_ptr<QDialog> w = e.make();
        w->show();
        return w;
    }

private slots:
    void formCarriesItsCaptionsAndBuddies_data() { addEditorRows(); }
    void formCarriesItsCaptionsAndBuddies()
    {
        const Editor &e = editor();
        TestShop shop;
        addRows(shop, e);
        auto w = open(e);
        QCOMPARE(w->windowTitle(), e.caption);
        QCOMPARE(child<QLabel>(*w, "Label3")->text(), e.caption);
        QCOMPARE(child<QLabel>(*w, "Label1")->text(), u"编号："_s);
        QCOMPARE(child<QLabel>(*w, "Label1")->buddy(), box(*w, "Text1"));
        QCOMPARE(child<QLabel>(*w, "lblFieldLabel_0")->text(), e.nameLabel);
        QCOMPARE(child<QLabel>(*w, "lblFieldLabel_0")->buddy(), box(*w, "Text2"));
        // The number is proposed by the editor, so the user can only read it.
        QVERIFY(box(*w, "Text1")->isReadOnly());
        QCOMPARE(box(*w, "Text2")->maxLength(), 20);
        // The expected widths are converted for this same window, so the check does not rest on a
        // fixed pixel count.
        QCOMPARE(grid(*w)->columnWidth(0), TwipsToPixels(w.get(), 480));
        QCOMPARE(grid(*w)->columnWidth(1), TwipsToPixels(w.get(), 1200));
    }

    void opensOnTheFirstRowInBrowseMode_data() { addEditorRows(); }
    void opensOnTheFirstRowInBrowseMode()
    {
        const Editor &e = editor();
        TestShop shop;
        addRows(shop, e);
        auto w = open(e);
        QCOMPARE(mode(*w), u"browse"_s);
        QCOMPARE(shown(*w), u"1|Alpha"_s);
        QCOMPARE(grid(*w)->model()->rowCount(), 3);
        // In browse mode the boxes follow the grid. Row index 2 is the third row, which has the
        // number 5.
        grid(*w)->selectRow(2);
        QCOMPARE(shown(*w), u"5|Gamma"_s);
        QVERIFY(shop.messages.isEmpty());
    }

    void emptyTableOpensInAddModeAndCannotBeClosed_data() { addEditorRows(); }
    void emptyTableOpensInAddModeAndCannotBeClosed()
    {
        const Editor &e = editor();
        TestShop shop;
        auto w = open(e);
        QCOMPARE(mode(*w), u"entry"_s);
        // With no stored row to count on from, the first number is 1.
        QCOMPARE(shown(*w), u"1|"_s);
        QCOMPARE(w->focusWidget(), box(*w, "Text2"));

        // close() returns false when the window ignores the close event, which it does while the
        // table is empty.
        QVERIFY(!w->close());
        QCOMPARE(shop.messages.texts(), QStringList{e.atLeastOne});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        // Esc does nothing here: no cancel button.
        PressKey(w.get(), Qt::Key_Escape);
        // A plain QDialog rejects itself on Esc. The unchanged message list and the visible window
        // show that this one neither closes nor warns a second time.
        QCOMPARE(shop.messages.texts(), QStringList{e.atLeastOne});
        QVERIFY(w->isVisible());
        QCOMPARE(mode(*w), u"entry"_s);
        QCOMPARE(shown(*w), u"1|"_s);

        // Once a first value is stored the window can be left, so the same dialog is saved and
        // then closed.
        Driver(*w).type("Text2", u"Alpha"_s);
        click(*w, "CmdSave");
        QCOMPARE(stored(shop, e), QStringList{u"1|Alpha"_s});
        click(*w, "CmdExit");
        QVERIFY(!w->isVisible());
    }

    void nextNumberFollowsTheLastStoredRow_data()
    {
        addEditorColumn();
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("proposed");
        for (int i = 0; i < int(editors().size()); ++i) {
            QTest::addRow("%s, 1 2 5", editors()[size_t(i)].name) << i << u"1, 2, 5"_s << u"6"_s;
            // The last row in stored order has the number 2, so 3 is proposed; counting from the
            // highest number would give 6.
            QTest::addRow("%s, 5 1 2", editors()[size_t(i)].name) << i << u"5, 1, 2"_s << u"3"_s;
        }
    }
    void nextNumberFollowsTheLastStoredRow()
    {
        const Editor &e = editor();
        QFETCH(QString, numbers);
        QFETCH(QString, proposed);
        TestShop shop;
        addRows(shop, e, numbers);
        auto w = open(e);
        click(*w, "CmdTianJia");
        QCOMPARE(mode(*w), u"entry"_s);
        QCOMPARE(shown(*w), proposed + u"|"_s);
        QCOMPARE(w->focusWidget(), box(*w, "Text2"));
        // addRows() has used only Alpha, Beta and Gamma for three numbers, so Delta cannot be
        // refused as a duplicate.
        Driver(*w).type("Text2", u"Delta"_s);
        click(*w, "CmdSave");
        QCOMPARE(stored(shop, e).last(), proposed + u"|Delta"_s);
    }

    void addStoresTheNameAndReturnsToTheList_data() { addEditorRows(); }
    void addStoresTheNameAndReturnsToTheList()
    {
        const Editor &e = editor();
        TestShop shop;
        addRows(shop, e);
        auto w = open(e);
        click(*w, "CmdTianJia");
        // The blanks on both sides must be trimmed by the save: " 国语 " is stored as "国语".
        box(*w, "Text2")->insert(u" 国语 "_s);
        click(*w, "CmdSave");
        QCOMPARE(shop.messages.texts(), QStringList{e.added});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(stored(shop, e), threeRows() + QStringList{u"6|国语"_s});
        QCOMPARE(mode(*w), u"browse"_s);
        QCOMPARE(grid(*w)->model()->rowCount(), 4);
        // After a save the list goes back to its first row, not to the row just added.
        QCOMPARE(grid(*w)->currentIndex().row(), 0);
        QCOMPARE(shown(*w), u"1|Alpha"_s);
        QVERIFY(w->isVisible());
    }

    // A save while another program holds the file waits under the waiting box; 取消
    // gives up the save, which fails as any save does: the box, then the window closes.
    void aSaveWaitsForAnotherProgram()
    {
        const Editor &e = editors().at(1);
        TestShop shop;
        addRows(shop, e);
        auto w = open(e);
        click(*w, "CmdTianJia");
        box(*w, "Text2")->insert(u"国语"_s);
        OtherProgram other(shop);
        // In SQLite this takes the write lock at once, so the save is blocked. It comes after the
        // window has opened and entered add mode, which leaves the save as the step that meets the
        // lock.
        other.run("begin immediate");
        QString waitingText;
        // The click on CmdSave returns only when the save has ended, so the waiting box must be
        // answered from a timer that fires while the save waits. The timer therefore starts before
        // the click.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            // The case has no pointer to the waiting box, so it looks for a visible
            // QProgressDialog among the top-level windows.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *waiting = qobject_cast<QProgressDialog *>(window);
                if (!waiting || !waiting->isVisible())
                    continue;
                // Stopped before the click, so a later tick cannot press the button again.
                poll.stop();
                // Kept for a check after the save: a QCOMPARE in here would return only from the
                // lambda, not from the test.
                waitingText = waiting->labelText();
                for (QPushButton *button : waiting->findChildren<QPushButton *>())
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        poll.start();
        click(*w, "CmdSave");
        QCOMPARE(waitingText, u"数据库正被其他程序使用，正在等待其他程序用完……"_s);
        // 5 is SQLite's code for a busy database.
        QCOMPARE(shop.messages.texts(), QStringList{u"错误描述：数据库正被其他程序使用，请稍后再试\r\n错误代码：5"_s});
        QVERIFY(!w->isVisible());
        other.run("rollback");
        QCOMPARE(stored(shop, e), threeRows());
        // A failed save closes the window but leaves the program running, unlike the failed read
        // in aFailedReadEndsTheProgram.
        QCOMPARE(shop.programEnds, 0);
    }

    void duplicateNameIsRefused_data()
    {
        addEditorColumn();
        QTest::addColumn<QString>("name");
        for (int i = 0; i < int(editors().size()); ++i) {
            QTest::addRow("%s, same", editors()[size_t(i)].name) << i << u"Beta"_s;
            // Trimmed, "  Beta " equals the stored Beta, so the blanks must not get it past the
            // check.
            QTest::addRow("%s, with blanks", editors()[size_t(i)].name) << i << u"  Beta "_s;
        }
    }
    void duplicateNameIsRefused()
    {
        const Editor &e = editor();
        QFETCH(QString, name);
        TestShop shop;
        addRows(shop, e);
        auto w = open(e);
        click(*w, "CmdTianJia");
        Driver(*w).type("Text2", name);
        click(*w, "CmdSave");
        QCOMPARE(shop.messages.texts(), QStringList{e.exists});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(stored(shop, e), threeRows());
        if (e.keepsEntryAfterDuplicate) {
            QCOMPARE(mode(*w), u"entry"_s);
            // The box keeps the name exactly as typed, blanks included, although the comparison
            // was made without them.
            QCOMPARE(shown(*w), u"6|"_s + name);
            // The grid shows the matching row until the list is read again.
            QCOMPARE(grid(*w)->model()->rowCount(), 1);
            QCOMPARE(grid(*w)->model()->index(0, 1).data().toString(), u"Beta"_s);
        } else {
            QCOMPARE(mode(*w), u"browse"_s);
            QCOMPARE(shown(*w), u"1|Alpha"_s);
            // The editors that drop the entry must show the full list again, not just the matching
            // row.
            QCOMPARE(grid(*w)->model()->rowCount(), 3);
        }
    }

    void supplierAfterADuplicateCanChangeTheNameOrGiveUp()
    {
        TestShop shop;
        const Editor &e = editors().at(2);
        addRows(shop, e);
        FrmGhsGuanLi w;
        w.show();
        click(w, "CmdTianJia");
        Driver(w).type("Text2", u"Beta"_s);
        click(w, "CmdSave");
        // The entry is still open with its number 6, so changing the name is enough and the next
        // save stores it under that number.
        box(w, "Text2")->setText(u"新世纪影视"_s);
        click(w, "CmdSave");
        QCOMPARE(shop.messages.last().text, u"碟片供货商添加成功！"_s);
        QCOMPARE(stored(shop, e), threeRows() + QStringList{u"6|新世纪影视"_s});

        // Giving up after a duplicate brings back the whole list, and the next number
        // still comes from its last row.
        click(w, "CmdTianJia");
        Driver(w).type("Text2", u"Gamma"_s);
        click(w, "CmdSave");
        // The grid now holds only 5|Gamma out of four stored rows, which is the state that giving
        // up has to undo.
        QCOMPARE(grid(w)->model()->rowCount(), 1);
        click(w, "CmdCancel");
        QCOMPARE(mode(w), u"browse"_s);
        QCOMPARE(grid(w)->model()->rowCount(), 4);
        QCOMPARE(shown(w), u"1|Alpha"_s);
        click(w, "CmdTianJia");
        // The last row of the whole list is 6, so 7 follows. Taken from the narrowed grid, whose
        // only row is 5, the number would be 6, which is already in use.
        QCOMPARE(shown(w), u"7|"_s);
    }

    void emptyNameIsRefused_data()
    {
        addEditorColumn();
        QTest::addColumn<bool>("editing");
        for (int i = 0; i < int(editors().size()); ++i) {
            QTest::addRow("%s, add", editors()[size_t(i)].name) << i << false;
            QTest::addRow("%s, edit", editors()[size_t(i)].name) << i << true;
        }
    }
    void emptyNameIsRefused()
    {
        const Editor &e = editor();
        QFETCH(bool, editing);
        TestShop shop;
        addRows(shop, e);
        auto w = open(e);
        click(*w, editing ? "CmdBianJi" : "CmdTianJia");
        // An edit starts with the row's name in the box, so it has to be emptied here; for an add
        // this changes nothing.
        box(*w, "Text2")->clear();
        click(*w, "CmdSave");
        QCOMPARE(shop.messages.texts(), QStringList{e.emptyName});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        // The entry stays open in all three editors here, also in those that drop it after a
        // duplicate.
        QCOMPARE(mode(*w), u"entry"_s);
        QCOMPARE(stored(shop, e), threeRows());
    }

    void editNeedsAShownRow_data() { addEditorRows(); }
    void editNeedsAShownRow()
    {
        const Editor &e = editor();
        TestShop shop;
        // Row 1 has an empty name on purpose: it is current when the window opens, yet the editor
        // treats it as nothing chosen.
        shop.exec(u"insert into "_s + e.table + u" values (1, ''), (2, 'Beta')"_s);
        auto w = open(e);
        click(*w, "CmdBianJi");
        QCOMPARE(shop.messages.texts(), QStringList{e.chooseFirst});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(mode(*w), u"browse"_s);

        // Deleting the last row leaves no row current (there is no next one); the
        // boxes still show the deleted value, which cannot be edited.
        grid(*w)->selectRow(1);
        // The answer is set before the click, because the question is asked and answered inside
        // it.
        shop.messages.answer(MessageBox::Answer::Yes);
        click(*w, "CmdDel");
        QCOMPARE(shown(*w), u"2|Beta"_s);
        click(*w, "CmdBianJi");
        QCOMPARE(shop.messages.last().text, e.chooseFirst);
        QCOMPARE(mode(*w), u"browse"_s);
        // Only the row with the empty name is left.
        QCOMPARE(stored(shop, e), QStringList{u"1|"_s});
    }

    void deleteAsksThenDeletesTheCurrentRow_data() { addEditorRows(); }
    void deleteAsksThenDeletesTheCurrentRow()
    {
        const Editor &e = editor();
        TestShop shop;
        addRows(shop, e);
        auto w = open(e);
        // No answer has been set for this first question, and the row must stay, in line with the
        // default button being No.
        click(*w, "CmdDel");
        QCOMPARE(shop.messages.texts(), QStringList{u"你确定要删除吗？"_s});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().buttons, MessageBox::Buttons::YesNoDefaultNo);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(stored(shop, e), threeRows());

        shop.messages.answer(MessageBox::Answer::Yes);
        click(*w, "CmdDel");
        QCOMPARE(shop.messages.count(), 2);
        QCOMPARE(stored(shop, e), (QStringList{u"2|Beta"_s, u"5|Gamma"_s}));
        QCOMPARE(grid(*w)->model()->rowCount(), 2);
        QCOMPARE(mode(*w), u"browse"_s);
        // Number 1 is deleted in both branches. One editor moves on to 2|Beta, now at index 0; the
        // others keep showing the deleted 1|Alpha with no current row.
        if (e.deleteMovesToNext) {
            QCOMPARE(shown(*w), u"2|Beta"_s);
            QCOMPARE(grid(*w)->currentIndex().row(), 0);
        } else {
            QCOMPARE(shown(*w), u"1|Alpha"_s);
            QVERIFY(!grid(*w)->currentIndex().isValid());
            // Nothing is current: a second delete deletes nothing and starts an add.
            shop.messages.answer(MessageBox::Answer::Yes);
            click(*w, "CmdDel");
            QCOMPARE(stored(shop, e), (QStringList{u"2|Beta"_s, u"5|Gamma"_s}));
            QCOMPARE(mode(*w), u"entry"_s);
            // The last stored row is still 5, so the add proposes 6.
            QCOMPARE(shown(*w), u"6|"_s);
        }
    }

    void deleteWithoutACurrentRowStartsAnAdd_data() { addEditorRows(); }
    void deleteWithoutACurrentRowStartsAnAdd()
    {
        const Editor &e = editor();
        TestShop shop;
        addRows(shop, e);
        auto w = open(e);
        // The last row has no next one, so even the editor that moves on after a delete is left
        // without a current row, and all three behave alike.
        grid(*w)->selectRow(2);
        // Two answers are queued, one for each of the two deletes below.
        shop.messages.answer(MessageBox::Answer::Yes);
        shop.messages.answer(MessageBox::Answer::Yes);
        click(*w, "CmdDel");
        click(*w, "CmdDel");
        QCOMPARE(stored(shop, e), (QStringList{u"1|Alpha"_s, u"2|Beta"_s}));
        QCOMPARE(mode(*w), u"entry"_s);
        // 5 was deleted by the first click and 2 is now last, so the next number is 3.
        QCOMPARE(shown(*w), u"3|"_s);
    }

    void editRenamesTheEditedRowWhateverTheGridShows_data() { addEditorRows(); }
    void editRenamesTheEditedRowWhateverTheGridShows()
    {
        const Editor &e = editor();
        TestShop shop;
        addRows(shop, e);
        auto w = open(e);
        grid(*w)->selectRow(1);
        click(*w, "CmdBianJi");
        QCOMPARE(mode(*w), u"entry"_s);
        QCOMPARE(w->focusWidget(), box(*w, "Text2"));
        box(*w, "Text2")->setText(u"Omega "_s);
        // The grid ends on the row numbered 1 while 2 is being edited. The save must use the
        // number taken when the edit began; going by the current row would rename Alpha.
        grid(*w)->selectRow(2);
        grid(*w)->selectRow(0);
        QCOMPARE(shown(*w), u"2|Omega "_s);
        click(*w, "CmdSave");
        QCOMPARE(shop.messages.texts(), QStringList{e.updated});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(shop.messages.last().title, ApplicationTitle());
        QCOMPARE(stored(shop, e), (QStringList{u"1|Alpha"_s, u"2|Omega"_s, u"5|Gamma"_s}));
        QCOMPARE(mode(*w), u"browse"_s);
        QCOMPARE(shown(*w), u"1|Alpha"_s);
    }

    void gridDoesNotMoveTheBoxesWhileAdding_data() { addEditorRows(); }
    void gridDoesNotMoveTheBoxesWhileAdding()
    {
        const Editor &e = editor();
        TestShop shop;
        addRows(shop, e);
        auto w = open(e);
        click(*w, "CmdTianJia");
        Driver(*w).type("Text2", u"Delta"_s);
        // Two different rows are selected in turn, so at least one of the selections really
        // changes the current row.
        grid(*w)->selectRow(0);
        grid(*w)->selectRow(1);
        QCOMPARE(shown(*w), u"6|Delta"_s);
        QCOMPARE(mode(*w), u"entry"_s);
    }

    void editIntoAnExistingName_data() { addEditorRows(); }
    void editIntoAnExistingName()
    {
        const Editor &e = editor();
        TestShop shop;
        addRows(shop, e);
        auto w = open(e);
        grid(*w)->selectRow(1);
        click(*w, "CmdBianJi");
        // Gamma belongs to number 5, so giving it to number 2 would make a duplicate.
        box(*w, "Text2")->setText(u"Gamma"_s);
        click(*w, "CmdSave");
        QCOMPARE(shop.messages.texts(), QStringList{e.exists});
        QCOMPARE(stored(shop, e), threeRows());
        if (e.keepsEntryAfterDuplicate) {
            // Refused as an add is: the rename waits to be changed.
            QCOMPARE(shop.messages.last().title, ApplicationTitle());
            QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
            QCOMPARE(mode(*w), u"entry"_s);
            QCOMPARE(shown(*w), u"2|Gamma"_s);
            box(*w, "Text2")->setText(u"Omega"_s);
            click(*w, "CmdSave");
            QCOMPARE(shop.messages.last().text, e.updated);
            QCOMPARE(stored(shop, e), (QStringList{u"1|Alpha"_s, u"2|Omega"_s, u"5|Gamma"_s}));
        } else {
            // Here the message differs from the one for a duplicate add: another title and the
            // Information icon, with the same text.
            QCOMPARE(shop.messages.last().title, u"输入错误"_s);
            QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Information);
        }
        // Both branches end in the same state: the suppliers after the corrected save, the others
        // straight after the refusal.
        QCOMPARE(mode(*w), u"browse"_s);
        QCOMPARE(shown(*w), u"1|Alpha"_s);
        QCOMPARE(grid(*w)->model()->rowCount(), 3);
        QVERIFY(w->isVisible());
    }

    void restoreDropsTheEntry_data() { addEditorRows(); }
    void restoreDropsTheEntry()
    {
        const Editor &e = editor();
        TestShop shop;
        addRows(shop, e);
        auto w = open(e);
        click(*w, "CmdBianJi");
        Driver(*w).type("Text2", u"XYZ"_s);
        click(*w, "CmdCancel");
        QCOMPARE(mode(*w), u"browse"_s);
        QCOMPARE(shown(*w), u"1|Alpha"_s);
        // Moves off the first row, so that the return to it after the cancel can be seen.
        grid(*w)->selectRow(2);
        click(*w, "CmdTianJia");
        Driver(*w).type("Text2", u"XYZ"_s);
        click(*w, "CmdCancel");
        QCOMPARE(shown(*w), u"1|Alpha"_s);
        QCOMPARE(grid(*w)->currentIndex().row(), 0);
        QCOMPARE(stored(shop, e), threeRows());
        QVERIFY(shop.messages.isEmpty());
    }

    void restoreOnAnEmptyListStaysInAddMode_data() { addEditorRows(); }
    void restoreOnAnEmptyListStaysInAddMode()
    {
        const Editor &e = editor();
        TestShop shop;
        auto w = open(e);
        Driver(*w).type("Text2", u"XYZ"_s);
        click(*w, "CmdCancel");
        // With no list to return to, the cancel drops the typed name and warns, and the add starts
        // over with number 1.
        QCOMPARE(shop.messages.texts(), QStringList{e.atLeastOne});
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Warning);
        QCOMPARE(mode(*w), u"entry"_s);
        QCOMPARE(shown(*w), u"1|"_s);
    }

    void anotherFailureOfTheSaveClosesTheWindow_data()
    {
        addEditorColumn();
        QTest::addColumn<bool>("tableEmpty");
        for (int i = 0; i < int(editors().size()); ++i) {
            QTest::addRow("%s, with rows", editors()[size_t(i)].name) << i << false;
            QTest::addRow("%s, empty", editors()[size_t(i)].name) << i << true;
        }
    }
    void anotherFailureOfTheSaveClosesTheWindow()
    {
        const Editor &e = editor();
        QFETCH(bool, tableEmpty);
        TestShop shop;
        if (!tableEmpty)
            addRows(shop, e);
        // A rule of the shop's database refuses every new row, and not as a duplicate.
        shop.refuse(u"insert"_s, e.table, u"不允许添加"_s);
        auto w = open(e);
        // On an empty table the window is already in add mode, where CmdTianJia is disabled.
        if (!tableEmpty)
            click(*w, "CmdTianJia");
        Driver(*w).type("Text2", u"Delta"_s);
        click(*w, "CmdSave");

        // The failure is read as the first message, since on an empty table a second one follows
        // it.
        const MessageBox::Shown error = shop.messages.shown().at(0);
        QCOMPARE(error.title, u"非法操作"_s);
        QCOMPARE(error.icon, MessageBox::Icon::Critical);
        // Only the fixed parts of the text are checked; the description and the code between and
        // after them are left open.
        QVERIFY2(error.text.startsWith(u"错误描述："_s), qPrintable(error.text));
        QVERIFY(error.text.contains(u"\r\n错误代码："_s));
        QCOMPARE(stored(shop, e), tableEmpty ? QStringList() : threeRows());
        QCOMPARE(shop.programEnds, 0);
        if (tableEmpty) {
            // The close is refused; the window waits in add mode for a first value.
            QCOMPARE(shop.messages.count(), 2);
            QCOMPARE(shop.messages.last().text, e.atLeastOne);
            QVERIFY(w->isVisible());
            QCOMPARE(mode(*w), u"entry"_s);
            QCOMPARE(shown(*w), u"1|"_s);
        } else {
            QCOMPARE(shop.messages.count(), 1);
            QVERIFY(!w->isVisible());
        }
    }

    void aFailedReadEndsTheProgram_data() { addEditorRows(); }
    void aFailedReadEndsTheProgram()
    {
        const Editor &e = editor();
        TestShop shop;
        // Dropped before the window is built, so its first read of the list fails.
        shop.dropTable(e.table);
        auto w = open(e);
        // The shop counts the request to end the program, and the test goes on to check it.
        QCOMPARE(shop.programEnds, 1);
        QCOMPARE(shop.messages.count(), 1);
        QCOMPARE(shop.messages.last().title, u"非法操作"_s);
        QCOMPARE(shop.messages.last().icon, MessageBox::Icon::Critical);
    }
};

REGISTER_TEST(TestReferenceLists)
#include "tst_reference.moc"
