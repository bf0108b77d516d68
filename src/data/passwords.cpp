/*
 * Hashes passwords with libsodium and checks an entered one against a hash or a clear text, told
 * apart by the marker at the start of the stored value. Hashing and hash checking both initialise
 * the library first.
 */
#include "passwords.h"

#include "dberror.h"

#include <sodium.h>

namespace {

const char Marker[] = "$argon2id$";

// A hash of a random secret, thrown away, made with the parameters HashPassword uses.
const char FixedHash[] = "$argon2id$v=19$m=65536,t=2,p=1$2xCYoCxtggp0jS0F3orwcg$WbwIClOlHF6SbOsN/oB5H1PNGJN705Ua9IrDzQRk2L8";

void initialise()
{
    // sodium_init gives 1 when the library was already initialised, so only a negative result is a
    // failure. The static keeps the first answer for the whole run.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DbError(QStringLiteral("密码模块无法初始化"), DbCode::Error);
}

}

QString HashPassword(const QString &password)
{
    initialise();
    const QByteArray utf8 = password.toUtf8();
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(stored, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw DbError(QStringLiteral("内存不足，无法保存密码"), DbCode::Error);
    return QString::fromLatin1(stored);
}

bool VerifyPassword(const QString &entered, const QString &stored)
{
    if (IsClearTextPassword(stored))
        return entered == stored;
    initialise();
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = entered.toUtf8();
    // Salt and cost are read from the hash itself, so hashes made with other limits still verify.
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
        == 0;
}

bool IsClearTextPassword(const QString &stored)
{
    return !stored.startsWith(QLatin1String(Marker));
}

// If the limits in HashPassword change, FixedHash must be made anew with them, or the two login
// times differ.
bool VerifyNoAccount(const QString &entered)
{
    static_cast<void>(VerifyPassword(entered, NoAccountHash()));
    return false;
}

QString NoAccountHash()
{
    return QString::fromLatin1(FixedHash);
}
