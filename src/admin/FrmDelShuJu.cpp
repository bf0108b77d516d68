/*
 * Lets the user tick tables, confirms the choice, offers a backup and then empties the tables one
 * by one. All of it happens in a single click handler, which passes through fixed stages: collect
 * the ticks, ask, back up, clear, report. Leaving at any stage before the clearing loop changes no
 * table. The path of the backup and the list of failed tables are carried forward to word the
 * closing message.
 */
#include "FrmDelShuJu.h"

#include "clearing.h"
#include "dberror.h"
#include "errorbox.h"
#include "forms.h"
#include "messagebox.h"
#include "module1.h"

#include <QDir>
#include <QList>
#include <utility>

FrmDelShuJu::FrmDelShuJu(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 5000, 2900);
    setCancelButton(ui.Command2);
    connect(ui.Command1, &QPushButton::clicked, this, &FrmDelShuJu::Command1_Click);
    connect(ui.Command2, &QPushButton::clicked, this, &FrmDelShuJu::Command2_Click);
    CentreOnScreen(this);
}

void FrmDelShuJu::Command1_Click()
{
    // Pairs each check box with the name of the table it stands for. The order here is also the
    // order in which ticked tables are named in the question and emptied, whatever order they were
    // ticked in.
    const QList<std::pair<QCheckBox *, QString>> tables = {
        {ui.Check1, QStringLiteral("会员")},     {ui.Check2, QStringLiteral("碟片")},
        {ui.Check3, QStringLiteral("交易")},     {ui.Check4, QStringLiteral("会员类型")},
        {ui.Check5, QStringLiteral("语言")},     {ui.Check6, QStringLiteral("类别")},
        {ui.Check7, QStringLiteral("供货商")},
    };
    QStringList ticked;
    for (const auto &[check, table] : tables) {
        if (check->isChecked())
            ticked.append(table);
    }
    if (ticked.isEmpty()) {
        MessageBox::warning(this, QString(), QStringLiteral("没有选择要清空的表，没有清空任何表。"));
        return;
    }
    // A stray Enter answers 否: the shop is emptied only on purpose.
    if (MessageBox::warning(this, QString(),
                            QStringLiteral("你确定要清空这些表吗？此操作将不可恢复，执行前清先备份数据！\r\n要清空的表：")
                                + ticked.join(QStringLiteral("、")),
                            MessageBox::Buttons::YesNoDefaultNo)
        != MessageBox::Answer::Yes)
        return;
    // Stays empty when the backup is declined; the closing message then leaves out the line about
    // the saved copy.
    QString keptCopy;
    // Answering no here does not stop the clearing, it only skips the backup. Stopping is possible
    // at the question before.
    if (MessageBox::question(this, QString(), QStringLiteral("清空前先把数据库备份到BackUp文件夹吗？"))
        == MessageBox::Answer::Yes) {
        try {
            // Thrown as a DbError so that a missing folder ends in the same handler as a failed
            // backup.
            if (!QDir().mkpath(BackUpFolder()))
                throw DbError(QStringLiteral("无法创建备份文件夹：") + BackUpFolder(), DbCode::CantOpen);
            keptCopy = KeepShopBeforeClearing(BackUpFolder());
        } catch (const DbError &error) {
            // Without the backup asked for, nothing is emptied.
            ShowErrorBox(error);
            MessageBox::warning(this, QString(), QStringLiteral("备份没有完成，没有清空任何表。"));
            return;
        }
    }

    QStringList failed;
    for (const QString &table : ticked) {
        // Each table on its own: one that cannot be emptied does not keep the others.
        try {
            Connection connection(GetConnectionString());
            EmptyTable(connection.database(), table);
        } catch (const DbError &error) {
            ShowErrorBox(error);
            failed.append(table);
        }
    }
    const QString kept = keptCopy.isEmpty()
        ? QString()
        : QStringLiteral("\n清空前的数据库已保存为：") + QDir::toNativeSeparators(keptCopy);
    // Success is claimed only for what was emptied; each failure had its own error box.
    if (failed.isEmpty()) {
        MessageBox::warning(this, QString(), QStringLiteral("表已成功清空！") + kept);
        return;
    }
    // With three tables ticked and one failed, the text names that one and adds that the rest were
    // emptied; with all three failed, the addition is left out.
    QString text = QStringLiteral("以下表没有清空：") + failed.join(QStringLiteral("、")) + QStringLiteral("。");
    if (failed.size() < ticked.size())
        text += QStringLiteral("其余选中的表已清空。");
    MessageBox::warning(this, QString(), text + kept);
}

void FrmDelShuJu::Command2_Click()
{
    close();
}
