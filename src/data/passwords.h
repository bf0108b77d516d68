#pragma once

#include <QString>

// The stored form of a staff password: Argon2id with a fresh random salt, one text
// that starts with "$argon2id$" and carries the parameters, the salt and the hash.
QString HashPassword(const QString &password);
// A stored value without the marker is a clear-text password from an older database
// and is compared exactly.
bool VerifyPassword(const QString &entered, const QString &stored);
