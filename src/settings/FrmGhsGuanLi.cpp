/*
 * Runs the shared list editor on the suppliers; a duplicate found by the name check keeps the
 * entry for correction.
 */
#include "FrmGhsGuanLi.h"

namespace {

ReferenceList Suppliers()
{
    // Filled by position: the order must match the members of ReferenceList.
    return {
        QStringLiteral("供货商"),
        QStringLiteral("供货商管理"),
        QStringLiteral("供货商："),
        QStringLiteral("请选择你要编辑的供货商"),
        QStringLiteral("请输入供货商"),
        QStringLiteral("供货商更新成功！"),
        QStringLiteral("碟片供货商添加成功！"),
        QStringLiteral("该供货商已存在！"),
        QStringLiteral("请至少设置一个供货商"),
        /* readAtLoad */ false,
        /* keepsEntryAfterDuplicate */ true,
        /* deleteMovesToNext */ false,
    };
}

}

FrmGhsGuanLi::FrmGhsGuanLi(QWidget *parent) : ReferenceListEditor(Suppliers(), parent) {}
