/*
 * Runs the main window: menus, a toolbar, a status bar and an area for child windows, from which
 * the other windows of the program are opened. The constructor builds the bars and ties the menu
 * items to their slots; most toolbar entries trigger those same items instead of opening windows
 * themselves. ApplyRole follows construction and takes away what a clerk may not open. A timer
 * refreshes the clock and lock-key panels every second. Closing goes through closeEvent, which may
 * refuse, and logging out depends on that answer before it brings back the login.
 */
#include "MDIMain.h"

#include "FrmAbout.h"
#include "FrmBackUp.h"
#include "FrmCdXiaoPiao.h"
#include "FrmChaXun.h"
#include "FrmChuZu.h"
#include "FrmDelDiepian.h"
#include "FrmDelHuiYuan.h"
#include "FrmDelShuJu.h"
#include "FrmDpXiuGai.h"
#include "FrmDySheZhi.h"
#include "FrmGhsGuanLi.h"
#include "FrmGuiHuan.h"
#include "FrmHyChaXun.h"
#include "FrmHyChongZhi.h"
#include "FrmHyXiuGai.h"
#include "FrmLbGuanLi.h"
#include "FrmLogin.h"
#include "FrmLxGuanli.h"
#include "FrmShuJuJianCha.h"
#include "FrmShuJuKuSheZhi.h"
#include "FrmSuoDing.h"
#include "FrmTjDiepian.h"
#include "FrmTjHuiyuan.h"
#include "FrmTongJi.h"
#include "FrmXgPwd.h"
#include "FrmYgGuanLi.h"
#include "FrmYqSheZhi.h"
#include "FrmYuQi.h"
#include "FrmYyGuanli.h"
#include "appinfo.h"
#include "artwork.h"
#include "helpviewer.h"
#include "lockkeys.h"
#include "module1.h"
#include "session.h"
#include "windowopener.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoopLocker>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QShortcut>
#include <QToolButton>

MDIMain::MDIMain(QWidget *parent) : QMainWindow(parent)
{
    ui.setupUi(this);
    // The window deletes itself once a close is accepted. FrmLogin::OpenMainWindow creates it with
    // new and keeps no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(Qt::WindowMaximized);
    setWindowIcon(ApplicationIcon());
    ui.fen3->setSeparator(true);
    ui.fen4->setSeparator(true);
    // The titles carry their access keys ("音像管理(&D)"); a screen reader says the words.
    for (QMenu *menu : {ui.mundisk, ui.HYGL, ui.GYGL, ui.SheZhi, ui.xitong, ui.help})
        menu->setAccessibleName(menu->title().remove(QRegularExpression(QStringLiteral("\\(&.\\)$"))));
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this, &MDIMain::F10_KeyPress);
    // The toolbar can be built before the items are connected, since an entry triggers its item
    // only when clicked. The status bar has to exist before ClockTimer_Timer is called below,
    // because that writes into its panels.
    BuildToolbar();
    BuildStatusBar();

    connect(ui.TjDiepian, &QAction::triggered, this, &MDIMain::TjDiepian_Click);
    connect(ui.XgDiepian, &QAction::triggered, this, &MDIMain::XgDiepian_Click);
    connect(ui.DpDel, &QAction::triggered, this, &MDIMain::DpDel_Click);
    connect(ui.CxDiepian, &QAction::triggered, this, &MDIMain::CxDiepian_Click);
    connect(ui.TjHuiyuan, &QAction::triggered, this, &MDIMain::TjHuiyuan_Click);
    connect(ui.XgHuiyuan, &QAction::triggered, this, &MDIMain::XgHuiyuan_Click);
    connect(ui.chongzhi, &QAction::triggered, this, &MDIMain::chongzhi_Click);
    connect(ui.SouHuiyuan, &QAction::triggered, this, &MDIMain::SouHuiyuan_Click);
    connect(ui.DelHuiyuan, &QAction::triggered, this, &MDIMain::DelHuiyuan_Click);
    connect(ui.Chuzu, &QAction::triggered, this, &MDIMain::Chuzu_Click);
    connect(ui.GuiHuan, &QAction::triggered, this, &MDIMain::GuiHuan_Click);
    connect(ui.Jychaxun, &QAction::triggered, this, &MDIMain::Jychaxun_Click);
    connect(ui.CdXiaoPiao, &QAction::triggered, this, &MDIMain::CdXiaoPiao_Click);
    connect(ui.lxgl, &QAction::triggered, this, &MDIMain::lxgl_Click);
    connect(ui.Yuyan, &QAction::triggered, this, &MDIMain::Yuyan_Click);
    connect(ui.dpleibie, &QAction::triggered, this, &MDIMain::dpleibie_Click);
    connect(ui.GhsGuanLi, &QAction::triggered, this, &MDIMain::GhsGuanLi_Click);
    connect(ui.yqsz, &QAction::triggered, this, &MDIMain::yqsz_Click);
    connect(ui.YuQi, &QAction::triggered, this, &MDIMain::YuQi_Click);
    connect(ui.DySheZhi, &QAction::triggered, this, &MDIMain::DySheZhi_Click);
    connect(ui.xiugaipwd, &QAction::triggered, this, &MDIMain::xiugaipwd_Click);
    connect(ui.backup, &QAction::triggered, this, &MDIMain::backup_Click);
    connect(ui.YgGuanli, &QAction::triggered, this, &MDIMain::YgGuanli_Click);
    connect(ui.DelShuju, &QAction::triggered, this, &MDIMain::DelShuju_Click);
    connect(ui.ShuJuJianCha, &QAction::triggered, this, &MDIMain::ShuJuJianCha_Click);
    connect(ui.ShuJuKuSheZhi, &QAction::triggered, this, &MDIMain::ShuJuKuSheZhi_Click);
    connect(ui.suoding, &QAction::triggered, this, &MDIMain::suoding_Click);
    connect(ui.zhuxiao, &QAction::triggered, this, &MDIMain::zhuxiao_Click);
    connect(ui.helpf1, &QAction::triggered, this, &MDIMain::helpf1_Click);
    connect(ui.about, &QAction::triggered, this, &MDIMain::about_Click);
    // The date and time panels keep running, and the lock-key panels follow the keyboard.
    connect(&ClockTimer, &QTimer::timeout, this, &MDIMain::ClockTimer_Timer);
    ClockTimer.start(1000);
    // Called once by hand: the timer first fires after a full second, and the panels would stay
    // empty until then.
    ClockTimer_Timer();
    RegisterMainFrame();
}

