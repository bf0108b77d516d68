#pragma once

// Rows put straight into a test shop's database, as the counter's windows store them:
// a member type, a member, a disc, an open rental. A test names what it needs; a
// column it leaves empty is stored empty (NULL).

#include "testshop.h"

#include <QString>
#include <QVariant>

// A type with the next free 编号.
inline void AddTypeRow(const TestShop &shop, const QString &name, double rent, int limit, double fee = 10)
{
    shop.exec(QStringLiteral("insert into 会员类型 (编号, 会员类型, 每日租金, 注册费用, 可借数量) "
                             "values ((select coalesce(max(编号), 0) + 1 from 会员类型), ?, ?, ?, ?)"),
              {name, rent, fee, limit});
}

struct MemberRow
{
    QString number;
    QString name;
    QString sex;
    QString type;
    QVariant address;
    QVariant telephone;
    double balance = 0;
    int borrowed = 0;
    QString joined;
};

inline void AddMemberRow(const TestShop &shop, const MemberRow &member)
{
    shop.exec(QStringLiteral("insert into 会员 (会员编号, 会员姓名, 性别, 会员类型, 会员住址, 会员电话, 帐户余额, 借阅数量, "
                             "加入日期) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {member.number, member.name, member.sex, member.type, member.address, member.telephone, member.balance,
               member.borrowed, member.joined});
}

struct DiscRow
{
    QString number;
    QString title;
    QString code;
    QString star;
    int stock = 0;
    QVariant language;
    QVariant category;
    QVariant price;
    QVariant supplier;
    QVariant arrived;
};

inline void AddDiscRow(const TestShop &shop, const DiscRow &disc)
{
    shop.exec(QStringLiteral("insert into 碟片 (碟片编号, 片名, 拼音简码, 主演, 语言, 类别, 价格, 库存数量, 供货商, 入库日期) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {disc.number, disc.title, disc.code, disc.star, disc.language, disc.category, disc.price, disc.stock,
               disc.supplier, disc.arrived});
}

// An open rental as the rent stores it.
inline void AddRentalRow(const TestShop &shop, const QString &number, const QString &member, const QString &disc,
                         const QString &rentedOn, double rent)
{
    shop.exec(QStringLiteral("insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 备注) "
                             "values (?, ?, ?, ?, ?, '租出')"),
              {number, member, disc, rentedOn, rent});
}
