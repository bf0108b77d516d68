#include "printsettings.h"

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
    static const IntegerSetting setting{QStringLiteral("标签列数"), 3, 1, 5};
    return setting;
}

const IntegerSetting &LabelRowsSetting()
{
    static const IntegerSetting setting{QStringLiteral("标签行数"), 8, 1, 13};
    return setting;
}

SlipPaper ReadSlipPaper(const QSqlDatabase &db)
{
    return SlipPaper(ReadSetting(db, SlipPaperSetting()));
}

bool ReadPrintAfterTransaction(const QSqlDatabase &db)
{
    return ReadSetting(db, PrintAfterTransactionSetting()) == 1;
}
