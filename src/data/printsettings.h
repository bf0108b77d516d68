#pragma once

#include "settings.h"

#include <QSqlDatabase>

// The settings of slips and label sheets, kept with the shop's other settings.

// The shop's name and address at the head of every slip; empty leaves the line out.
const TextSetting &ShopNameSetting();
const TextSetting &ShopAddressSetting();
// 1: a slip is printed after each rental, return, registration and recharge.
const IntegerSetting &PrintAfterTransactionSetting();
// The paper of the slips, one of SlipPaper.
const IntegerSetting &SlipPaperSetting();
// The printer the print dialog chose; empty until it was first shown.
const TextSetting &PrinterSetting();
// The grid of an A4 label sheet.
const IntegerSetting &LabelColumnsSetting();
const IntegerSetting &LabelRowsSetting();

// The papers a slip is laid out for: receipt rolls of 58 and 80 mm, as long as the
// slip needs, and A4. The numbers are the stored ones.
enum class SlipPaper { Roll58 = 0, Roll80 = 1, A4 = 2 };

SlipPaper ReadSlipPaper(const QSqlDatabase &db, BrokenSettings &broken);
bool ReadPrintAfterTransaction(const QSqlDatabase &db, BrokenSettings &broken);

// All of them at once, as the print settings window shows and stores them.
struct PrintSettings
{
    QString shopName;
    QString shopAddress;
    bool printAfterTransaction = false;
    SlipPaper paper = SlipPaper::Roll80;
    QString printer;
    int labelColumns = 3;
    int labelRows = 8;
};

PrintSettings ReadPrintSettings(const QSqlDatabase &db, BrokenSettings &broken);
// Stores every value in one transaction; one that breaks its setting's rule throws
// DbError and nothing is stored.
void WritePrintSettings(const QSqlDatabase &db, const PrintSettings &settings);
