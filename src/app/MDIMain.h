#pragma once

#include "mainframe.h"
#include "messagebox.h"
#include "ui_MDIMain.h"

#include <QMainWindow>
#include <QStyle>
#include <QTimer>
#include <functional>

class QLabel;
class QToolButton;

// The frame of the program after the login: menus, toolbar and status bar; every
// other window opens from here.
class MDIMain : public QMainWindow, public MainFrame
{
    Q_OBJECT

public:
    explicit MDIMain(QWidget *parent = nullptr);

    // The login's restrictions for the role, and its line in panel 1.
    void ApplyRole(const QString &role);
    // Panels are counted from 1, as the status bar shows them.
    QLabel *Panel(int index) const override;
    QMdiArea *ClientArea() const override { return ui.Workspace1; }

    // The answer to the last exit question.
    MessageBox::Answer ExitAnswer = MessageBox::Answer::No;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void TjDiepian_Click();
    void XgDiepian_Click();
    void DpDel_Click();
    void CxDiepian_Click();
    void TjHuiyuan_Click();
    void XgHuiyuan_Click();
    void chongzhi_Click();
    void SouHuiyuan_Click();
    void DelHuiyuan_Click();
    void Chuzu_Click();
    void GuiHuan_Click();
    void Jychaxun_Click();
    void CdXiaoPiao_Click();
    void lxgl_Click();
    void Yuyan_Click();
    void dpleibie_Click();
    void GhsGuanLi_Click();
    void yqsz_Click();
    void YuQi_Click();
    void DySheZhi_Click();
    void xiugaipwd_Click();
    void backup_Click();
    void YgGuanli_Click();
    void DelShuju_Click();
    void ShuJuJianCha_Click();
    void ShuJuKuSheZhi_Click();
    void suoding_Click();
    void zhuxiao_Click();
    void helpf1_Click();
    void F10_KeyPress();
    void about_Click();
    void ClockTimer_Timer();

private:
    void MDIForm_Unload(QCloseEvent *event);
    void BuildToolbar();
    void BuildStatusBar();
    // What a toolbar entry does when clicked.
    using Opening = std::function<void()>;
    struct DropDownItem
    {
        QString caption;
        QString key;
        Opening opening;
    };
    // The menu's own item: its window opens as from the menu and the item's shortcut.
    static Opening AsMenuItem(QAction *item);
    // Opened modal where the menu opens it beside the main window.
    template <class Window>
    Opening Modal();
    void AddButton(const QString &caption, QStyle::StandardPixmap picture, const Opening &opening);
    void AddDropDown(const QString &caption, QStyle::StandardPixmap picture, const QList<DropDownItem> &items);
    // "Toolbar1_Button" and the position, 1 the leftmost, separators counted.
    QString NextButtonName() const;

    Ui::MDIMain ui;
    QList<QLabel *> Panels;
    QTimer ClockTimer;
};
