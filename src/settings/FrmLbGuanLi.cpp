/*
 * Runs the shared list editor on the disc categories, read when the window is shown; a duplicate
 * name drops the entry and goes back to the list.
 */
#include "FrmLbGuanLi.h"

namespace {

ReferenceList Categories()
{
    return {
        QStringLiteral("类别"),
        QStringLiteral("音像类别管理"),
        QStringLiteral("类别："),
        QStringLiteral("请选择你要编辑的类别"),
        QStringLiteral("请输入类别"),
        QStringLiteral("类别更新成功！"),
        QStringLiteral("碟片类别添加成功！"),
        QStringLiteral("该类别已存在！"),
        QStringLiteral("请至少设置一种类型"),
        /* readAtLoad */ false,
        /* keepsEntryAfterDuplicate */ false,
        /* deleteMovesToNext */ false,
    };
}

}

FrmLbGuanLi::FrmLbGuanLi(QWidget *parent) : ReferenceListEditor(Categories(), parent) {}
