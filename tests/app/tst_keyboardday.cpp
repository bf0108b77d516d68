#include "FrmChuZu.h"
#include "FrmGuiHuan.h"
#include "FrmHyChongZhi.h"
#include "MDIMain.h"
#include "appwindows.h"
#include "drivers.h"
#include "testmain.h"
#include "testshop.h"
#include "today.h"
#include "windowopener.h"

#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// A barcode scanner types the number and Enter into whatever has the focus.
void Scan(const QString &number)
{
    TypeText(nullptr, number);
    PressKey(nullptr, Qt::Key_Return);
}

// A key pressed where the keyboard is: the open menu, else the focused widget.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    PressKey(nullptr, key, modifiers);
}

// The modal window the keys opened, in front with the keyboard.
template <class Window>
Window *Front(const char *file = __builtin_FILE(), int line = __builtin_LINE())
{
    const QList<Window *> windows = OpenWindows<Window>();
    if (windows.size() != 1 || !QTest::qWaitFor([&] { return QApplication::activeWindow() == windows.first(); }))
        FailControl(QString::fromLatin1(Window::staticMetaObject.className()) + QStringLiteral(" is not in front"),
                    file, line);
    return windows.first();
}

// The offscreen platform has no window manager to hand the keyboard back to the main
// window when a dialog closes.
void BackToMain(MDIMain &main, const char *file = __builtin_FILE(), int line = __builtin_LINE())
{
    main.activateWindow();
    if (!QTest::qWaitForWindowActive(&main))
        FailControl(QStringLiteral("the main window did not take the keyboard back"), file, line);
}

const QString RentedText = u"碟片出租成功！\r\n此碟片的编号为%1\r\n片名为《%2》"_s;

}

