/*
 * Runs the shared list editor on the languages; unlike a list read on showing, this one is read
 * during construction, and a delete moves on to the next row.
 */
#include "FrmYyGuanli.h"

namespace {

ReferenceList Languages()
{
    return {
        QStringLiteral("语言"),
        QStringLiteral("语言类别管理"),
        QStringLiteral("类别："),
        QStringLiteral("请选择你要编辑的类别"),
        QStringLiteral("请输入语言"),
        QStringLiteral("该语言已更新成功！"),
        QStringLiteral("该语言已添加成功！"),
        QStringLiteral("该语言已存在！"),
        QStringLiteral("请至少设置一种语言"),
        /* readAtLoad */ true,
        /* keepsEntryAfterDuplicate */ false,
        /* deleteMovesToNext */ true,
    };
}

}

FrmYyGuanli::FrmYyGuanli(QWidget *parent) : ReferenceListEditor(Languages(), parent) {}
