/*
 * Defines the print settings and moves them between the database and PrintSettings. Each
 * definition is a static inside a function, built on first use, so other static objects can use it
 * whatever their initialisation order. Reads and writes share these definitions, which keeps names
 * and limits the same on both sides.
 */
#include "printsettings.h"

#include "sqlutil.h"

const TextSetting &ShopNameSetting()
{
    static const TextSetting setting{QStringLiteral("店名"), QString(), 200};
    return setting;
}

const TextSetting &ShopAddressSetting()
{
    static const TextSetting setting{QStringLiteral("地址"), QString(), 200};
    return setting;
}

const IntegerSetting &PrintAfterTransactionSetting()
{
    static const IntegerSetting setting{QStringLiteral("交易后打印小票"), 0, 0, 1};
    return setting;
}

const IntegerSetting &SlipPaperSetting()
{
    // The default, then the lowest and the highest stored number: 1, 0 and 2. A paper added to
    // SlipPaper after A4 needs the upper end moved with it.
    static const IntegerSetting setting{QStringLiteral("小票纸张"), int(SlipPaper::Roll80), int(SlipPaper::Roll58),
                                        int(SlipPaper::A4)};
    return setting;
}

const TextSetting &PrinterSetting()
{
    static const TextSetting setting{QStringLiteral("打印机"), QString(), 200};
    return setting;
}

const IntegerSetting &LabelColumnsSetting()
{
    // The default 3 is repeated as the initial labelColumns of PrintSettings; change both
    // together.
    static const IntegerSetting setting{QStringLiteral("标签列数"), 3, 1, 5};
    return setting;
}

const IntegerSetting &LabelRowsSetting()
{
    // The default 8 is likewise the initial labelRows of PrintSettings.
    static const IntegerSetting setting{QStringLiteral("标签行数"), 8, 1, 13};
    return setting;
}

SlipPaper ReadSlipPaper(const QSqlDatabase &db, BrokenSettings &broken)
{
    // The cast checks nothing itself; it relies on the setting's range matching the numbers of
    // SlipPaper, which run from 0 to 2 without a gap.
    return SlipPaper(ReadSetting(db, SlipPaperSetting(), broken));
}

bool ReadPrintAfterTransaction(const QSqlDatabase &db, BrokenSettings &broken)
{
    return ReadSetting(db, PrintAfterTransactionSetting(), broken) == 1;
}

// The settings are read one after another, and all report into the caller's one `broken`.
PrintSettings ReadPrintSettings(const QSqlDatabase &db, BrokenSettings &broken)
{
    PrintSettings settings;
    settings.shopName = ReadSetting(db, ShopNameSetting(), broken);
    settings.shopAddress = ReadSetting(db, ShopAddressSetting(), broken);
    settings.printAfterTransaction = ReadPrintAfterTransaction(db, broken);
    settings.paper = ReadSlipPaper(db, broken);
    settings.printer = ReadSetting(db, PrinterSetting(), broken);
    settings.labelColumns = ReadSetting(db, LabelColumnsSetting(), broken);
    settings.labelRows = ReadSetting(db, LabelRowsSetting(), broken);
    return settings;
}

void WritePrintSettings(const QSqlDatabase &db, const PrintSettings &settings)
{
    // Must be opened before the first write. A WriteSetting that throws leaves the function before
    // commit, so the values already written are not kept.
    WriteTransaction transaction(db);
    WriteSetting(db, ShopNameSetting(), settings.shopName);
    WriteSetting(db, ShopAddressSetting(), settings.shopAddress);
    // Stored as 1 or 0, as ReadPrintAfterTransaction compares with 1.
    WriteSetting(db, PrintAfterTransactionSetting(), settings.printAfterTransaction ? 1 : 0);
    WriteSetting(db, SlipPaperSetting(), int(settings.paper));
    WriteSetting(db, PrinterSetting(), settings.printer);
    WriteSetting(db, LabelColumnsSetting(), settings.labelColumns);
    WriteSetting(db, LabelRowsSetting(), settings.labelRows);
    transaction.commit();
}
