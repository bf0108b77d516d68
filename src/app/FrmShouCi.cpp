/*
 * Gives a shop its database in one of two ways, chosen by radio button: created new with an
 * administrator account, or restored from a backup file. The chosen mode decides which frame is
 * enabled and which of two methods the OK button runs. Both methods return false once they have
 * told the clerk what is wrong, which keeps the window open, and let a DbError pass up to the
 * button's handler. Only a true result accepts the dialog.
 */
#include "FrmShouCi.h"

#include "accountrule.h"
#include "dberror.h"
#include "dbfile.h"
#include "demo.h"
#include "errorbox.h"
#include "filedialog.h"
#include "forms.h"
#include "keyfilters.h"
#include "messagebox.h"
#include "places.h"
#include "schema.h"

#include <QDir>

namespace {

const QString Title = QStringLiteral("首次使用");

}

FrmShouCi::FrmShouCi(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 7200, 5400);
    setWindowIcon(QApplication::windowIcon());
    InstallKeyFilter(ui.TxtZhangHao, KeyFilter::NoApostrophe);
    InstallKeyFilter(ui.TxtMiMa, KeyFilter::NoApostrophe);
    InstallKeyFilter(ui.TxtQueRen, KeyFilter::NoApostrophe);

    // Registered before Form_Load runs, because its SetMode call is the first to apply these
    // rules.
    m_modeControls.enable(ui.Frame1, {Mode::New});
    m_modeControls.enable(ui.Frame2, {Mode::Restore});

    connect(ui.OptionXinJian, &QRadioButton::clicked, this, &FrmShouCi::OptionXinJian_Click);
    connect(ui.OptionHuiFu, &QRadioButton::clicked, this, &FrmShouCi::OptionHuiFu_Click);
    connect(ui.CmdLiuLan, &QPushButton::clicked, this, &FrmShouCi::CmdLiuLan_Click);
    connect(ui.CmdOK, &QPushButton::clicked, this, &FrmShouCi::CmdOK_Click);
    connect(ui.CmdCancel, &QPushButton::clicked, this, &FrmShouCi::CmdCancel_Click);
    setDefaultButton(ui.CmdOK);
    setCancelButton(ui.CmdCancel);

    Form_Load();
}

void FrmShouCi::Form_Load()
{
    ui.LabWeiZhi->setText(QStringLiteral("数据保存在：") + QDir::toNativeSeparators(DataFolder()));
    // Most shops keep the usual name; typing another replaces it at once.
    ui.TxtZhangHao->setText(QStringLiteral("admin"));
    ui.TxtZhangHao->selectAll();
    ui.TxtZhangHao->setFocus();
    SetMode(Mode::New);
    CentreOnScreen(this);
}

void FrmShouCi::SetMode(Mode mode)
{
    // CmdOK_Click reads m_mode, so it changes together with the enabled frame: the clerk gets the
    // action whose boxes can be filled in.
    m_mode = mode;
    m_modeControls.apply(mode);
}

void FrmShouCi::OptionXinJian_Click()
{
    SetMode(Mode::New);
    ui.TxtZhangHao->setFocus();
}

void FrmShouCi::OptionHuiFu_Click()
{
    SetMode(Mode::Restore);
    ui.TxtBeiFen->setFocus();
}

void FrmShouCi::CmdLiuLan_Click()
{
    const QString name = FileDialog::getOpenFileName(this, QStringLiteral("选择备份文件"), QDir::homePath(),
                                                     QStringLiteral("数据库文件(*.mdb)"));
    // An empty name means that no file was chosen; a path already in the box then stays.
    if (!name.isEmpty())
        ui.TxtBeiFen->setText(name);
}

// The result is false every time, so that a failed check can tell the clerk, put the cursor in the
// box at fault and leave its caller in one return statement.
bool FrmShouCi::Refuse(const QString &text, QLineEdit *box)
{
    MessageBox::warning(this, Title, text);
    box->setFocus();
    box->selectAll();
    return false;
}

// The checks stop at the first problem, so the clerk sees one message at a time, and the disk is
// not touched until all of them have passed.
bool FrmShouCi::MakeNewShop()
{
    const QString account = ui.TxtZhangHao->text();
    const QString password = ui.TxtMiMa->text();
    if (account.isEmpty())
        return Refuse(QStringLiteral("请输入管理员帐号！"), ui.TxtZhangHao);
    if (const QString problem = LoginRuleProblem(account, QStringLiteral("帐号")); !problem.isEmpty())
        return Refuse(problem, ui.TxtZhangHao);
    if (password.isEmpty())
        return Refuse(QStringLiteral("请输入密码！"), ui.TxtMiMa);
    if (ui.TxtQueRen->text().isEmpty())
        return Refuse(QStringLiteral("请再次输入密码！"), ui.TxtQueRen);
    // Compared before the password's own rule is applied, so that the rule judges a password typed
    // the same way twice.
    if (ui.TxtQueRen->text() != password)
        return Refuse(QStringLiteral("两次输入的密码不同,请重新输入！"), ui.TxtQueRen);
    if (const QString problem = LoginRuleProblem(password, QStringLiteral("密码")); !problem.isEmpty())
        return Refuse(problem, ui.TxtMiMa);

    // mkpath also succeeds when the folder is already there, so a second try after a failure gets
    // past this step.
    if (!QDir().mkpath(DatabaseFolder())) {
        MessageBox::warning(this, Title, QStringLiteral("无法创建数据文件夹：") + QDir::toNativeSeparators(DatabaseFolder()));
        return false;
    }
    const bool demo = ui.CheckShiLi->isChecked();
    // Made aside and renamed into place when whole, as chengyu-newdb makes it.
    CreateDatabaseFile(GetDatabasePath(), account, password, [demo](DataSource &db) {
        if (demo)
            AddDemoData(db);
    });
    // Reached only if CreateDatabaseFile did not throw; after a failure account() does not name an
    // account that was never stored.
    m_account = account;
    return true;
}

bool FrmShouCi::RestoreShop()
{
    const QString backup = ui.TxtBeiFen->text();
    if (backup.isEmpty())
        return Refuse(QStringLiteral("请选择备份文件！"), ui.TxtBeiFen);
    if (!QDir().mkpath(DatabaseFolder())) {
        MessageBox::warning(this, Title, QStringLiteral("无法创建数据文件夹：") + QDir::toNativeSeparators(DatabaseFolder()));
        return false;
    }
    // A restore can fail in two ways: with a refusal text, told here with the cursor back in the
    // file box, or with a DbError, which CmdOK_Click catches.
    const RestoreOutcome outcome = RestoreDatabase(backup, GetDatabasePath(), BackUpFolder());
    if (!outcome.refusal.isEmpty())
        return Refuse(outcome.refusal + QStringLiteral("，数据库没有还原。"), ui.TxtBeiFen);
    return true;
}

void FrmShouCi::CmdOK_Click()
{
    try {
        if (m_mode == Mode::New ? MakeNewShop() : RestoreShop())
            accept();
    } catch (const DbError &error) {
        // Nothing is left under the database's name: the clerk may try again.
        ShowErrorBox(error);
    }
}

void FrmShouCi::CmdCancel_Click()
{
    // FrmLogin ends the program on any result but Accepted, so cancelling here cancels the start.
    reject();
}
