/*
 * Checks the letter code made from a title. GetPinyinInitial gives the pinyin initial of one
 * character, or the character itself when it finds none, and BuildPinyinCode does so along a whole
 * title. Many rows sit at the edges of the code ranges, where a bound off by one would show.
 */
#include "pinyin.h"
#include "testmain.h"

class TestPinyin : public QObject
{
    Q_OBJECT

private slots:
    void initial_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("initial");
        QTest::newRow("first code of A") << u"啊"_qs << "A";
        QTest::newRow("last code of A") << u"澳"_qs << "A";
        QTest::newRow("first code of B") << u"芭"_qs << "B";
        QTest::newRow("O holds eight codes") << u"哦"_qs << "O";
        QTest::newRow("last of O") << u"沤"_qs << "O";
        QTest::newRow("first of P") << u"啪"_qs << "P";
        QTest::newRow("last code of Z") << u"座"_qs << "Z";
        // GB 2312 orders its level-2 characters by radical, not by sound, so their code tells no
        // initial and this one comes back unchanged.
        QTest::newRow("first level-2 character") << u"亍"_qs << u"亍"_qs;
        QTest::newRow("GBK B140 between rows takes B") << u"盄"_qs << "B";
        QTest::newRow("GBK lead byte B0 before A") << u"癅"_qs << u"癅"_qs;
        QTest::newRow("full-width letter") << u"Ａ"_qs << u"Ａ"_qs;
        QTest::newRow("lower-case letter keeps its case") << "m" << "m";
        QTest::newRow("digit") << "7" << "7";
        QTest::newRow("space") << " " << " ";
        QTest::newRow("apostrophe") << "'" << "'";
        QTest::newRow("not in the code page") << u"ก"_qs << u"ก"_qs;
        QTest::newRow("outside the basic plane") << u"😀"_qs << u"😀"_qs;
        QTest::newRow("euro sign") << u"€"_qs << u"€"_qs;
    }
    void initial()
    {
        QFETCH(QString, character);
        QFETCH(QString, initial);
        QCOMPARE(GetPinyinInitial(character), initial);
    }

    void title_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code");
        QTest::newRow("two characters") << u"电影"_qs << "DY";
        QTest::newRow("four characters") << u"星球大战"_qs << "XQDZ";
        QTest::newRow("latin") << "Matrix 2" << "Matrix 2";
        // The three digits stay and the four characters give D, P, T and M.
        QTest::newRow("mixed") << u"007大破天幕"_qs << "007DPTM";
        QTest::newRow("empty") << "" << "";
        // The emoji is two UTF-16 units; taken one by one, neither half would be a character.
        QTest::newRow("surrogate pair kept whole") << u"我😀们"_qs << u"W😀M"_qs;
        QTest::newRow("fifteen latin characters") << "Matrix Reloaded" << "Matrix Reloaded";
    }
    void title()
    {
        QFETCH(QString, title);
        QFETCH(QString, code);
        QCOMPARE(BuildPinyinCode(title), code);
    }
};

REGISTER_TEST(TestPinyin)
#include "tst_pinyin.moc"
