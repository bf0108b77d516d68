#include "FrmDelShuJu.h"

#include "datasource.h"
#include "dberror.h"
#include "errorbox.h"
#include "forms.h"
#include "messagebox.h"
#include "module1.h"

#include <QList>
#include <utility>

FrmDelShuJu::FrmDelShuJu(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 5000, 2900);
    connect(ui.Command1, &QPushButton::clicked, this, &FrmDelShuJu::Command1_Click);
    connect(ui.Command2, &QPushButton::clicked, this, &FrmDelShuJu::Command2_Click);
    CentreOnScreen(this);
}

void FrmDelShuJu::Command1_Click()
{
    if (MessageBox::warning(this, QString(),
                            QStringLiteral("你确定要清空这些表吗？此操作将不可恢复，执行前清先备份数据！"),
                            MessageBox::Buttons::YesNo)
        != MessageBox::Answer::Yes)
        return;

    const QList<std::pair<QCheckBox *, QString>> tables = {
        {ui.Check1, QStringLiteral("会员")},     {ui.Check2, QStringLiteral("碟片")},
        {ui.Check3, QStringLiteral("交易")},     {ui.Check4, QStringLiteral("会员类型")},
        {ui.Check5, QStringLiteral("语言")},     {ui.Check6, QStringLiteral("类别")},
        {ui.Check7, QStringLiteral("供货商")},
    };
    QStringList failed;
    bool emptiedAny = false;
    for (const auto &[check, table] : tables) {
        if (!check->isChecked())
            continue;
        // Each table on its own: one that cannot be emptied does not keep the others.
        try {
            RunSql(QStringLiteral("delete from ") + table);
            emptiedAny = true;
        } catch (const DbError &error) {
            ShowErrorBox(error);
            failed.append(table);
        }
    }
    // Success is claimed only for what was emptied; each failure had its own error box.
    if (failed.isEmpty()) {
        MessageBox::warning(this, QString(), QStringLiteral("表已成功清空！"));
        return;
    }
    QString text = QStringLiteral("以下表没有清空：") + failed.join(QStringLiteral("、")) + QStringLiteral("。");
    if (emptiedAny)
        text += QStringLiteral("其余选中的表已清空。");
    MessageBox::warning(this, QString(), text);
}

void FrmDelShuJu::Command2_Click()
{
    close();
}
