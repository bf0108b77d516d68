#pragma once

#include "ReferenceListEditor.h"

// The disc categories (类别).
class FrmLbGuanLi : public ReferenceListEditor
{
    Q_OBJECT

public:
    explicit FrmLbGuanLi(QWidget *parent = nullptr);
};
