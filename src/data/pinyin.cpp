/*
 * Turns a title into its short code one character at a time: the character is converted to code
 * page 936, its bytes become a signed number, and that number is looked up in a table of ranges.
 * Characters outside the ranges pass through unchanged. The converter is shared by all calls and
 * keeps state, so calls must not overlap between threads.
 */
#include "pinyin.h"

#include <QByteArray>
#include <cerrno>
#include <iconv.h>

namespace {

// Both ends belong to the range.
struct Interval
{
    char letter;
    int first;
    int last;
};

// The level-1 Hanzi of GB2312 are ordered by pinyin; each initial spans a range.
constexpr Interval Intervals[] = {
    {'A', -20319, -20284}, {'B', -20283, -19776}, {'C', -19775, -19219}, {'D', -19218, -18711},
    {'E', -18710, -18527}, {'F', -18526, -18240}, {'G', -18239, -17923}, {'H', -17922, -17418},
    {'J', -17417, -16475}, {'K', -16474, -16213}, {'L', -16212, -15641}, {'M', -15640, -15166},
    {'N', -15165, -14923}, {'O', -14922, -14915}, {'P', -14914, -14631}, {'Q', -14630, -14150},
    {'R', -14149, -14091}, {'S', -14090, -13319}, {'T', -13318, -12839}, {'W', -12838, -12557},
    {'X', -12556, -11848}, {'Y', -11847, -11056}, {'Z', -11055, -10247},
};

// Positive, so it lies outside every interval and the character comes back as it was.
constexpr int QuestionMark = 63;

// The character's code page 936 bytes as a signed 16-bit number; a character the
// code page cannot hold counts as "?".
int ansiCode(const QString &character)
{
    static const iconv_t converter = iconv_open("CP936", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return QuestionMark;
    QByteArray in = character.toUtf8();
    char out[8];
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char *outPtr = out;
    size_t outLeft = sizeof out;
    // Puts the shared converter back in its initial state, whatever the previous conversion left
    // behind.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    const size_t done = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    const auto length = size_t(outPtr - out);
    if (done == size_t(-1) || inLeft != 0)
        return QuestionMark;
    const auto byte = [&](size_t i) { return int(static_cast<unsigned char>(out[i])); };
    if (length == 1)
        return byte(0);
    // 啊 is B0 A1: 176 * 256 + 161 - 65536 = -20319, the first code of A.
    if (length == 2)
        return byte(0) * 256 + byte(1) - 65536;
    return QuestionMark;
}

}

QString GetPinyinInitial(const QString &character)
{
    const int code = ansiCode(character);
    for (const Interval &interval : Intervals) {
        if (code <= interval.last && code >= interval.first)
            return QString(QLatin1Char(interval.letter));
    }
    return character;
}

QString BuildPinyinCode(const QString &title)
{
    QString code;
    for (int i = 0; i < title.size(); ++i) {
        // A surrogate pair is one character and must be converted whole; the loop then skips its
        // second half. A high surrogate at the very end is taken alone.
        const int length = title.at(i).isHighSurrogate() && i + 1 < title.size() ? 2 : 1;
        code += GetPinyinInitial(title.mid(i, length));
        i += length - 1;
    }
    return code;
}
