#pragma once

// The accounts the staff and password tests work on.

#include "passwords.h"
#include "session.h"
#include "testshop.h"

inline const QString ZhangPassword = QStringLiteral("zhang'pw%");
inline const QString LiPassword = QStringLiteral("Li_pw");

// Beside the first administrator admin (编号 1): zhang (编号 2, hashed password) and
// li (编号 3, a clear-text password from an older database).
inline void addStaff(TestShop &shop)
{
    const QString insert = QStringLiteral("insert into 管理员 (管理帐号, 管理密码, 管理权限) values (?, ?, ?)");
    // Hashed once per test program, as the shop's own first administrator is.
    static const QString zhangHash = HashPassword(ZhangPassword);
    shop.exec(insert, {QStringLiteral("zhang"), zhangHash, RoleStaff});
    shop.exec(insert, {QStringLiteral("li"), LiPassword, RoleAdministrator});
}

inline QString storedPassword(const TestShop &shop, const QString &name)
{
    return shop.scalar(QStringLiteral("select 管理密码 from 管理员 where 管理帐号 = ?"), {name}).toString();
}
