#pragma once

#include <QString>

// The pinyin initial of one character, by its code in code page 936: an upper-case
// letter for a level-1 Hanzi, otherwise the character itself, unchanged.
QString GetPinyinInitial(const QString &character);
// The short code of a title: the initial of each of its characters, in order.
QString BuildPinyinCode(const QString &title);
