#pragma once

#include <QString>

// The login values, set at each successful login and kept until the next one; a
// logout leaves them as they are.
inline QString CurrentAccount;
inline QString CurrentRole;
// The stored value of the account's password at login (hashed or legacy clear text);
// the lock screen checks against it.
inline QString CurrentPassword;

inline const QString RoleAdministrator = QStringLiteral("管理员");
inline const QString RoleStaff = QStringLiteral("普通员工");
