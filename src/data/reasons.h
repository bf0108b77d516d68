#pragma once

#include <QString>

// Why a system call failed, in the clerk's words: the reasons a counter meets (disk
// full, read only, no permission, missing, in use, damaged disk) in Chinese, any other
// as "系统错误". The system's own words belong in the details of the box.
QString ChineseSystemReason(int errnoValue);
// The same for the words the system or Qt gave (strerror's, QFile::errorString).
QString ChineseSystemReason(const QString &systemWords);

// The reason of the last failed system call (errno), in the system's own words.
QString SystemWords();
