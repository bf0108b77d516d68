/*
 * Registers the staff window in its browsing, adding, editing and search states, and the password
 * change window. Each staff shot adds three accounts, builds and shows the window, then presses
 * its buttons in the order a user would. The order matters, because the same boxes serve adding,
 * editing and searching, and the button pressed before decides which.
 */
#include "FrmXgPwd.h"
#include "FrmYgGuanLi.h"
#include "datasource.h"
#include "gallery.h"
#include "module1.h"
#include "passwords.h"
#include "session.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

void addStaffAccounts()
{
    DataSource accounts;
    accounts.setConnectionString(GetConnectionString());
    accounts.openTable(QStringLiteral("管理员"));
    const QList<QPair<QString, QString>> staff = {
        {QStringLiteral("张三"), RoleStaff},
        {QStringLiteral("李四"), RoleStaff},
        {QStringLiteral("王经理"), RoleAdministrator},
    };
    for (const auto &[name, role] : staff) {
        // Each account is one cycle of addNew, the field values and update, which writes the
        // record.
        accounts.addNew();
        accounts.setValue(QStringLiteral("管理帐号"), name);
        // The column holds a hash, so a plain password must not be written here.
        accounts.setValue(QStringLiteral("管理密码"), HashPassword(QStringLiteral("gallery")));
        accounts.setValue(QStringLiteral("管理权限"), role);
        accounts.update();
    }
}

// The staff window listed (shown), then driven into a state.
FrmYgGuanLi *staffWindow()
{
    // The accounts go in before the window is built, so its list includes them.
    addStaffAccounts();
    auto *window = new FrmYgGuanLi;
    window->show();
    return window;
}

void click(QWidget *window, const char *button)
{
    window->findChild<QPushButton *>(QString::fromLatin1(button))->click();
}

QLineEdit *box(QWidget *window, const char *name)
{
    return window->findChild<QLineEdit *>(QString::fromLatin1(name));
}

void searchFor(QWidget *window, const QString &name)
{
    // The search button only starts the search: the name then goes into the account box, and
    // CmdSave, the button that otherwise saves, carries it out.
    click(window, "CmdSouSuo");
    box(window, "TxtZhangHao")->setText(name);
    click(window, "CmdSave");
}

}

GALLERY_SHOT(staff_browse, [] { return staffWindow(); })

GALLERY_SHOT(staff_adding, [] {
    FrmYgGuanLi *window = staffWindow();
    click(window, "CmdTianJia");
    box(window, "TxtZhangHao")->setText(QStringLiteral("赵六"));
    box(window, "TxtPwd")->setText(QStringLiteral("secret"));
    return window;
})

GALLERY_SHOT(staff_editing, [] {
    FrmYgGuanLi *window = staffWindow();
    // Rows count from 0, so this is the third account. It is selected before the edit button,
    // which acts on the current row.
    window->findChild<QTableView *>(QStringLiteral("DataGrid1"))->selectRow(2);
    click(window, "CmdBianJi");
    return window;
})

GALLERY_SHOT(staff_search, [] {
    FrmYgGuanLi *window = staffWindow();
    searchFor(window, QStringLiteral("李四"));
    return window;
})

GALLERY_SHOT(staff_search_then_edit, [] {
    FrmYgGuanLi *window = staffWindow();
    searchFor(window, QStringLiteral("李四"));
    // Edits straight from the search result, to show that the form leaves the search state
    // properly filled.
    click(window, "CmdBianJi");
    return window;
})

GALLERY_SHOT(password_change, [] {
    // Set before the window is built, as no login has run here to set it.
    CurrentAccount = QStringLiteral("admin");
    auto *window = new FrmXgPwd;
    box(window, "TxtPwd")->setText(QStringLiteral("secret"));
    box(window, "TxtNPwd")->setText(QStringLiteral("new"));
    return window;
})
