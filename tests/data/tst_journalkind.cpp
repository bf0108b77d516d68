/*
 * Checks that a journal kind and its stored text map onto each other both ways, and that the SQL
 * literal is that text in single quotes. Each row is taken from kind to text and back again, so a
 * change to one direction alone fails.
 */
#include "journalkind.h"
#include "testmain.h"

Q_DECLARE_METATYPE(JournalKind)

class TestJournalKind : public QObject
{
    Q_OBJECT

private slots:
    void storedText_data()
    {
        QTest::addColumn<JournalKind>("kind");
        QTest::addColumn<QString>("stored");
        QTest::newRow("registration") << JournalKind::Registration << "注册";
        QTest::newRow("rental") << JournalKind::Rental << "租出";
        QTest::newRow("return") << JournalKind::Return << "归还";
        QTest::newRow("recharge") << JournalKind::Recharge << "冲值";
    }
    void storedText()
    {
        QFETCH(JournalKind, kind);
        QFETCH(QString, stored);
        QCOMPARE(StoredText(kind), stored);
        QCOMPARE(JournalKindOf(stored), std::optional<JournalKind>(kind));
        QCOMPARE(SqlLiteral(kind), u'\'' + stored + u'\'');
        QVERIFY(JournalKinds().contains(kind));
    }

    // Only the exact stored text names a kind.
    void otherTextsNameNoKind_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "";
        // One trailing blank has to be enough to miss, so a lookup that trimmed its input would
        // fail here.
        QTest::newRow("blank after") << "租出 ";
        QTest::newRow("another word") << "作废";
    }
    void otherTextsNameNoKind()
    {
        QFETCH(QString, stored);
        QCOMPARE(JournalKindOf(stored), std::nullopt);
    }
};

REGISTER_TEST(TestJournalKind)
#include "tst_journalkind.moc"