// Wraps a menu item as something a toolbar entry can run later. The lambda keeps a copy of the
// pointer, and the item's own slot goes on deciding how the window opens.
MDIMain::Opening MDIMain::AsMenuItem(QAction *item)
{
    return [item] { item->trigger(); };
}

// For entries that open a window modal whatever the menu does. The window type is fixed where
// BuildToolbar names it, but WindowOpener is asked only at the click, not while the toolbar is
// built.
template <class Window>
MDIMain::Opening MDIMain::Modal()
{
    return [this] { WindowOpener::OpenModal<Window>(this); };
}

// Numbers follow the position on the toolbar, counted from one, and separators count too. On a
// toolbar that starts empty, 浏览信息 is Toolbar1_Button1, the separator takes 2 and 新增音像 is
// Toolbar1_Button3. An entry inserted in BuildToolbar therefore renames the ones behind it.
QString MDIMain::NextButtonName() const
{
    return QStringLiteral("Toolbar1_Button%1").arg(ui.Toolbar1->actions().size() + 1);
}

void MDIMain::AddButton(const QString &caption, QStyle::StandardPixmap picture, const Opening &opening)
{
    // Taken before addAction, which lengthens the list of actions and would make the number one
    // too high.
    const QString name = NextButtonName();
    QAction *button = ui.Toolbar1->addAction(style()->standardIcon(picture), caption);
    button->setObjectName(name);
    // The toolbar makes a widget of its own to show the action, and that widget is what a screen
    // reader meets, so the name is set there.
    ui.Toolbar1->widgetForAction(button)->setAccessibleName(caption);
    connect(button, &QAction::triggered, this, opening);
}

// Its main part does nothing; the arrow opens the items, each known by its key.
void MDIMain::AddDropDown(const QString &caption, QStyle::StandardPixmap picture, const QList<DropDownItem> &items)
{
    auto *button = new QToolButton(ui.Toolbar1);
    button->setObjectName(NextButtonName());
    button->setText(caption);
    button->setIcon(style()->standardIcon(picture));
    // The toolbar does not pass its style on to a button added as a widget, so it is copied here,
    // once; a later change of the toolbar's style would not reach this button.
    button->setToolButtonStyle(ui.Toolbar1->toolButtonStyle());
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setAccessibleName(caption);
    // The button is the parent because setMenu does not take ownership; this way the menu is
    // deleted with its button.
    auto *menu = new QMenu(button);
    menu->setAccessibleName(caption);
    for (const DropDownItem &item : items) {
        QAction *action = menu->addAction(item.caption);
        // The key, unlike the caption, does not depend on the wording shown, so an item can be
        // found by object name or recognised by its data.
        action->setObjectName(item.key);
        action->setData(item.key);
        connect(action, &QAction::triggered, this, item.opening);
    }
    button->setMenu(menu);
    ui.Toolbar1->addWidget(button);
}

