#pragma once

// The members, types, discs and rentals the rental tests start from, put into the
// shop's database as the other windows store them.

#include "grids.h"
#include "testshop.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>

inline void AddType(const TestShop &shop, const QString &name, double rent, int limit)
{
    shop.exec(QStringLiteral("insert into 会员类型 (编号, 会员类型, 每日租金, 注册费用, 可借数量) "
                             "values ((select coalesce(max(编号), 0) + 1 from 会员类型), ?, ?, 10, ?)"),
              {name, rent, limit});
}

inline void AddMember(const TestShop &shop, const QString &number, const QString &name, const QString &type,
                      double balance, int borrowed = 0)
{
    shop.exec(QStringLiteral("insert into 会员 (会员编号, 会员姓名, 性别, 会员类型, 会员住址, 会员电话, 帐户余额, "
                             "借阅数量, 加入日期) values (?, ?, '女', ?, '人民路8号', '13800000002', ?, ?, '2024-01-01')"),
              {number, name, type, balance, borrowed});
}

inline void AddDisc(const TestShop &shop, const QString &number, const QString &title, const QString &code,
                    int stock, const QString &star = QStringLiteral("周星驰"))
{
    shop.exec(QStringLiteral("insert into 碟片 (碟片编号, 片名, 拼音简码, 主演, 语言, 类别, 价格, 库存数量, 供货商, 入库日期) "
                             "values (?, ?, ?, ?, '国语', '喜剧', 20, ?, '东方音像', '2024-01-01')"),
              {number, title, code, star, stock});
}

inline void AddRental(const TestShop &shop, const QString &number, const QString &member, const QString &disc,
                      const QString &rentedOn, double rent)
{
    shop.exec(QStringLiteral("insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 备注) "
                             "values (?, ?, ?, ?, ?, '租出')"),
              {number, member, disc, rentedOn, rent});
}

// The positions a grid shows.
inline QList<int> ShownColumns(const QTableView *grid)
{
    QList<int> shown;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (!grid->isColumnHidden(column))
            shown.append(column);
    }
    return shown;
}
