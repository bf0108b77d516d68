#pragma once

// What the member window tests share: the shop's member types and members, a stand-in
// for the main window, and reading the message boxes.

#include "shoprows.h"
#include "shownboxes.h"
#include "standinmain.h"
#include "testshop.h"

#include <QTest>

// 银卡 asks 20 yuan at registration, 金卡 50, 普通 nothing.
inline void AddTypes(const TestShop &shop)
{
    shop.exec(QStringLiteral("insert into 会员类型 values (1, '普通', 1.5, 0, 3), (2, '银卡', 1, 20, 5), "
                             "(3, '金卡', 0.5, 50, 8)"));
}

struct Member
{
    QString number;
    QString name;
    QString sex = QStringLiteral("男");
    QString type = QStringLiteral("银卡");
    double balance = 80;
    int out = 0;
};

inline void AddMember(const TestShop &shop, const Member &member)
{
    AddMemberRow(shop, {member.number, member.name, member.sex, member.type, QString(member.name + QStringLiteral("家")),
                        QString(QStringLiteral("1390000") + member.number.right(4)), member.balance, member.out,
                        QStringLiteral("2024-01-02")});
}

// HY000001 张伟, HY000002 王芳, HY000003 王强, HY000012 李四, HY000120 赵六.
inline void AddMembers(const TestShop &shop)
{
    AddMember(shop, {QStringLiteral("HY000001"), QStringLiteral("张伟"), QStringLiteral("男"), QStringLiteral("普通"), 10});
    AddMember(shop, {QStringLiteral("HY000002"), QStringLiteral("王芳"), QStringLiteral("女"), QStringLiteral("金卡"), 150});
    AddMember(shop, {QStringLiteral("HY000003"), QStringLiteral("王强"), QStringLiteral("男"), QStringLiteral("银卡"), 80});
    AddMember(shop, {QStringLiteral("HY000012"), QStringLiteral("李四"), QStringLiteral("女"), QStringLiteral("银卡"), 5});
    AddMember(shop, {QStringLiteral("HY000120"), QStringLiteral("赵六"), QStringLiteral("男"), QStringLiteral("普通"), 0});
}