// Every entry opens its window through the menu's own item, so that the toolbar, the
// menu and the shortcut open it the same way; only the add, modify and delete member
// windows open modal from here while the menu opens them beside the main window.
void MDIMain::BuildToolbar()
{
    ui.Toolbar1->setIconSize(QSize(32, 32));
    AddDropDown(QStringLiteral("浏览信息"), QStyle::SP_FileDialogContentsView,
                {{QStringLiteral("查询碟片"), QStringLiteral("DPChaXun"), AsMenuItem(ui.CxDiepian)},
                 {QStringLiteral("查询会员"), QStringLiteral("HYChaXun"), AsMenuItem(ui.SouHuiyuan)}});
    ui.Toolbar1->addSeparator();
    AddButton(QStringLiteral("新增音像"), QStyle::SP_DriveCDIcon, AsMenuItem(ui.TjDiepian));
    AddButton(QStringLiteral("会员注册"), QStyle::SP_FileDialogNewFolder, Modal<FrmTjHuiyuan>());
    ui.Toolbar1->addSeparator();
    AddButton(QStringLiteral("音像出租"), QStyle::SP_ArrowForward, AsMenuItem(ui.Chuzu));
    AddButton(QStringLiteral("音像归还"), QStyle::SP_ArrowBack, AsMenuItem(ui.GuiHuan));
    ui.Toolbar1->addSeparator();
    AddDropDown(QStringLiteral("音像管理"), QStyle::SP_DriveDVDIcon,
                {{QStringLiteral("修改碟片"), QStringLiteral("XGDiePian"), AsMenuItem(ui.XgDiepian)},
                 {QStringLiteral("删除碟片"), QStringLiteral("DelDianPian"), AsMenuItem(ui.DpDel)}});
    AddDropDown(QStringLiteral("会员管理"), QStyle::SP_FileDialogDetailedView,
                {{QStringLiteral("修改会员"), QStringLiteral("HyXiuGai"), Modal<FrmHyXiuGai>()},
                 {QStringLiteral("删除会员"), QStringLiteral("DelHuiYuan"), Modal<FrmDelHuiYuan>()},
                 {QStringLiteral("会员冲值"), QStringLiteral("HyChongZhi"), AsMenuItem(ui.chongzhi)}});
    ui.Toolbar1->addSeparator();
    AddButton(QStringLiteral("统计信息"), QStyle::SP_FileDialogListView, AsMenuItem(ui.Jychaxun));
    AddButton(QStringLiteral("数据备份"), QStyle::SP_DialogSaveButton, AsMenuItem(ui.backup));
    ui.Toolbar1->addSeparator();
    AddButton(QStringLiteral("锁定系统"), QStyle::SP_MessageBoxWarning, AsMenuItem(ui.suoding));
    // Goes through close() and not straight to the program's end, so that the lock check and the
    // exit question in MDIForm_Unload apply here too.
    AddButton(QStringLiteral("退出系统"), QStyle::SP_DialogCloseButton, [this] { close(); });
}

