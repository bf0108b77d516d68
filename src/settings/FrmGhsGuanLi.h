#pragma once

#include "ReferenceListEditor.h"

// The suppliers of discs (供货商). Their names need not be unique.
class FrmGhsGuanLi : public ReferenceListEditor
{
    Q_OBJECT

public:
    explicit FrmGhsGuanLi(QWidget *parent = nullptr);
};
