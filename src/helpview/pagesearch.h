#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class ChmFile;

// The search of the help viewer: the pages that hold every word asked for, anywhere
// in their text, letter case aside. Words are parted by blanks; a Chinese word is
// found inside a sentence as it stands, with no word list needed.
class PageSearch
{
public:
    explicit PageSearch(const ChmFile &file) : m_file(file) {}

    static QStringList wordsOf(const QString &asked);
    // The pages in the file's order; none for no words.
    QStringList find(const QString &asked);
    // The text a reader sees on a page, without its markup.
    QString textOf(const QString &page);

private:
    const ChmFile &m_file;
    QHash<QString, QString> m_texts;
};
