/*
 * Checks how passwords are hashed and verified: a stored hash matches the password it was made
 * from and none of the altered ones, the hash used for a login without an account has the form of
 * a stored one, and a password still kept as clear text is compared exactly. The slots ending in
 * _data fill a table, and Qt Test runs the slot of the same name once for each of its rows.
 */
#include "passwords.h"
#include "testmain.h"

class TestPasswords : public QObject
{
    Q_OBJECT

private slots:
    void hashedPasswordsMatchOnlyThemselves_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("latin") << "secret";
        QTest::newRow("chinese") << u"密码一二三"_qs;
        QTest::newRow("quotes and sql") << "' or '1'='1";
        QTest::newRow("percent and underscore") << "50%_off";
        QTest::newRow("surrounding spaces") << " pass ";
    }
    void hashedPasswordsMatchOnlyThemselves()
    {
        QFETCH(QString, password);
        const QString stored = HashPassword(password);
        QVERIFY(stored.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(!stored.contains(password));
        QVERIFY(VerifyPassword(password, stored));
        QVERIFY(!VerifyPassword(password + QLatin1Char('x'), stored));
        // Trimming, upper case and the added space turn "secret" into "SECRET ". Upper case
        // changes nothing in the Chinese row, so there the space alone makes the text differ.
        QVERIFY(!VerifyPassword(password.trimmed().toUpper() + QLatin1Char(' '), stored));
        QVERIFY(!VerifyPassword(QString(), stored));
    }

    void everyHashHasItsOwnSalt()
    {
        QVERIFY(HashPassword(QStringLiteral("same")) != HashPassword(QStringLiteral("same")));
    }

    // A login with an unknown name checks against this hash: it costs what a wrong
    // password costs only while it is made like every stored hash.
    void theNoAccountHashIsMadeLikeEveryStoredHash()
    {
        const QString fresh = HashPassword(QStringLiteral("x"));
        // A hash starts with '$', so section 0 is empty and sections 1 to 3 are the algorithm, the
        // version and the cost parameters; the salt, which differs from hash to hash, comes after
        // them.
        QCOMPARE(NoAccountHash().section(QLatin1Char('$'), 0, 3), fresh.section(QLatin1Char('$'), 0, 3));
        QCOMPARE(NoAccountHash().size(), fresh.size());
        QVERIFY(!IsClearTextPassword(NoAccountHash()));
        // Not even the text of the hash itself gets in.
        for (const QString &entered : {QString(), QStringLiteral("secret"), NoAccountHash()})
            QVERIFY(!VerifyNoAccount(entered));
    }

    void legacyClearTextIsComparedExactly_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("matches");
        QTest::newRow("exact") << "Admin1" << true;
        QTest::newRow("other case") << "admin1" << false;
        QTest::newRow("trailing space") << "Admin1 " << false;
        QTest::newRow("prefix") << "Admin" << false;
        QTest::newRow("empty") << "" << false;
    }
    void legacyClearTextIsComparedExactly()
    {
        QFETCH(QString, entered);
        QFETCH(bool, matches);
        QCOMPARE(VerifyPassword(entered, QStringLiteral("Admin1")), matches);
    }
};

REGISTER_TEST(TestPasswords)
#include "tst_passwords.moc"
