#pragma once

#include "ReferenceListEditor.h"

// The languages a disc can carry (语言).
class FrmYyGuanli : public ReferenceListEditor
{
    Q_OBJECT

public:
    explicit FrmYyGuanli(QWidget *parent = nullptr);
};
