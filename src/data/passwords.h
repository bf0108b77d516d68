#pragma once

#include <QString>

// The stored form of a staff password: Argon2id with a fresh random salt, one text
// that starts with "$argon2id$" and carries the parameters, the salt and the hash.
QString HashPassword(const QString &password);
// A stored value without the marker is a clear-text password from an older database
// and is compared exactly.
bool VerifyPassword(const QString &entered, const QString &stored);
// True for a clear-text password from an older database, which the login replaces
// by its hash.
bool IsClearTextPassword(const QString &stored);
// For a login whose account does not exist: checks the password against a fixed
// hash made with the parameters of HashPassword, so that it takes as long as a wrong
// password and the time does not tell which names exist. Always false.
bool VerifyNoAccount(const QString &entered);
// The fixed hash VerifyNoAccount checks against.
QString NoAccountHash();