// A counter day from the keyboard and the scanner alone, through the main window:
// two titles rented, a mis-scanned card, a return by scanning the disc, a recharge.
class TestKeyboardDay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowOpener::SetBlocking(false); }
    void cleanup() { DeleteAllWindows(); }

    void aCounterDayWithoutTheMouse()
    {
        TestShop shop;
        shop.exec(u"insert into 会员类型 (编号, 会员类型, 每日租金, 注册费用, 可借数量) values (1, '普通会员', 1.5, 10, 3)"_s);
        shop.exec(u"insert into 会员 (会员编号, 会员姓名, 性别, 会员类型, 会员住址, 会员电话, 帐户余额, 借阅数量, 加入日期) values "
                  "('HY000001', '李娜', '女', '普通会员', '解放大道66号', '13800000003', 20, 0, '2024-01-01'), "
                  "('HY000002', '王强', '男', '普通会员', '中山路1号', '13800000004', 8, 0, '2024-01-01')"_s);
        shop.exec(u"insert into 碟片 (碟片编号, 片名, 拼音简码, 主演, 语言, 类别, 价格, 库存数量, 供货商, 入库日期) values "
                  "('DP000001', '星球大战', 'XQDZ', '马克', '英语', '科幻', 20, 1, '东方音像', '2024-01-01'), "
                  "('DP000002', '电影', 'DY', '周星驰', '国语', '喜剧', 20, 2, '东方音像', '2024-01-01')"_s);
        const QDate rentDay(2024, 3, 5);
        SetToday(rentDay);
        MDIMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));

        // F3: the member's card, then two titles, each rented with Enter.
        QTest::keyClick(&main, Qt::Key_F3);
        FrmChuZu *rent = Front<FrmChuZu>();
        const Driver renting(*rent);
        QCOMPARE(QApplication::focusWidget(), renting.find("TxtWords"));
        Scan(u"HY000001"_s);
        Scan(u"DP000001"_s);
        Key(Qt::Key_Return);
        Scan(u"DP000002"_s);
        Key(Qt::Key_Return);
        QCOMPARE(shop.messages.texts(),
                 (QStringList{RentedText.arg(u"DP000001"_s, u"星球大战"_s), RentedText.arg(u"DP000002"_s, u"电影"_s)}));

        // A card that finds nobody; the disc scanned next is rented to nobody.
        shop.messages.clear();
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), renting.find("TxtWords"));
        Scan(u"HY000099"_s);
        Scan(u"DP000002"_s);
        Key(Qt::Key_Return);
        QCOMPARE(shop.messages.texts(), QStringList(3, u"没有找到你要的相关记录"_s));
        QCOMPARE(renting.find<QLineEdit>("TxtHyBianHao")->text(), QString());
        Key(Qt::Key_Escape);
        QTRY_VERIFY(OpenWindows<FrmChuZu>().isEmpty());
        BackToMain(main);

        // Three days later F4: the disc in hand is scanned; Enter asks, Enter (是) returns.
        const QDate returnDay = rentDay.addDays(3);
        SetToday(returnDay);
        shop.messages.clear();
        QTest::keyClick(&main, Qt::Key_F4);
        const Driver returning(*Front<FrmGuiHuan>());
        QCOMPARE(QApplication::focusWidget(), returning.find("TxtWords"));
        Scan(u"DP000001"_s);
        QCOMPARE(returning.find<QLineEdit>("TxtHyBianHao")->text(), u"HY000001"_s);
        shop.messages.answer(MessageBox::Answer::Yes);
        Key(Qt::Key_Return);
        QCOMPARE(shop.messages.texts(),
                 (QStringList{u"归还此碟片吗？\r\n此碟片的编号为DP000001\r\n片名为《星球大战》\r\n会员编号为HY000001"_s,
                              u"碟片归还成功！"_s}));
        Key(Qt::Key_Escape);
        QTRY_VERIFY(OpenWindows<FrmGuiHuan>().isEmpty());
        BackToMain(main);

        // Alt+M, the arrow keys to 会员冲值, Enter; the digits of the card, the amount.
        shop.messages.clear();
        QTest::keyClick(&main, Qt::Key_M, Qt::AltModifier);
        auto *members = Driver(main).find<QMenu>("HYGL");
        QTRY_COMPARE(QApplication::activePopupWidget(), members);
        for (int down = 0; down < members->actions().size() && members->activeAction() != Driver(main).find<QAction>("chongzhi");
             ++down)
            Key(Qt::Key_Down);
        QCOMPARE(members->activeAction(), Driver(main).find<QAction>("chongzhi"));
        Key(Qt::Key_Return);
        const Driver recharging(*Front<FrmHyChongZhi>());
        Scan(u"000002"_s);
        QCOMPARE(recharging.find<QLineEdit>("TxtName")->text(), u"王强"_s);
        Scan(u"50"_s);
        QCOMPARE(shop.messages.texts(), QStringList{u"会员冲值成功！\r\n此会员的编号为HY000002\r\n姓名为王强\r\n冲值50元"_s});
        Key(Qt::Key_Escape);
        QTRY_VERIFY(OpenWindows<FrmHyChongZhi>().isEmpty());

        const QString rented = DateText(rentDay);
        const QString returned = DateText(returnDay);
        QCOMPARE(shop.rows(u"select * from 交易 order by rowid"_s),
                 (QStringList{u"JY00000001|HY000001|DP000001|"_s + rented + u"|1.5|"_s + returned + u"|4.5|NULL|0|"_s
                                  + returned + u"|归还"_s,
                              u"JY00000002|HY000001|DP000002|"_s + rented + u"|1.5|NULL|NULL|NULL|NULL|NULL|租出"_s,
                              u"JY00000003|HY000002|NULL|NULL|NULL|NULL|NULL|NULL|50|"_s + returned + u"|冲值"_s}));
        QCOMPARE(shop.rows(u"select 会员编号, 帐户余额, 借阅数量 from 会员 order by rowid"_s),
                 (QStringList{u"HY000001|15.5|1"_s, u"HY000002|58|0"_s}));
        QCOMPARE(shop.rows(u"select 碟片编号, 库存数量, 借出次数 from 碟片 order by rowid"_s),
                 (QStringList{u"DP000001|1|1"_s, u"DP000002|1|1"_s}));
    }
};

REGISTER_TEST(TestKeyboardDay)
#include "tst_keyboardday.moc"
