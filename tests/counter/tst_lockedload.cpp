#include "FrmChuZu.h"
#include "FrmTjDiepian.h"
#include "FrmTjHuiyuan.h"
#include "FrmTongJi.h"
#include "FrmYuQi.h"

#include "busywait.h"
#include "otherprogram.h"
#include "standinmain.h"
#include "testmain.h"
#include "testshop.h"
#include "windowopener.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;

// Another program (a backup tool, a scanner) holds the shop's file with an exclusive
// lock while a window loads: the program waits with a box that says so, and a lock
// held past the wait, or 取消, closes only that window, with the message; the clerk
// opens it again once the file is free.
namespace {

const QString Busy = u"错误描述：数据库正被其他程序使用，请稍后再试\r\n错误代码：5"_s;

enum class Opening { Modal, TopLevel };

// Opens the window as the main window's menu does; true when it is open afterwards.
template <class Window, Opening opening>
bool Open(StandInMain &main)
{
    if constexpr (opening == Opening::Modal)
        WindowOpener::OpenModal<Window>(&main);
    else
        WindowOpener::OpenTopLevel<Window>();
    return WindowOpener::IsOpen<Window>();
}

// The waiting box, while it is up.
QProgressDialog *WaitingBox()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QProgressDialog *>(window); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Runs once, when the waiting box has come up during the wait; what it saw is kept.
class WhenTheBoxShows
{
public:
    explicit WhenTheBoxShows(std::function<void(QProgressDialog *)> act) : m_act(std::move(act))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QProgressDialog *box = WaitingBox();
            if (!box)
                return;
            m_poll.stop();
            m_label = box->findChild<QLabel *>()->text();
            for (QPushButton *button : box->findChildren<QPushButton *>())
                m_buttons.append(button->text());
            m_modal = box->isModal();
            m_act(box);
        });
        m_poll.start();
    }
    QString label() const { return m_label; }
    QStringList buttons() const { return m_buttons; }
    bool modal() const { return m_modal; }

private:
    std::function<void(QProgressDialog *)> m_act;
    QTimer m_poll;
    QString m_label;
    QStringList m_buttons;
    bool m_modal = false;
};

void Cancel(QProgressDialog *box)
{
    for (QPushButton *button : box->findChildren<QPushButton *>()) {
        if (button->text() == u"取消"_s)
            QTest::mouseClick(button, Qt::LeftButton);
    }
}

}

class TestLockedLoad : public QObject
{
    Q_OBJECT

    template <class Window, Opening opening>
    static void closesOnlyThatWindow()
    {
        TestShop shop;
        StandInMain main;
        main.show();
        OtherProgram other(shop);
        other.run("begin exclusive");
        {
            const WhenTheBoxShows clerk(Cancel);
            QVERIFY(!(Open<Window, opening>(main)));
            QCOMPARE(clerk.label(), u"数据库正被其他程序使用，正在等待其他程序用完……"_s);
            QCOMPARE(clerk.buttons(), QStringList{u"取消"_s});
            QVERIFY(clerk.modal());
        }
        QVERIFY(!WaitingBox());
        QCOMPARE(shop.programEnds, 0);
        QCOMPARE(shop.messages.texts(), QStringList{Busy});
        QCOMPARE(shop.messages.last().details, u"database is locked"_s);
        QVERIFY(main.isVisible());
        QVERIFY(main.updatesEnabled());

        // Once the other program is done, the same window opens.
        other.run("rollback");
        shop.messages.clear();
        QVERIFY((Open<Window, opening>(main)));
        QVERIFY(shop.messages.isEmpty());
        delete WindowOpener::Instance<Window>().data();
    }

private slots:
    void initTestCase() { WindowOpener::SetBlocking(false); }

    void aLockThroughTheLoadClosesOnlyThatWindow_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("rent, modal") << 0;
        QTest::newRow("add member, beside the main window") << 1;
        QTest::newRow("statistics, modal") << 2;
        QTest::newRow("overdue list, modal") << 3;
    }
    void aLockThroughTheLoadClosesOnlyThatWindow()
    {
        QFETCH(int, window);
        switch (window) {
        case 0: closesOnlyThatWindow<FrmChuZu, Opening::Modal>(); break;
        case 1: closesOnlyThatWindow<FrmTjHuiyuan, Opening::TopLevel>(); break;
        case 2: closesOnlyThatWindow<FrmTongJi, Opening::Modal>(); break;
        case 3: closesOnlyThatWindow<FrmYuQi, Opening::Modal>(); break;
        }
    }

    // Without 取消 the program waits its time, then gives up the same way.
    void aLockHeldPastTheWaitClosesTheWindow()
    {
        TestShop shop;
        StandInMain main;
        OtherProgram other(shop);
        other.run("begin exclusive");
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!(Open<FrmYuQi, Opening::Modal>(main)));
        QVERIFY2(waited.elapsed() >= BusyWaitMs - 100, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(shop.programEnds, 0);
        QCOMPARE(shop.messages.texts(), QStringList{Busy});
    }

    // The other program done while the box is up: the load goes on, nothing is told.
    void aLockReleasedDuringTheWaitLetsTheWindowOpen()
    {
        TestShop shop;
        StandInMain main;
        OtherProgram other(shop);
        other.run("begin exclusive");
        {
            const WhenTheBoxShows done([&other](QProgressDialog *) { other.run("rollback"); });
            QVERIFY((Open<FrmChuZu, Opening::Modal>(main)));
            QVERIFY(!done.label().isEmpty());
        }
        QVERIFY(!WaitingBox());
        QVERIFY(shop.messages.isEmpty());
        QCOMPARE(shop.programEnds, 0);
        delete WindowOpener::Instance<FrmChuZu>().data();
    }

    // A load when the window is shown (the next disc number of the add-disc window)
    // closes the window shown once the box is answered.
    void aLockAtTheShowClosesTheShownWindow()
    {
        TestShop shop;
        StandInMain main;
        FrmTjDiepian *window = WindowOpener::OpenModal<FrmTjDiepian>(&main);
        QVERIFY(window);
        window->hide();
        QVERIFY(shop.messages.isEmpty());
        OtherProgram other(shop);
        other.run("begin exclusive");
        {
            const WhenTheBoxShows clerk(Cancel);
            window->show();
        }
        QCOMPARE(shop.messages.texts(), QStringList{Busy});
        QTRY_VERIFY(!WindowOpener::IsOpen<FrmTjDiepian>());
        QCOMPARE(shop.programEnds, 0);
    }
};

REGISTER_TEST(TestLockedLoad)
#include "tst_lockedload.moc"
