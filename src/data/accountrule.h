#pragma once

#include <QString>

// The login's rule for account names and passwords, kept by every place that stores
// them: the login removes the space character around both and cannot take an
// apostrophe, so a value stored with either could never log in.

// The text without the spaces around it, as the login reads a box.
QString TrimLoginSpaces(const QString &text);

// Empty when the login can match `value` as it would be stored; otherwise why not,
// in Chinese, naming the value as `what` ("帐号", "密码", "新密码").
QString LoginRuleProblem(const QString &value, const QString &what);
