/*
 * Checks two ways of reading numbers from text, and the money type that counts in whole fen.
 * ParseNumber and ParseMoney are strict: one wrong character refuses the whole text with a message
 * naming the field. LeadingNumber is lenient: it reads as far as a number goes and gives 0 when
 * none starts there. Money rounds an amount in yuan to an integer of fen, so sums and comparisons
 * are exact, and hands it back as yuan, as text or as a value for a column.
 */
#include "money.h"
#include "numbers.h"
#include "testmain.h"

#include <limits>

// Needed for the enum to be a column of the test tables, which keep their cells as QVariant.
Q_DECLARE_METATYPE(NumberKind)

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    // In refused rows the 0.0 only fills the column; parse() compares the value when ok is true.
    void parse_data()
    {
        QTest::addColumn<NumberKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        const auto money = NumberKind::Money;
        const auto count = NumberKind::Count;
        QTest::newRow("money whole") << money << "10" << true << 10.0;
        QTest::newRow("money fraction") << money << "4.5" << true << 4.5;
        QTest::newRow("money zero") << money << "0" << true << 0.0;
        QTest::newRow("money point first") << money << ".5" << true << 0.5;
        QTest::newRow("money point last") << money << "5." << true << 5.0;
        QTest::newRow("money at the limit") << money << "1000000" << true << 1000000.0;
        QTest::newRow("money in fen") << money << "2.35" << true << 2.35;
        // A digit past the fen would be lost: 0.001 is no free member type.
        QTest::newRow("money past the fen") << money << "2.345" << false << 0.0;
        QTest::newRow("money a tenth of a fen") << money << "0.001" << false << 0.0;
        // Zeros past the second decimal lose nothing, so the length of the fraction alone is no
        // reason to refuse.
        QTest::newRow("money zeros past the fen") << money << "2.3500" << true << 2.35;
        QTest::newRow("money above the limit") << money << "1000000.01" << false << 0.0;
        QTest::newRow("money overflowing") << money << "1e309" << false << 0.0;
        QTest::newRow("money huge") << money << "1e308" << false << 0.0;
        // 400 nines are beyond the range of a double, so this row checks that an overflowing value
        // does not slip past the limit.
        QTest::newRow("money long digit run") << money << QString(400, QLatin1Char('9')) << false << 0.0;
        QTest::newRow("money negative") << money << "-5" << false << 0.0;
        QTest::newRow("money plus sign") << money << "+5" << false << 0.0;
        QTest::newRow("money empty") << money << "" << false << 0.0;
        QTest::newRow("money point only") << money << "." << false << 0.0;
        QTest::newRow("money two points") << money << "1.2.3" << false << 0.0;
        QTest::newRow("money leading space") << money << " 5" << false << 0.0;
        QTest::newRow("money trailing space") << money << "5 " << false << 0.0;
        QTest::newRow("money with unit") << money << "3元" << false << 0.0;
        // A full-width digit is a digit to Unicode but not accepted here; only ASCII digits count.
        QTest::newRow("money full-width digit") << money << "５" << false << 0.0;
        QTest::newRow("money infinity word") << money << "inf" << false << 0.0;
        QTest::newRow("money nan word") << money << "nan" << false << 0.0;
        QTest::newRow("money hexadecimal") << money << "0x10" << false << 0.0;
        QTest::newRow("money group separator") << money << "1,000" << false << 0.0;
        QTest::newRow("count whole") << count << "3" << true << 3.0;
        QTest::newRow("count zero") << count << "0" << true << 0.0;
        // A count is judged by its value, not its spelling: 2.0 is whole, 2.5 is not.
        QTest::newRow("count whole with a point") << count << "2.0" << true << 2.0;
        QTest::newRow("count at the limit") << count << "1000000" << true << 1000000.0;
        QTest::newRow("count above the limit") << count << "1000001" << false << 0.0;
        QTest::newRow("count fraction") << count << "2.5" << false << 0.0;
        QTest::newRow("count negative") << count << "-5" << false << 0.0;
        QTest::newRow("count overflowing") << count << "1e309" << false << 0.0;
        QTest::newRow("count huge") << count << "1e308" << false << 0.0;
        QTest::newRow("count empty") << count << "" << false << 0.0;
    }
    void parse()
    {
        QFETCH(NumberKind, kind);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const ParsedNumber parsed = ParseNumber(QStringLiteral("每日租金"), text, kind);
        QCOMPARE(parsed.ok, ok);
        if (ok) {
            QCOMPARE(parsed.value, value);
            QVERIFY(parsed.message.isEmpty());
        } else {
            // Whatever the cause, a refusal gives the same sentence, which states the rule for the
            // kind and not the particular mistake.
            QCOMPARE(parsed.message, NumberRuleMessage(QStringLiteral("每日租金"), kind));
        }
    }

    // The sentence names the field and what is needed: a whole number, and the bound.
    void messagesSayWhatIsNeeded()
    {
        QCOMPARE(ParseNumber(QStringLiteral("可借数量"), QStringLiteral("2.5"), NumberKind::Count).message,
                 QStringLiteral("“可借数量”必须是 0 到 1000000 之间的整数"));
        QCOMPARE(ParseNumber(QStringLiteral("每日租金"), QStringLiteral("1e309"), NumberKind::Money).message,
                 QStringLiteral("“每日租金”必须是 0 到 1000000 之间的数字，最多两位小数"));
    }

    void limits()
    {
        QCOMPARE(MoneyLimit(), 1000000.0);
        QCOMPARE(CountLimit(), qint64(1000000));
        // The same bound in the smaller unit: 1000000 yuan at 100 fen each.
        QCOMPARE(Money::limit().fen(), qint64(100000000));
    }

    // The amount is rounded to the nearest fen, not cut off: 0.0099999 yuan is 0.99999 fen and
    // becomes 1, while 0.004 yuan is 0.4 fen and becomes 0.
    void fen_data()
    {
        QTest::addColumn<double>("yuan");
        QTest::addColumn<qint64>("fen");
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << qint64(30);
        QTest::newRow("whole") << 10.0 << qint64(1000);
        QTest::newRow("zero") << 0.0 << qint64(0);
        QTest::newRow("just below a fen") << 0.0099999 << qint64(1);
        QTest::newRow("below half a fen") << 0.004 << qint64(0);
        // 0.125 is exact in binary, so this is a true tie of 12.5 fen, and it goes up to 13.
        QTest::newRow("half a fen") << 0.125 << qint64(13);
        QTest::newRow("binary tail") << 1.1 * 3 << qint64(330);
        QTest::newRow("the limit") << 1000000.0 << qint64(100000000);
        QTest::newRow("negative") << -4.5 << qint64(-450);
    }
    void fen()
    {
        QFETCH(double, yuan);
        QFETCH(qint64, fen);
        QCOMPARE(Money::fromYuan(yuan).fen(), fen);
    }

    void sumsInFenCompareExactly()
    {
        // The premise of the case: as doubles the two sides differ, and only the rounding to fen
        // makes them equal.
        QVERIFY(0.1 + 0.2 != 0.3);
        QCOMPARE(Money::fromYuan(0.1) + Money::fromYuan(0.2), Money::fromYuan(0.3));
        QCOMPARE((Money::fromYuan(0.1) + Money::fromYuan(0.2)).yuan(), 0.3);
        QCOMPARE(Money::fromFen(450).yuan(), 4.5);
        // 70 fen times 3 is 210 fen, written as 2.1 without the closing zero.
        QCOMPARE((Money::fromYuan(0.7) * 3).text(), QStringLiteral("2.1"));
        // As doubles, 0.7 * 3 falls just short of 2.1 and a tiny debt would remain; in fen it is
        // 210 - 210 = 0.
        QVERIFY(Money::fromYuan(2.1) - Money::fromYuan(0.7) * 3 <= Money());
        QVERIFY(Money::fromYuan(19.99) < Money::fromYuan(20));
    }

    // The text is the shortest exact form: no decimals for whole yuan, one where the last fen
    // digit is zero, otherwise two.
    void moneyText_data()
    {
        QTest::addColumn<double>("yuan");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 4.5 << "4.5";
        QTest::newRow("whole") << 10.0 << "10";
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
        QTest::newRow("a million") << 1000000.0 << "1000000";
        QTest::newRow("zero") << 0.0 << "0";
        // An integer count of fen has no negative zero, so no sign may appear.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("one fen") << 0.01 << "0.01";
        QTest::newRow("ten fen") << 0.1 << "0.1";
        QTest::newRow("fen kept") << 12.05 << "12.05";
        QTest::newRow("rounded to the fen") << 2.345 << "2.35";
        QTest::newRow("negative") << -4.5 << "-4.5";
        // The yuan part of -5 fen is 0 and carries no sign, so the minus has to come from the
        // whole amount.
        QTest::newRow("negative fen") << -0.05 << "-0.05";
    }
    void moneyText()
    {
        QFETCH(double, yuan);
        QFETCH(QString, text);
        QCOMPARE(Money::fromYuan(yuan).text(), text);
    }

    // A column may hold nothing, a real, an integer or text. An empty value counts as zero, and
    // numbers are in yuan, so the integer 20 is 2000 fen.
    void storedValues_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("fen");
        QTest::newRow("empty") << QVariant() << qint64(0);
        QTest::newRow("real") << QVariant(4.5) << qint64(450);
        QTest::newRow("integer") << QVariant(qlonglong(20)) << qint64(2000);
        QTest::newRow("binary tail") << QVariant(0.1 + 0.2) << qint64(30);
        QTest::newRow("text of a number") << QVariant(QStringLiteral("12.05")) << qint64(1205);
    }
    void storedValues()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, fen);
        const Money read = Money::fromStored(stored);
        QCOMPARE(read.fen(), fen);
        // What goes back into the column is the amount itself, with no binary tail.
        QCOMPARE(read.stored().toDouble(), double(fen) / 100);
        // Storing and reading again must give the same amount, or a row would drift each time it
        // is saved.
        QCOMPARE(Money::fromStored(read.stored()), read);
    }

    // What a window reads from a money box before it hands the amount on.
    void typedMoney_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("fen");
        QTest::newRow("whole") << "会费" << "100" << true << qint64(10000);
        QTest::newRow("fraction, exact in fen") << "会费" << "20.3" << true << qint64(2030);
        QTest::newRow("nothing paid") << "冲值金额" << "0" << true << qint64(0);
        QTest::newRow("the limit") << "冲值金额" << "1000000" << true << qint64(100000000);
        QTest::newRow("two points") << "会费" << "1.2.3" << false << qint64(0);
        QTest::newRow("negative, pasted") << "会费" << "-100" << false << qint64(0);
        // 1e3 would be 1000 and well under the limit, so it is the exponent form itself that is
        // refused, not the size.
        QTest::newRow("exponent") << "会费" << "1e3" << false << qint64(0);
        QTest::newRow("above the limit") << "会费" << "1000000.01" << false << qint64(0);
        QTest::newRow("pasted negative") << "冲值金额" << "-100" << false << qint64(0);
        QTest::newRow("recharge, two points") << "冲值金额" << "1.2.3" << false << qint64(0);
        QTest::newRow("empty") << "现金支付" << "" << false << qint64(0);
    }
    void typedMoney()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, fen);
        const TypedMoney typed = ParseMoney(field, text);
        QCOMPARE(typed.ok, ok);
        // A refused amount comes back as zero, which is also a valid entry, so a caller has to
        // look at ok before using the value.
        QCOMPARE(typed.value.fen(), fen);
        QCOMPARE(typed.message, ok ? QString() : NumberRuleMessage(field, NumberKind::Money));
    }

    // Leading blanks and one sign are accepted, then digits with at most one point; the first
    // character that does not fit ends the number. So "1.2.3" gives 1.2 and "3元" gives 3, without
    // any error.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "5" << 5.0;
        QTest::newRow("unit after") << "3元" << 3.0;
        QTest::newRow("two points") << "1.2.3" << 1.2;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("leading space") << " 5" << 5.0;
        QTest::newRow("leading tab") << "\t7.5" << 7.5;
        QTest::newRow("space inside ends it") << "1 2" << 1.0;
        QTest::newRow("negative") << "-5" << -5.0;
        QTest::newRow("plus") << "+2.5" << 2.5;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("point first") << ".5元" << 0.5;
        // Reading stops at the e, which leaves 1 and not an overflow.
        QTest::newRow("exponent not read") << "1e309" << 1.0;
        QTest::newRow("full-width digit") << "５" << 0.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text), value);
    }

    // LeadingNumber reports no overflow: 400 nines come back as infinity. A check written as value
    // <= limit is false for it, so the amount is still refused.
    void overlongDigitRunIsRefusedByEveryLimit()
    {
        const double value = LeadingNumber(QString(400, QLatin1Char('9')));
        QCOMPARE(value, std::numeric_limits<double>::infinity());
        QVERIFY(!(value <= MoneyLimit()));
    }
};

REGISTER_TEST(TestNumbers)
#include "tst_numbers.moc"
