#include "FrmBackUp.h"

#include "besidefile.h"
#include "dberror.h"
#include "errorbox.h"
#include "dbfile.h"
#include "dialect.h"
#include "filedialog.h"
#include "forms.h"
#include "messagebox.h"
#include "module1.h"
#include "places.h"
#include "serverbackup.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace {

QString DatabaseFilter()
{
    return QStringLiteral("数据库文件(*.mdb)");
}

// A shop on a server is backed up as the server's dump, not as a database file.
bool OnServer()
{
    return IsServerDatabase(GetDatabase());
}

QString BackupFilter()
{
    return OnServer() ? QStringLiteral("数据库备份(*.dump)") : DatabaseFilter();
}

}

FrmBackUp::FrmBackUp(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 8400, 2000);
    setCancelButton(ui.CmdCancel);
    setDefaultButton(ui.CmdBak);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setParent(this);
    Timer1.setInterval(100);
    Timer1.setSingleShot(true);

    connect(ui.Command1, &QPushButton::clicked, this, &FrmBackUp::Command1_Click);
    connect(ui.Command2, &QPushButton::clicked, this, &FrmBackUp::Command2_Click);
    connect(ui.CmdBak, &QPushButton::clicked, this, &FrmBackUp::CmdBak_Click);
    connect(ui.CmdHuiFu, &QPushButton::clicked, this, &FrmBackUp::CmdHuiFu_Click);
    connect(ui.CmdCancel, &QPushButton::clicked, this, &FrmBackUp::CmdCancel_Click);
    connect(&Timer1, &QTimer::timeout, this, &FrmBackUp::Timer1_Timer);

    Form_Load();
}

void FrmBackUp::Form_Load()
{
    CentreOnScreen(this);
    ui.DBPathList->setText(OnServer() ? GetDatabase() : GetDatabasePath());
    ui.BDBPathList->setText(BackUpFolder() + QStringLiteral("/Data")
                            + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                            + (OnServer() ? QStringLiteral(".dump") : QStringLiteral(".mdb")));
    // The server's database is the one Database= names.
    ui.Command1->setEnabled(!OnServer());
    // Without the folder the default backup cannot be written; say so now rather than
    // only at the first backup.
    // Its owner's only: the backups hold the members' addresses and telephones.
    try {
        MakePrivateFolder(BackUpFolder());
    } catch (const DbError &) {
        MessageBox::warning(this, QString(), QStringLiteral("无法创建备份文件夹：") + BackUpFolder());
    }
    // What a copy interrupted by a crash or a kill left beside its target.
    try {
        RemoveUnfinishedCopies(BackUpFolder());
        RemoveUnfinishedCopies(DatabaseFolder());
    } catch (const DbError &error) {
        MessageBox::warning(this, QString(), error.description());
    }
}

void FrmBackUp::Command1_Click()
{
    const QString name = FileDialog::getOpenFileName(this, QStringLiteral("选择数据库文件"),
                                                     DatabaseFolder(), DatabaseFilter());
    if (!name.isEmpty())
        ui.DBPathList->setText(name);
}

void FrmBackUp::Command2_Click()
{
    // The backup file may be new (a backup to another name), or one to restore from.
    const QString name =
        FileDialog::getSaveFileName(this, QStringLiteral("选择备份文件"), BackUpFolder(), BackupFilter());
    if (!name.isEmpty())
        ui.BDBPathList->setText(name);
}

void FrmBackUp::CmdBak_Click()
{
    const QString source = ui.DBPathList->text();
    const QString target = ui.BDBPathList->text();
    RunCopy(source, ui.CmdBak, MessageBox::Icon::None, [&] {
        if (OnServer())
            BackupServerDatabase(source, target);
        else
            BackupDatabase(source, target);
        m_doneText = QStringLiteral("已完成！");
        return true;
    });
}

void FrmBackUp::CmdHuiFu_Click()
{
    const QString source = ui.BDBPathList->text();
    const QString target = ui.DBPathList->text();
    RunCopy(source, ui.CmdHuiFu, MessageBox::Icon::Warning, [&] {
        // On a server the shop of every counter is replaced: asked first, and a stray
        // Enter answers 否.
        if (OnServer()
            && MessageBox::question(this, QString(),
                                    QStringLiteral("还原将用所选备份替换服务器上本店的全部数据，各收银台都会看到还原后的数据。"
                                                   "还原前的数据会先备份到BackUp文件夹。\r\n确定要还原吗？"),
                                    MessageBox::Buttons::YesNoDefaultNo)
                != MessageBox::Answer::Yes)
            return false;
        // Only a backup that holds exactly this program's database may replace it.
        const RestoreOutcome outcome = OnServer() ? RestoreServerDatabase(source, target, BackUpFolder())
                                                  : RestoreDatabase(source, target, BackUpFolder());
        if (!outcome.refusal.isEmpty()) {
            MessageBox::warning(this, QString(), outcome.refusal + QStringLiteral("，数据库没有还原。"));
            return false;
        }
        m_doneText = QStringLiteral("已完成！");
        if (!outcome.keptCopy.isEmpty())
            m_doneText += QStringLiteral("\n还原前的数据库已保存为：") + QDir::toNativeSeparators(outcome.keptCopy);
        return true;
    });
}

// What backup and restore share: the controls are off while the file is copied, a
// missing source keeps the button that asked off, and the completion box follows
// only a copy that was made.
void FrmBackUp::RunCopy(const QString &source, QPushButton *button, MessageBox::Icon missingIcon,
                        const std::function<bool()> &copy)
{
    SetControlsEnabled(false);
    if (!(button == ui.CmdBak && OnServer()) && !QFileInfo(source).isFile()) {
        MessageBox::show(this, missingIcon, QString(), QStringLiteral("没有数据库文件！"));
        SetControlsEnabled(true);
        button->setEnabled(false);
        return;
    }
    bool copied = false;
    try {
        copied = copy();
    } catch (const DbError &error) {
        ShowErrorBox(error);
    }
    if (copied)
        Timer1.start();
    SetControlsEnabled(true);
}

void FrmBackUp::CmdCancel_Click()
{
    close();
}

void FrmBackUp::Timer1_Timer()
{
    MessageBox::information(this, QStringLiteral("数据"), m_doneText);
}

void FrmBackUp::SetControlsEnabled(bool enabled)
{
    ui.CmdHuiFu->setEnabled(enabled);
    ui.CmdBak->setEnabled(enabled);
    ui.CmdCancel->setEnabled(enabled);
    ui.BDBPathList->setEnabled(enabled);
    ui.DBPathList->setEnabled(enabled);
}