void MDIMain::BuildStatusBar()
{
    // The order of the names is the order of the panels, which the rest of the class addresses by
    // number: Panel(1) is 登录身份, Panel(7) is 时间. A name inserted in the middle shifts the numbers
    // used in ApplyRole and ClockTimer_Timer, and the split between left and right below.
    const QStringList names{QStringLiteral("登录身份"), QStringLiteral("当前窗口"), QStringLiteral("快捷键"),
                            QStringLiteral("大写锁定"), QStringLiteral("数字锁定"), QStringLiteral("日期"),
                            QStringLiteral("时间")};
    for (int i = 0; i < names.size(); ++i) {
        auto *panel = new QLabel(ui.StatusBar1);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        // A screen reader reads a label's text as its name, and hears each change; the
        // description says which panel it is.
        panel->setAccessibleDescription(names.at(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // Room for a date and 12 pixels more. As a minimum it also holds for panels without text,
        // so the CAPS and NUM panels keep their place while the keys are off.
        panel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 12);
        panel->setAlignment(Qt::AlignCenter);
        // The first three panels stand on the left and share the free width 1 : 1 : 2, the
        // shortcut list getting the double share. The other four are permanent widgets on the
        // right, which a temporary status message does not cover.
        if (i < 3)
            ui.StatusBar1->addWidget(panel, i == 2 ? 2 : 1);
        else
            ui.StatusBar1->addPermanentWidget(panel);
        Panels.append(panel);
    }
    // Index 2 of the list is Panel(3), 快捷键. The text is fixed and not read from the menu items, so
    // a changed shortcut has to be changed here as well.
    Panels.at(2)->setText(QStringLiteral("F3-出租 F4-归还 F6-会员注册 F7-新增碟片"));
}

// Counts from one, like the object names Panel1 to Panel7, while the list counts from zero:
// Panel(4) is Panels.at(3), 大写锁定. The index must lie between 1 and 7, because at() requires a
// valid position.
QLabel *MDIMain::Panel(int index) const
{
    return Panels.at(index - 1);
}

// This only switches items off and never on again, so it suits a fresh window and one role.
// FrmLogin keeps to that: it creates a new MDIMain for each login and calls this before showing
// it.
void MDIMain::ApplyRole(const QString &role)
{
    // Only the administrator's role opens everything: any other value (empty, unknown,
    // from an older or restored file) gets a clerk's limits.
    if (role != RoleAdministrator) {
        ui.YgGuanli->setEnabled(false);
        // The menu's title and its items are disabled separately, since an item has an enabled
        // state of its own. F10_KeyPress also looks at the title's state and passes over a
        // disabled menu.
        ui.SheZhi->menuAction()->setEnabled(false);
        for (QAction *item : ui.SheZhi->actions())
            item->setEnabled(false);
        ui.DelShuju->setEnabled(false);
        ui.ShuJuJianCha->setEnabled(false);
        ui.ShuJuKuSheZhi->setEnabled(false);
    }
    // A role that is neither of the two leaves the panel without text, although the clerk's limits
    // above already apply.
    if (role == RoleAdministrator)
        Panel(1)->setText(QStringLiteral("管理员登陆"));
    else if (role == RoleStaff)
        Panel(1)->setText(QStringLiteral("普通员工登陆"));
}

void MDIMain::ClockTimer_Timer()
{
    // One reading of the clock serves both panels, so around midnight the date and the time cannot
    // come from different days.
    const QDateTime now = QDateTime::currentDateTime();
    Panel(6)->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    Panel(7)->setText(now.toString(QStringLiteral("HH:mm:ss")));
    // The keys are read at each tick, so a press of Caps Lock may take up to a second to show.
    const LockKeys keys = ReadLockKeys();
    Panel(4)->setText(keys.capsLock ? QStringLiteral("CAPS") : QString());
    Panel(5)->setText(keys.numLock ? QStringLiteral("NUM") : QString());
}

void MDIMain::closeEvent(QCloseEvent *event)
{
    MDIForm_Unload(event);
}

// Ignoring the event keeps the window open and makes close() return false, which zhuxiao_Click
// relies on. The lock is tested first, so that a locked program does not even ask the question.
void MDIMain::MDIForm_Unload(QCloseEvent *event)
{
    // While the program is locked nothing ends it, not even the session's end.
    if (WindowOpener::IsOpen<FrmSuoDing>()) {
        event->ignore();
        return;
    }
    ExitAnswer = MessageBox::question(this, QStringLiteral("退出系统"), QStringLiteral("你确定要退出吗？"));
    // Only the answer No stops the close; whatever else the box returns lets it go on.
    if (ExitAnswer == MessageBox::Answer::No) {
        event->ignore();
        return;
    }
    // The child windows are closed after the question, so that a No leaves them as they were. The
    // event is accepted without asking whether they all closed.
    ui.Workspace1->closeAllSubWindows();
    event->accept();
}

// The slots from here on differ in the window type and in one of three ways of opening it: modal
// over the main window, as a child in ClientArea(), or as a top-level window that is handed no
// parent.
void MDIMain::TjDiepian_Click()
{
    WindowOpener::OpenModal<FrmTjDiepian>(this);
}

void MDIMain::XgDiepian_Click()
{
    WindowOpener::OpenModal<FrmDpXiuGai>(this);
}

void MDIMain::DpDel_Click()
{
    WindowOpener::OpenModal<FrmDelDiepian>(this);
}

// A child window leaves the menu and the toolbar usable while it is open, so the clerk can look
// something up and go on working.
void MDIMain::CxDiepian_Click()
{
    WindowOpener::OpenChild<FrmChaXun>(ClientArea());
}

// Serves the menu item only. The toolbar's 会员注册 opens the same window by Modal and does not pass
// through here, so a change may be needed in BuildToolbar as well. The same goes for
// XgHuiyuan_Click and DelHuiyuan_Click.
void MDIMain::TjHuiyuan_Click()
{
    WindowOpener::OpenTopLevel<FrmTjHuiyuan>();
}

void MDIMain::XgHuiyuan_Click()
{
    WindowOpener::OpenTopLevel<FrmHyXiuGai>();
}

void MDIMain::chongzhi_Click()
{
    WindowOpener::OpenModal<FrmHyChongZhi>(this);
}

void MDIMain::SouHuiyuan_Click()
{
    WindowOpener::OpenChild<FrmHyChaXun>(ClientArea());
}

void MDIMain::DelHuiyuan_Click()
{
    WindowOpener::OpenTopLevel<FrmDelHuiYuan>();
}

void MDIMain::Chuzu_Click()
{
    WindowOpener::OpenModal<FrmChuZu>(this);
}

void MDIMain::GuiHuan_Click()
{
    WindowOpener::OpenModal<FrmGuiHuan>(this);
}

void MDIMain::Jychaxun_Click()
{
    WindowOpener::OpenModal<FrmTongJi>(this);
}

void MDIMain::CdXiaoPiao_Click()
{
    WindowOpener::OpenModal<FrmCdXiaoPiao>(this);
}

void MDIMain::lxgl_Click()
{
    WindowOpener::OpenModal<FrmLxGuanli>(this);
}

void MDIMain::Yuyan_Click()
{
    WindowOpener::OpenModal<FrmYyGuanli>(this);
}

void MDIMain::dpleibie_Click()
{
    WindowOpener::OpenModal<FrmLbGuanLi>(this);
}

void MDIMain::GhsGuanLi_Click()
{
    WindowOpener::OpenModal<FrmGhsGuanLi>(this);
}

void MDIMain::yqsz_Click()
{
    WindowOpener::OpenModal<FrmYqSheZhi>(this);
}

void MDIMain::YuQi_Click()
{
    WindowOpener::OpenModal<FrmYuQi>(this);
}

void MDIMain::DySheZhi_Click()
{
    WindowOpener::OpenModal<FrmDySheZhi>(this);
}

void MDIMain::xiugaipwd_Click()
{
    WindowOpener::OpenModal<FrmXgPwd>(this);
}

void MDIMain::backup_Click()
{
    WindowOpener::OpenModal<FrmBackUp>(this);
}

// The slot does not look at the role: for a clerk ApplyRole has disabled the menu item that leads
// here. DelShuju_Click, ShuJuJianCha_Click and ShuJuKuSheZhi_Click work the same way.
void MDIMain::YgGuanli_Click()
{
    WindowOpener::OpenModal<FrmYgGuanLi>(this);
}

void MDIMain::DelShuju_Click()
{
    WindowOpener::OpenTopLevel<FrmDelShuJu>();
}

void MDIMain::ShuJuJianCha_Click()
{
    WindowOpener::OpenModal<FrmShuJuJianCha>(this);
}

void MDIMain::ShuJuKuSheZhi_Click()
{
    WindowOpener::OpenModal<FrmShuJuKuSheZhi>(this);
}

// As long as this window is open, MDIForm_Unload ignores every request to close the main window.
void MDIMain::suoding_Click()
{
    WindowOpener::OpenModal<FrmSuoDing>(this);
}

void MDIMain::zhuxiao_Click()
{
    // Between the main window closing and the login showing, no window is up; that is
    // not the end of the program.
    QEventLoopLocker keepRunning;
    // Refused when the exit question is answered No: the same login goes on.
    if (!close())
        return;
    // The login gets no parent, because this window has just been closed and is due to be deleted.
    // The next login builds a new MDIMain, so the limits of the old role do not carry over.
    WindowOpener::OpenModal<FrmLogin>(nullptr);
}

// F10, as Alt alone does: the keyboard in the menu bar, on its first menu.
void MDIMain::F10_KeyPress()
{
    // Stops at the first menu that can be used. If none is enabled and visible, the key does
    // nothing.
    for (QAction *menu : menuBar()->actions()) {
        if (menu->isEnabled() && menu->isVisible()) {
            menuBar()->setActiveAction(menu);
            return;
        }
    }
}

void MDIMain::helpf1_Click()
{
    // The page of the child window the clerk works in, else the main window's.
    QWidget *focus = QApplication::focusWidget();
    // The focus widget is null when the program does not have the keyboard, and it may belong to
    // another top-level window; both cases fall back to the main window. Child windows are not
    // top-level, so window() of a widget inside one is this main window.
    ShowHelp(focus && focus->window() == this ? focus : this);
}

void MDIMain::about_Click()
{
    WindowOpener::OpenModal<FrmAbout>(this);
}
